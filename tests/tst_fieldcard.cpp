// SPDX-License-Identifier: GPL-3.0-or-later
// The field card's marks beyond "O" and "X" (a pass, a retirement), who is out, who
// is up next, and the jump order that survives sorting and the meet file.
#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "results/RecordCountBack.h"
#include "results/ResultsDocument.h"
#include "results/ResultsHtml.h"
#include "results/ResultsJson.h"
#include "results/Standings.h"
#include "results/WhoIsUp.h"
#include "session/MeetSession.h"
#include "sheet/AttemptRecord.h"
#include "sheet/RecordReading.h"
#include "sheet/SheetSorter.h"
#include "support/TemporaryHome.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Drives a MeetSession inside a TemporaryHome, with the meet day fixed at MeetDay so
// DataLocation::datedMeetPath(MeetDay) is the file the session writes. Tests add vaulters through
// the entry form, record marks by sheet row, then read the sheet, whoIsUp callouts, standings,
// results files and the saved meet file. A record is the opening height followed by its marks, and
// a mark at a new bar opens a group such as " (396) ". init and cleanup give each test a fresh
// home and session. The confirm hook logs every prompt and answers with m_answer.
const QDate MeetDay(2026, 6, 13);

// Gives empty bytes when the file cannot be opened, so checks on a missing meet file fail by not
// matching.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot runs against its own session; the private helpers reach its sheet and fill the entry
// form as a user would.
class TestFieldCard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countBackWithPassesAndRetirements_data();
    void countBackWithPassesAndRetirements();
    void outOrIn_data();
    void outOrIn();
    void shownAsTheFieldCardShowsThem();
    void nextAttemptAtTheBar_data();
    void nextAttemptAtTheBar();
    void passClosesItsPart();

    void markAfterOutIsAsked_data();
    void markAfterOutIsAsked();
    void standingsSayOutAndKeepThePlace();
    void resultsFilesSayOut();
    void whoIsUpAfterEachMark();
    void undoGivesTheTurnBack();

    void passesAndRetirementsSurviveTheFile();
    void jumpOrderSurvivesSortAndFile();
    void keepThisOrderAsJumpOrder();
    void removalKeepsTheJumpOrder();
    void sortingChangesNoStandings();

    void nameAndAgeEditsRegradeAndSave();
    void ageCodeMatchingNoGroupIsRefused();

private:
    MeetSession &session() { return *m_session; }
    MeetSheet &sheet() { return m_session->sheet(); }
    void add(const QString &name, const QString &age, const QString &height);
    // The record column of a row: the raw stored text, with letters such as P and R.
    QString record(int row) { return sheet().item(MeetSheet::RecordColumn, row); }
    QStringList upLines();

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MeetSession> m_session;
    // What the confirm hook answers; init resets it to false, so a prompt is refused unless a test
    // sets true.
    bool m_answer = false;
    // Every prompt the hook was shown, in order; cleared after startUp so that start-up prompts
    // don't count.
    QStringList m_prompts;
};

void TestFieldCard::init()
{
    m_home = std::make_unique<TemporaryHome>();
    // The session's clock always returns MeetDay, so the saved file's path is known in advance.
    m_session = std::make_unique<MeetSession>([] { return MeetDay; });
    m_session->setConfirmHook([this](const QString &prompt, const QString &) {
        m_prompts.append(prompt);
        return m_answer;
    });
    // Started only after the hook is set, so any prompt during start-up reaches the hook instead
    // of a dialog.
    m_session->startUp();
    m_prompts.clear();
    m_answer = false;
}

void TestFieldCard::cleanup()
{
    // The session is dropped before the home it was made in.
    m_session.reset();
    m_home.reset();
}

// Fills the form and presses Add; rows are appended in call order, so the first vaulter added is
// row 0.
void TestFieldCard::add(const QString &name, const QString &age, const QString &height)
{
    EntryPreview &entry = session().entry();
    entry.setNameText(name);
    entry.setAgeText(age);
    entry.setHeightText(height);
    session().addVaulter();
}

QStringList TestFieldCard::upLines()
{
    QStringList lines;
    for (const UpNext &up : whoIsUp(sheet()))
        lines << up.line();
    return lines;
}

// misses counts the misses through the best clearance; with no clearance it counts all of them. In
// "12-6O (396) XP (411) XXO" the best clearance is 13-6 at the 411 group, reached on the 3rd
// attempt there, after one miss at 396 and two at 411, which makes 3. In "12-6XO (396) XR" the
// miss at 396 comes after the best clearance, so misses stays 1.
void TestFieldCard::countBackWithPassesAndRetirements_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("misses");

    // A pass before the first attempt at a height is no attempt there.
    QTest::newRow("pass before the first attempt")
        << "12-6O (396) P (411) XO" << true << "13-6" << 2 << 1;
    QTest::newRow("pass as the opening mark") << "12-6P (396) O" << true << "13-0" << 1 << 0;
    // A miss, then a pass to the next bar: the miss counts, the pass does not.
    QTest::newRow("pass after a miss") << "12-6XP (396) O" << true << "13-0" << 1 << 1;
    QTest::newRow("pass after a miss, cleared later")
        << "12-6O (396) XP (411) XXO" << true << "13-6" << 3 << 3;
    // Retired after a clearance keeps that clearance and its count-back.
    QTest::newRow("retired after a clearance") << "12-6XO (396) XR" << true << "12-6" << 2 << 1;
    // An R right after the group header still leaves 12-6 as the clearance.
    QTest::newRow("retired at once") << "12-6XO (396) R" << true << "12-6" << 2 << 1;
    QTest::newRow("retired with no clearance") << "12-6XR" << false << "" << 0 << 1;
    QTest::newRow("passes only") << "12-6P (396) P" << false << "" << 0 << 0;
}

void TestFieldCard::countBackWithPassesAndRetirements()
{
    QFETCH(QString, record);
    QFETCH(bool, placed);
    QFETCH(QString, cleared);
    QFETCH(int, attempts);
    QFETCH(int, misses);

    const RecordCountBack countBack = readCountBack(record);
    QCOMPARE(countBack.placed(), placed);
    QCOMPARE(countBack.cleared() ? countBack.cleared()->text : QString(), cleared);
    QCOMPARE(countBack.attemptsAtCleared, attempts);
    QCOMPARE(countBack.misses, misses);
}

// Three misses in a row make a vaulter out, counted across bars and over passes, and a clearance
// starts the run again. In "12-6XO (396) XX (411) X" the O resets the run, then XX and X make
// three. Any later mark, even after out or a retirement, brings the status back to In.
void TestFieldCard::outOrIn_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("status");

    const int in = int(RecordReading::Status::In);
    const int out = int(RecordReading::Status::OutAfterMisses);
    const int retired = int(RecordReading::Status::Retired);
    QTest::newRow("fresh") << "12-6" << in;
    QTest::newRow("two misses") << "12-6XX" << in;
    QTest::newRow("XXX") << "12-6XXX" << out;
    // A pass between misses does not break the run, also across bars.
    QTest::newRow("XX-X") << "12-6XXP (396) X" << out;
    QTest::newRow("X-XX") << "12-6XP (396) XX" << out;
    QTest::newRow("a make resets the run") << "12-6XXO (396) XX" << in;
    QTest::newRow("XXX after a clearance") << "12-6O (396) XXX" << out;
    QTest::newRow("misses across bars") << "12-6XO (396) XX (411) X" << out;
    QTest::newRow("retired") << "12-6O (396) R" << retired;
    QTest::newRow("retired at once") << "12-6R" << retired;
    QTest::newRow("a make after out") << "12-6XXXO" << in;
    QTest::newRow("a make after retiring") << "12-6RO" << in;
    // The hyphen and digits of a height are no marks.
    QTest::newRow("height only") << "12-6" << in;
}

void TestFieldCard::outOrIn()
{
    QFETCH(QString, record);
    QFETCH(int, status);
    QCOMPARE(int(RecordReading::status(record)), status);
}

// On show, P becomes "-" and R a lowercase "r"; the other marks and the group headers stay as they
// are.
void TestFieldCard::shownAsTheFieldCardShowsThem()
{
    QCOMPARE(RecordReading::shownText(QStringLiteral("12-6P (396) XR")),
             QStringLiteral("12-6- (396) Xr"));
    QCOMPARE(RecordReading::shownText(QStringLiteral("12-6XO")), QStringLiteral("12-6XO"));
}

// nextAttempt takes the bar now up in centimetres and gives the attempt number there. A group
// headed (396) still matches a bar of 396.24, so "12-6O (396) X" gives 2. A clearance, a pass, or
// a last group at another bar gives 1.
void TestFieldCard::nextAttemptAtTheBar_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<int>("attempt");

    QTest::newRow("fresh") << "12-6"
                           << "381" << 1;
    QTest::newRow("one miss at the opening bar") << "12-6X"
                                                 << "381" << 2;
    QTest::newRow("two misses") << "12-6XX"
                                << "381" << 3;
    QTest::newRow("cleared: the next bar") << "12-6XO"
                                           << "396.24" << 1;
    QTest::newRow("passed: the next bar") << "12-6XP"
                                          << "396.24" << 1;
    QTest::newRow("a miss in a group") << "12-6O (396) X"
                                       << "396.24" << 2;
    // The bar was raised after a miss: a first attempt at the new bar.
    QTest::newRow("raised after a miss") << "12-6X"
                                         << "396.24" << 1;
    QTest::newRow("header left by an undo") << "12-6O (396)"
                                            << "396.24" << 1;
}

void TestFieldCard::nextAttemptAtTheBar()
{
    QFETCH(QString, record);
    QFETCH(QString, metric);
    QFETCH(int, attempt);
    QCOMPARE(RecordReading::nextAttempt(record, metric), attempt);
}

void TestFieldCard::passClosesItsPart()
{
    // Stored as a letter, "12-6" and one pass read back as they were.
    QCOMPARE(AttemptRecord::afterMark(QStringLiteral("12-6"), AttemptRecord::PassMark,
                                      QStringLiteral("381")),
             QStringLiteral("12-6P"));
    // The next mark is at another bar: a new height group.
    QCOMPARE(AttemptRecord::afterMark(QStringLiteral("12-6P"), AttemptRecord::MissMark,
                                      QStringLiteral("396.24")),
             QStringLiteral("12-6P (396) X"));
    QCOMPARE(AttemptRecord::afterMark(QStringLiteral("12-6X"), AttemptRecord::RetireMark,
                                      QStringLiteral("381")),
             QStringLiteral("12-6XR"));
    // afterUndo returns an optional; value_or shows a missing result as "none" in the failure
    // message.
    QCOMPARE(AttemptRecord::afterUndo(QStringLiteral("12-6P")).value_or(QStringLiteral("none")),
             QStringLiteral("12-6"));
}

void TestFieldCard::markAfterOutIsAsked_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("recordAfterMake");
    QTest::newRow("refused") << false << "12-6XXP (396) X";
    QTest::newRow("accepted") << true << "12-6XXP (396) XO";
}

// Two misses at 12-6, a pass, then a miss at 13 make three in a row over the pass, so Mia is out.
// The make that follows is put to the hook: refused, the record is left; accepted, O is appended.
void TestFieldCard::markAfterOutIsAsked()
{
    QFETCH(bool, answer);
    QFETCH(QString, recordAfterMake);

    add(QStringLiteral("Mia Rossi"), QStringLiteral("W42"), QStringLiteral("12-6"));
    session().RecordMiss(0);
    session().RecordMiss(0);
    session().RecordPass(0);
    // editHeight acts on the selected row, so row 0 is made current and selected first.
    sheet().setCurrentItem(MeetSheet::NameColumn, 0);
    sheet().selectRow(MeetSheet::NameColumn);
    session().editHeight(QStringLiteral("13"));
    session().RecordMiss(0);
    QCOMPARE(record(0), QStringLiteral("12-6XXP (396) X"));
    // Nothing is asked while she is still in.
    QVERIFY(m_prompts.isEmpty());

    m_answer = answer;
    session().RecordMake(0);
    QCOMPARE(m_prompts,
             QStringList{QStringLiteral("Mia Rossi is out after three misses. Record a make "
                                        "anyway?")});
    QCOMPARE(record(0), recordAfterMake);
    // What is on screen is on disk.
    QVERIFY(readFile(DataLocation::datedMeetPath(MeetDay)).contains(recordAfterMake.toUtf8()));

    // A retired vaulter is asked about as well.
    add(QStringLiteral("Ned Obi"), QStringLiteral("M40"), QStringLiteral("11"));
    // Retired first; the prompts are cleared so that only the miss's question is checked.
    session().RecordRetirement(1);
    m_prompts.clear();
    session().RecordMiss(1);
    QCOMPARE(m_prompts, QStringList{QStringLiteral("Ned Obi has retired. Record a miss anyway?")});
    QCOMPARE(record(1), answer ? QStringLiteral("11RX") : QStringLiteral("11R"));
}

void TestFieldCard::standingsSayOutAndKeepThePlace()
{
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Bob"), QStringLiteral("M30"), QStringLiteral("12"));
    // Ann clears 12-6 and retires, while Bob clears 12 and misses three times. Both end out, yet
    // each keeps the place of their clearance, so Ann is 1st and Bob 2nd.
    session().RecordMake(0);
    session().RecordMake(1);
    session().RecordRetirement(0);
    for (int i = 0; i < 3; ++i)
        session().RecordMiss(1);
    const QList<StandingRow> rows = computeStandings(sheet(), session().factors());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).name, QStringLiteral("Ann"));
    QCOMPARE(rows.at(0).place, 1);
    QVERIFY(rows.at(0).out);
    // Standings carry the shown record, so the retirement reads as r.
    QCOMPARE(rows.at(0).record, QStringLiteral("12-6O (12-6) r"));
    QCOMPARE(rows.at(1).place, 2);
    QVERIFY(rows.at(1).out);
}

void TestFieldCard::resultsFilesSayOut()
{
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Bob"), QStringLiteral("M30"), QStringLiteral("12"));
    // Ann clears and then passes, shown as "-", and is not out; Bob retires with no clearance and
    // is flagged out in both HTML and JSON.
    session().RecordMake(0);
    session().RecordPass(0);
    session().RecordRetirement(1);
    const ResultsDocument document = makeResultsDocument(
        sheet(), session().factors(), DataLocation::datedMeetPath(MeetDay), QDateTime());
    const QByteArray html = ResultsHtml::encode(document);
    QVERIFY(html.contains("Bob <span class=\"out\">out</span>"));
    QVERIFY(!html.contains("Ann <span class=\"out\">"));
    QVERIFY(html.contains(">12-6O (12-6) -<"));
    QVERIFY(html.contains(">12r<"));
    const QByteArray json = ResultsJson::encode(document);
    QVERIFY(json.contains("\"record\": \"12-6O (12-6) -\", \"out\": false"));
    QVERIFY(json.contains("\"record\": \"12r\", \"out\": true"));
}

void TestFieldCard::whoIsUpAfterEachMark()
{
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Bob"), QStringLiteral("M35"), QStringLiteral("12-6"));
    add(QStringLiteral("Cy"), QStringLiteral("M40"), QStringLiteral("12-6"));
    add(QStringLiteral("Dee"), QStringLiteral("W40"), QStringLiteral("11"));
    // Four on the sheet, three called: Up, On deck and In the hole, in jump order from row 0.
    QCOMPARE(upLines(),
             (QStringList{"Up: Ann, 12-6, 1st attempt", "On deck: Bob, 12-6, 1st attempt",
                          "In the hole: Cy, 12-6, 1st attempt"}));
    session().RecordMiss(0);
    QCOMPARE(upLines(), (QStringList{"Up: Bob, 12-6, 1st attempt", "On deck: Cy, 12-6, 1st attempt",
                                     "In the hole: Dee, 11, 1st attempt"}));
    // Bob clears 12-6: he is not called at it again.
    session().RecordMake(1);
    session().RecordMiss(2);
    session().RecordMiss(3);
    // Ann, Cy and Dee each have one miss and are called for a second; Bob is skipped after his
    // clearance.
    QCOMPARE(upLines(), (QStringList{"Up: Ann, 12-6, 2nd attempt", "On deck: Cy, 12-6, 2nd attempt",
                                     "In the hole: Dee, 11, 2nd attempt"}));
    // Ann misses twice more and is out: nobody calls her again.
    session().RecordMiss(0);
    session().RecordMiss(0);
    QCOMPARE(upLines(),
             (QStringList{"Up: Cy, 12-6, 2nd attempt", "On deck: Dee, 11, 2nd attempt"}));
    // Sorting the sheet to look at it changes nobody's turn.
    session().sortSheet(SortKey::Name);
    session().sortSheet(SortKey::AgeCode);
    QCOMPARE(upLines(),
             (QStringList{"Up: Cy, 12-6, 2nd attempt", "On deck: Dee, 11, 2nd attempt"}));
    // Dee retires, Cy goes out: nobody is left until Bob's bar goes up.
    const int dee = int(sheet().items(MeetSheet::NameColumn).indexOf(QStringLiteral("Dee")));
    const int cy = int(sheet().items(MeetSheet::NameColumn).indexOf(QStringLiteral("Cy")));
    session().RecordRetirement(dee);
    session().RecordMiss(cy);
    session().RecordMiss(cy);
    QCOMPARE(upLines(), QStringList());
    const int bob = int(sheet().items(MeetSheet::NameColumn).indexOf(QStringLiteral("Bob")));
    sheet().setCurrentItem(MeetSheet::NameColumn, bob);
    sheet().selectRow(MeetSheet::NameColumn);
    // A higher bar for Bob makes him callable again, for a first attempt at it.
    QVERIFY(session().editHeight(QStringLiteral("13-0")));
    QCOMPARE(upLines(), (QStringList{"Up: Bob, 13-0, 1st attempt"}));
}

void TestFieldCard::undoGivesTheTurnBack()
{
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Bob"), QStringLiteral("M35"), QStringLiteral("12-6"));
    session().RecordMiss(0);
    session().RecordMiss(1);
    QCOMPARE(upLines().value(0), QStringLiteral("Up: Ann, 12-6, 2nd attempt"));
    // Undoing Bob's miss gives him the turn back, since the call follows on from the last vaulter
    // marked.
    session().UndoMark(1);
    QCOMPARE(upLines().value(0), QStringLiteral("Up: Bob, 12-6, 1st attempt"));
}

// The file stores the marks as letters. Fields are separated by ">" with the record last, and each
// line ends in CRLF.
void TestFieldCard::passesAndRetirementsSurviveTheFile()
{
    add(QStringLiteral("Mia Rossi"), QStringLiteral("W42"), QStringLiteral("12-6"));
    add(QStringLiteral("Ned Obi"), QStringLiteral("M40"), QStringLiteral("11"));
    session().RecordPass(0);
    session().RecordMiss(1);
    session().RecordRetirement(1);
    const QString path = DataLocation::datedMeetPath(MeetDay);
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.contains(">12-6P\r\n"));
    QVERIFY(bytes.contains(">11XR\r\n"));

    MeetSheet loaded;
    QVERIFY(LoadMeet(loaded, path).ok);
    QCOMPARE(loaded.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6P"));
    QCOMPARE(loaded.item(MeetSheet::RecordColumn, 1), QStringLiteral("11XR"));
    // The opening height reads back as the height it was, with one pass.
    const RecordCountBack countBack = readCountBack(loaded.item(MeetSheet::RecordColumn, 0));
    QVERIFY(!countBack.placed());
    QCOMPARE(countBack.misses, 0);
    QCOMPARE(RecordReading::nextAttempt(loaded.item(MeetSheet::RecordColumn, 0), "381"), 1);
    // isOut is true for a retirement as well as for three misses.
    QVERIFY(RecordReading::isOut(loaded.item(MeetSheet::RecordColumn, 1)));
}

void TestFieldCard::jumpOrderSurvivesSortAndFile()
{
    add(QStringLiteral("Zoe"), QStringLiteral("W40"), QStringLiteral("10"));
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Max"), QStringLiteral("M50"), QStringLiteral("11"));
    // A name sort reorders only the sheet; the file stays in the order the vaulters were added.
    session().sortSheet(SortKey::Name);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Ann", "Max", "Zoe"}));

    // The file keeps its seven fields; its lines are in jump order.
    const QString path = DataLocation::datedMeetPath(MeetDay);
    const QList<QByteArray> lines = readFile(path).split('\n');
    // Three vaulter lines plus the empty piece after the final newline.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith("Zoe>W40>10>"));
    QVERIFY(lines.at(1).startsWith("Ann>M30>12-6>"));
    QVERIFY(lines.at(2).startsWith("Max>M50>11>"));
    QCOMPARE(lines.at(0).count('>'), 6);

    // Back in jump order on the sheet; a second time changes nothing.
    session().sortSheet(SortKey::JumpOrder);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe", "Ann", "Max"}));
    session().sortSheet(SortKey::JumpOrder);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe", "Ann", "Max"}));

    // Opened again, the meet is in jump order.
    session().sortSheet(SortKey::GradedHeight);
    session().openMeet(path);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe", "Ann", "Max"}));
}

// arrangeJumpOrder makes the sheet's current order the jump order and rewrites the file in it.
void TestFieldCard::keepThisOrderAsJumpOrder()
{
    add(QStringLiteral("Zoe"), QStringLiteral("W40"), QStringLiteral("10"));
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Max"), QStringLiteral("M50"), QStringLiteral("11"));
    session().RecordMiss(2); // Max marked last: Zoe is up
    session().sortSheet(SortKey::Height);
    // A height sort puts the highest opening first: 12-6, 11, 10.
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Ann", "Max", "Zoe"}));
    session().arrangeJumpOrder();
    session().sortSheet(SortKey::Name);
    session().sortSheet(SortKey::JumpOrder);
    // Sorting by name and then by jump order gives back the adopted order, not the order added.
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Ann", "Max", "Zoe"}));
    // Max is still the one marked last, now followed by Zoe.
    QCOMPARE(upLines().value(0), QStringLiteral("Up: Zoe, 10, 1st attempt"));
    const QList<QByteArray> lines = readFile(DataLocation::datedMeetPath(MeetDay)).split('\n');
    QVERIFY(lines.at(0).startsWith("Ann>"));
    QVERIFY(lines.at(2).startsWith("Zoe>"));
}

void TestFieldCard::removalKeepsTheJumpOrder()
{
    add(QStringLiteral("Zoe"), QStringLiteral("W40"), QStringLiteral("10"));
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Max"), QStringLiteral("M50"), QStringLiteral("11"));
    session().sortSheet(SortKey::Name);
    // A true answer lets the removal's confirmation through; after the name sort, row 1 is Max.
    m_answer = true;
    session().RemoveVaulter(1); // Max
    add(QStringLiteral("Bea"), QStringLiteral("W35"), QStringLiteral("9"));
    session().sortSheet(SortKey::JumpOrder);
    // Bea, added after the removal, joins the end of the jump order.
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe", "Ann", "Bea"}));
}

// Tied vaulters and those with no clearance keep the jump order, whatever order the
// sheet is sorted in to look at; the file's standings are the window's.
void TestFieldCard::sortingChangesNoStandings()
{
    add(QStringLiteral("Zoe"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("12-6"));
    add(QStringLiteral("Max"), QStringLiteral("M30"), QStringLiteral("11"));
    add(QStringLiteral("Bea"), QStringLiteral("M30"), QStringLiteral("11"));
    // Zoe and Ann clear 12-6 and tie for 1st, listed in jump order; Max and Bea have no clearance
    // and show NH.
    session().RecordMake(0);
    session().RecordMake(1);
    auto names = [this] {
        QStringList list;
        for (const StandingRow &row : computeStandings(sheet(), session().factors()))
            list << row.name + QLatin1Char(' ') + row.placeText();
        return list;
    };
    const QStringList expected = {"Zoe 1", "Ann 1", "Max NH", "Bea NH"};
    QCOMPARE(names(), expected);
    // Sorting only to look at the sheet leaves every place and tie order as it was.
    for (SortKey key : {SortKey::Name, SortKey::AgeCode, SortKey::Height, SortKey::GradedHeight}) {
        session().sortSheet(key);
        QCOMPARE(names(), expected);
    }
    // The reloaded file gives the same four rows, with Ann second.
    MeetSheet loaded;
    QVERIFY(LoadMeet(loaded, DataLocation::datedMeetPath(MeetDay)).ok);
    QCOMPARE(computeStandings(loaded, session().factors()).size(), 4);
    QCOMPARE(computeStandings(loaded, session().factors()).at(1).name, QStringLiteral("Ann"));
}

void TestFieldCard::nameAndAgeEditsRegradeAndSave()
{
    // An age change after marks grades the vaulter again; a new W47 entered at 12-6 is the measure
    // the regraded values must equal.
    add(QStringLiteral("Mia Rosi"), QStringLiteral("W37"), QStringLiteral("12-6"));
    session().RecordMiss(0);
    session().RecordMake(0);
    const QString before = sheet().item(MeetSheet::GradedCentimetresColumn, 0);

    QVERIFY(session().editName(0, QStringLiteral("Mia Rossi")));
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Mia Rossi"));
    QVERIFY(session().editAgeCode(0, QStringLiteral("W47")));
    QCOMPARE(sheet().item(MeetSheet::AgeColumn, 0), QStringLiteral("W47"));
    // Graded again with the other age group's factor, as Add grades W47 at 12-6; the
    // record stays.
    QVERIFY(sheet().item(MeetSheet::GradedCentimetresColumn, 0) != before);
    add(QStringLiteral("Same"), QStringLiteral("W47"), QStringLiteral("12-6"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 0),
             sheet().item(MeetSheet::GradedCentimetresColumn, 1));
    QCOMPARE(sheet().item(MeetSheet::GradedHeightColumn, 0),
             sheet().item(MeetSheet::GradedHeightColumn, 1));
    QCOMPARE(record(0), QStringLiteral("12-6XO"));
    const QByteArray saved = readFile(DataLocation::datedMeetPath(MeetDay));
    // The saved line starts with name, age code, opening height and its centimetres (12-6 is 381).
    QVERIFY(saved.startsWith("Mia Rossi>W47>12-6>381>"));
    QVERIFY(
        saved.contains(sheet().item(MeetSheet::GradedCentimetresColumn, 0).toUtf8() + ">12-6XO"));

    // ">" is the file's field separator; editName refuses it and keeps the old name.
    QVERIFY(!session().editName(0, QStringLiteral("Mia>Rossi")));
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Mia Rossi"));
}

void TestFieldCard::ageCodeMatchingNoGroupIsRefused()
{
    add(QStringLiteral("Mia Rossi"), QStringLiteral("W37"), QStringLiteral("12-6"));
    const QByteArray saved = readFile(DataLocation::datedMeetPath(MeetDay));
    // Each code that matches no age group is refused. The cell keeps W37, a status explains why,
    // and the file stays byte for byte as saved.
    for (const char *code : {"X37", "W", "", "M200"}) {
        QVERIFY2(!session().editAgeCode(0, QString::fromLatin1(code)), code);
        QCOMPARE(sheet().item(MeetSheet::AgeColumn, 0), QStringLiteral("W37"));
        QVERIFY(session().lastStatus().contains(QStringLiteral("matches no age group")));
    }
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)), saved);
}

// Runs the cases with a core application and no GUI, since the sheet is read directly.
QTEST_GUILESS_MAIN(TestFieldCard)
#include "tst_fieldcard.moc"
