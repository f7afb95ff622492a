// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MeetSession.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "results/Standings.h"
#include "support/EnteredVaulters.h"
#include "support/HostileFiles.h"
#include "support/TemporaryHome.h"
#include "text/TextConventions.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The fixed "today" that every session in these tests is given by startSession, so today's meet
// resolves to the 2010-12-05 file that the literal paths and status texts below name.
const QDate MeetDay(2010, 12, 5);

// Yields the whole file, or the text "<missing>" when it cannot be opened, so a comparison against
// expected bytes fails with a readable value instead of matching an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first, so a test can place a file in the data directory before any
// session has created it. A failed QVERIFY or QCOMPARE here records the failure and returns from
// this helper only.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gathers one row's texts across the columns in the order of MeetSheet::Column, from 0 to
// ColumnCount - 1, so a whole row can be compared with one list.
QStringList row(const MeetSheet &sheet, int r)
{
    QStringList items;
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        items << sheet.item(MeetSheet::Column(c), r);
    return items;
}

} // namespace

// Qt Test runs each private slot as a test case, calling init before each one; a slot ending in
// _data supplies the rows for the slot of the same name, which reads them with QFETCH.
class TestMeetSession : public QObject
{
    Q_OBJECT

private slots:
    // Gives every test its own temporary home, so the data directory, today's meet and the factor
    // file never carry over from an earlier test.
    void init();

    // Start-up.
    void firstStartOfTheDay();
    void startLoadsTodaysMeet();
    void firstStartDoesNotHandTheW37TheWin();
    void startReadsPartOfAFactorFile();
    void factorFileFaultIsToldWithItsOwnText_data();
    void factorFileFaultIsToldWithItsOwnText();
    void startReportsAnUnreadableMeet();
    void meetNotReadWholeIsNeverOverwritten();

    // Factor boxes.
    void typingAFactorSavesEveryKeystroke();
    void factorNotAboveZeroIsRefused_data();
    void factorNotAboveZeroIsRefused();

    // Adding.
    void addCopiesTheEntryRow();
    void addWithEmptyFields();
    void addOnAFullSheetSaysSo();

    // Grading on a make.
    void grading_data();
    void grading();
    void makeSavesWithItsMark();
    void makeWhoseSaveFailsStillRecordsItsMark();
    void workedExample();
    void undoWithNoMarkChangesNothing_data();
    void undoWithNoMarkChangesNothing();

    // Removing.
    void remove_data();
    void remove();
    void removeAnsweredNo();
    void removalPromptKeepsTheNameAsStored();

    // Meet commands.
    void newMeet();
    void cancelledDialogsChangeNothing();
    void openAndSaveAs();
    void failedOpenIsTold();
    void hostileFiles_data();
    void hostileFiles();

private:
    // Builds a session whose clock returns MeetDay and runs its start-up; a test may call it again
    // to act as a later start against the same files.
    std::unique_ptr<MeetSession> startSession();
    // Reassigned in init, which destroys the previous test's home through the unique_ptr.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestMeetSession::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // Meets worked out by hand with the issued factors; the first start removes it.
    QVERIFY(m_home->keepIssuedFactors());
}

// The clock is a lambda, so every session in these tests dates its meet 2010-12-05 whatever the
// machine's date.
std::unique_ptr<MeetSession> TestMeetSession::startSession()
{
    auto session = std::make_unique<MeetSession>([] { return MeetDay; });
    session->startUp();
    return session;
}

// With no data directory at all, start-up must give an empty sheet and the first-start factor
// table, and must write nothing to disk.
void TestMeetSession::firstStartOfTheDay()
{
    // Removes what init placed in the data directory, including the kept factor file, so this is a
    // start with no files at all.
    QVERIFY(QDir(DataLocation::dataDirectory()).removeRecursively());
    auto session = startSession();
    QVERIFY(session->startedUp());
    QCOMPARE(session->sheet().vaulterCount(), 0);
    // An empty column is 200 high; the heights in later tests grow by 200 per row, e.g. two rows
    // give 600 and three give 800.
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        QCOMPARE(session->sheet().columnHeight(MeetSheet::Column(c)), 200);
    // The world masters 2023 table by year of age, its boxes at each group's first
    // year; the spare is its W30, the anchor of G25.
    QCOMPARE(session->factorBoxText(0), QStringLiteral("1"));
    QCOMPARE(session->factorBoxText(1), QStringLiteral("1.0129"));
    QCOMPARE(session->factorBoxText(40), QStringLiteral("1"));
    QCOMPARE(session->factors().at(16), 1.0024);
    QVERIFY(session->factors().gradesByYearOfAge());
    // Start-up keeps its first-start factors in memory only: neither the factor file nor the data
    // directory is created.
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));
    QVERIFY(!QFile::exists(DataLocation::dataDirectory()));
    QVERIFY(session->lastStatus().isEmpty());
    // -1 means no row is selected.
    QCOMPARE(session->sheet().currentRow(), -1);
}

// Today's meet file is loaded and the older dated one is not; the rows come back with their stored
// grades unchanged.
void TestMeetSession::startLoadsTodaysMeet()
{
    // Each line holds seven fields separated by ">": name, age code, height text, centimetres,
    // graded feet and inches, graded centimetres and the record, with CRLF line ends.
    writeFile(DataLocation::dataDirectory() + "/2010-12-05.meet",
              "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
              "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n");
    // Dated the day before MeetDay; a vaulter count of 2 shows it was not read.
    writeFile(DataLocation::dataDirectory() + "/2010-12-04.meet", "Old>M30>1>1>1>1>1\r\n");
    // A factor file of the issued table, as an earlier version wrote it: the meet
    // grades as it did, 397 cm, its feet and inches now from the product (396.62 cm).
    GradeFactors issued;
    // Writing the issued table as the factor file makes start-up grade by group rather than by
    // year of age, which the check on gradesByYearOfAge below confirms.
    issued.fillDefaults();
    QVERIFY(FactorFile::write(DataLocation::gradeFactorsPath(), issued).ok);
    auto session = startSession();
    const MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), 2);
    // The sheet adds columns around the seven stored fields: a delete marker, the number padded
    // with a blank, and the make, miss and undo markers before the record.
    QCOMPARE(row(sheet, 0), QStringList({"Del", " 1", "Ann Lee", "M37", "12-6", "381", " 13-0.25",
                                         "397", "O", "X", "~", "12-6XO"}));
    QVERIFY(!session->factors().gradesByYearOfAge());
    // No grade changed: only the form of the feet and inches.
    QVERIFY2(session->lastStatus().isEmpty(), qPrintable(session->lastStatus()));
    QCOMPARE(row(sheet, 1).at(1), QStringLiteral(" 2"));
    // Two rows: 2 × 200 + 200 = 600.
    QCOMPARE(sheet.columnHeight(MeetSheet::RecordColumn), 600);
    QVERIFY(session->startedUp());
}

// The first start of a day with a meet graded by the issued table, whose W35 box of
// 1.82 made a W37 who cleared 9-6 the winner on 449 cm: with no factor file the 2023
// table grades her by year of age, 297 cm, behind the stronger vaulters.
void TestMeetSession::firstStartDoesNotHandTheW37TheWin()
{
    // Without a factor file this start switches to the year-of-age table, so the stored grades are
    // recomputed and the rows reordered.
    QVERIFY(QFile::remove(DataLocation::gradeFactorsPath()));
    writeFile(DataLocation::datedMeetPath(MeetDay),
              "Wren Ash>W37>9-6>289.56> 14-8.77>449>9-6O\r\n"
              "Abe Orr>M42>12-0>365.76> 12-11.1>394>12-0XO\r\n"
              "Cal Moss>M50>11-0>335.28> 13-5.37>411>11-0O\r\n"
              "Dee Lake>W45>10-0>304.8> 12-2.11>371>10-0O\r\n");
    auto session = startSession();
    // Each standing is joined as name, graded text and factor text, so the order and the values
    // are checked in one comparison.
    const QList<StandingRow> standings = computeStandings(session->sheet(), session->factors());
    QStringList order;
    for (const StandingRow &line : standings)
        order << line.name + QLatin1Char(' ') + line.graded.text + QLatin1Char(' ') +
                     line.factorText();
    QCOMPARE(order, (QStringList{"Cal Moss 13-3.25 1.207", "Abe Orr 13-1.75 1.0957",
                                 "Dee Lake 11-3.75 1.1306", "Wren Ash 9-9 1.0263"}));
    // The status counts the rows whose grade changed: all four of them here.
    QVERIFY2(session->lastStatus().contains(QStringLiteral("Regraded 4 vaulters")),
             qPrintable(session->lastStatus()));
}

// A factor file shorter than the table fills only the boxes it covers; the other boxes keep the
// first start's values.
void TestMeetSession::startReadsPartOfAFactorFile()
{
    QByteArray ten;
    // Builds ten lines, " 2.0 " through " 2.9 ", each in the blank-padded CRLF form the session
    // itself writes.
    for (int i = 0; i < 10; ++i)
        ten += QByteArray(" 2.") + QByteArray::number(i) + " \r\n";
    writeFile(DataLocation::gradeFactorsPath(), ten);
    auto session = startSession();
    // A box read from the file shows the number with a leading blank and without its trailing
    // zero: " 2.0 " is shown as " 2".
    QCOMPARE(session->factorBoxText(0), QStringLiteral(" 2"));
    QCOMPARE(session->factorBoxText(9), QStringLiteral(" 2.9"));
    QCOMPARE(session->factors().at(9), 2.9);
    // The rest keep the first start's factors and the texts start-up gave them.
    QCOMPARE(session->factorBoxText(10), QStringLiteral("1.9199"));
    QCOMPARE(session->factors().at(10), 1.9199);
    // Reading the file at start-up does not write it.
    QCOMPARE(readFile(DataLocation::gradeFactorsPath()), ten);
}

void TestMeetSession::factorFileFaultIsToldWithItsOwnText_data()
{
    // Two tokens look like QString::arg placeholders and one is plain text; all three must appear
    // in the message exactly as typed.
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("%1x") << QByteArray("%1x");
    QTest::newRow("%2%3") << QByteArray("%2%3");
    QTest::newRow("plain") << QByteArray("abc");
}

// A "%1" in the file once came back as pieces of the message put in its place.
void TestMeetSession::factorFileFaultIsToldWithItsOwnText()
{
    QFETCH(QByteArray, token);
    // The token sits on the third line, so two factors are read before the reader stops.
    writeFile(DataLocation::gradeFactorsPath(), " 1 \r\n 1.1 \r\n" + token + " \r\n");
    auto session = startSession();
    // QString::arg does not rescan the text it inserts, so the expected message holds the token
    // literally, even "%2%3".
    const QString expected = QStringLiteral("\"%1\" on line 3 is not a number; only 2 of the 41 "
                                            "factors were read")
                                 .arg(QString::fromLatin1(token));
    QVERIFY2(session->lastStatus().startsWith("Could not read line 3 of ") &&
                 session->lastStatus().contains(expected),
             qPrintable(session->lastStatus()));
}

// Start-up goes on with an empty sheet when today's meet cannot be read, and the status names the
// file.
void TestMeetSession::startReportsAnUnreadableMeet()
{
    // A meet file that cannot be read is told, not swallowed; the program goes on.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory() + "/2010-12-05.meet"));
    auto session = startSession();
    QVERIFY(session->startedUp());
    QCOMPARE(session->sheet().vaulterCount(), 0);
    QVERIFY2(session->lastStatus().contains("2010-12-05.meet"), qPrintable(session->lastStatus()));
}

// A meet file longer than the sheet is copied aside before its first overwrite, and a later save
// writes over today's file without another copy.
void TestMeetSession::meetNotReadWholeIsNeverOverwritten()
{
    // More rows than the sheet holds: the rows past the last one read must survive.
    const QString path = DataLocation::datedMeetPath(MeetDay);
    QByteArray bytes;
    // i runs from 0 to MaxRows inclusive, which gives one row more than the sheet can hold.
    for (int i = 0; i <= MeetSheet::MaxRows; ++i)
        bytes += "V" + QByteArray::number(i) + ">M37>12-6>381> 13-0.25>397>12-6\r\n";
    writeFile(path, bytes);
    auto session = startSession();
    QCOMPARE(session->sheet().vaulterCount(), MeetSheet::MaxRows);
    QVERIFY(session->lastStatus().contains("2010-12-05.meet"));

    // The sheet does not come from the whole file: the file is kept, then saved.
    session->RecordMake(0);
    // A make appends "O" to the vaulter's record: "12-6" becomes "12-6O".
    QCOMPARE(session->sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    QCOMPARE(session->lastStatus(), QStringLiteral("Earlier meet kept as 2010-12-05 (1).meet"));
    const QString kept = DataLocation::dataDirectory() + "/2010-12-05 (1).meet";
    // The copy holds the original bytes, including the row the sheet could not take.
    QCOMPARE(readFile(kept), bytes);
    QCOMPARE(readFile(path), MeetFile::encodeSheet(session->sheet()));

    // From now on the sheet comes from today's file: no more copies.
    session->RecordMake(1);
    // Today's file now holds exactly the sheet's MaxRows rows, and the next save made no further
    // copy.
    QCOMPARE(readFile(path).count('\n'), MeetSheet::MaxRows);
    QCOMPARE(readFile(kept), bytes);
    QVERIFY(!QFile::exists(DataLocation::dataDirectory() + "/2010-12-05 (2).meet"));
}

// Every text typed into a factor box rewrites the whole factor file at once; a text that is not
// yet a full number keeps the last value stored.
void TestMeetSession::typingAFactorSavesEveryKeystroke()
{
    auto session = startSession();
    const QString path = DataLocation::gradeFactorsPath();
    // Starts from an empty box, so the first typed text is "1" on its own.
    session->setFactorBoxText(1, QString());
    const QStringList typed = {"1", "1.", "1.0", "1.05"};
    // "1." and "1.0" both store 1, so the file changes only when "1.05" is typed.
    const QStringList stored = {"1", "1", "1", "1.05"};
    for (int i = 0; i < typed.size(); ++i) {
        session->setFactorBoxText(1, typed.at(i));
        const QList<QByteArray> lines = readFile(path).split('\n');
        QCOMPARE(lines.size(), 42); // 41 lines and the empty text after the last line end
        QCOMPARE(lines.at(0), QByteArray(" 1 \r"));
        QCOMPARE(lines.at(1), " " + stored.at(i).toLatin1() + " \r");
        QCOMPARE(lines.at(40), QByteArray(" 0 \r"));
    }
    QCOMPARE(session->factors().at(1), 1.05);

    // The next start reads the edited factor back.
    auto next = startSession();
    QCOMPARE(next->factors().at(1), 1.05);
    // Once read back from the file, the box shows the value with a leading blank, like " 2.9" in
    // the partial-file test.
    QCOMPARE(next->factorBoxText(1), QStringLiteral(" 1.05"));
}

void TestMeetSession::factorNotAboveZeroIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // The empty and all-blank texts are not reported while typing, since the user may still be
    // typing; every other refused text is reported at once.
    QTest::addColumn<bool>("told"); // while typed; every one is told once the box is left
    QTest::newRow("emptied") << "" << false;
    QTest::newRow("blanks") << "  " << false;
    QTest::newRow("a name") << "Ann Lee" << true;
    QTest::newRow("comma") << "1,05" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-1.2" << true;
    QTest::newRow("percent") << "%1x" << true;
    QTest::newRow("past 100") << "100.5" << true;
    // 1e308 is parsed as a number yet is still refused, as is 100.5; only the range check rejects
    // them.
    QTest::newRow("huge") << "1e308" << true;
}

// A text that is no number above 0 is never stored nor saved; leaving the box puts
// the factor in force back into it.
void TestMeetSession::factorNotAboveZeroIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, told);
    auto session = startSession();
    // Stores a valid 1.2 first, so there is a factor in force for the refused text to fall back
    // to.
    session->setFactorBoxText(3, QStringLiteral("1.2"));
    const QString path = DataLocation::gradeFactorsPath();
    const QByteArray saved = readFile(path);
    QCOMPARE(saved.split('\n').at(3), QByteArray(" 1.2 \r"));
    // The spy is attached after the valid save, so it counts only messages caused by the refused
    // text.
    QSignalSpy status(session.get(), &MeetSession::statusMessage);

    session->setFactorBoxText(3, typed);
    QCOMPARE(session->factors().at(3), 1.2);
    QCOMPARE(readFile(path), saved);
    QCOMPARE(status.count(), told ? 1 : 0);

    // Leaving the box writes the kept 1.2 back into it and reports the refused text, trimmed of
    // blanks, beside the kept value.
    session->confirmFactorBox(3);
    QCOMPARE(session->factorBoxText(3), QStringLiteral("1.2"));
    QCOMPARE(session->factors().at(3), 1.2);
    QCOMPARE(readFile(path), saved);
    QVERIFY2(session->lastStatus().contains("keeps 1.2") &&
                 session->lastStatus().contains(Text::trimBlanks(typed)),
             qPrintable(session->lastStatus()));
}

// Each add appends the entry row as typed, renumbers the column heights and saves today's file;
// the entry fields keep the last texts typed.
void TestMeetSession::addCopiesTheEntryRow()
{
    // The grades expected below, such as 397 for an M37 at 381 cm, are worked out from the issued
    // factors this keeps in place.
    QVERIFY(m_home->keepIssuedFactors());
    auto session = startSession();
    QSignalSpy focus(session.get(), &MeetSession::nameFocusRequested);
    addVaulter(*session, "Bob Hart", "M30", "12-6");
    addVaulter(*session, "Cy", "W45", "11");
    addVaulter(*session, " Ann Lee ", "M37", "12-6");
    const MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), 3);
    // The name is stored with its blanks untouched: " Ann Lee " stays as typed.
    QCOMPARE(row(sheet, 2), QStringList({"Del", " 3", " Ann Lee ", "M37", "12-6", "381", " 13-0.25",
                                         "397", "O", "X", "~", "12-6"}));
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 3);
        // Three rows: 3 × 200 + 200 = 800.
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), 800);
    }
    // Each add asks for the focus to return to the name field.
    QCOMPARE(focus.count(), 3);
    QCOMPARE(session->entry().nameText(), QStringLiteral(" Ann Lee "));
    QCOMPARE(sheet.currentRow(), -1);
    // Every vaulter added is on disk at once.
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)), MeetFile::encodeSheet(sheet));
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)).count('\n'), 3);
}

// Two adds from an empty entry are both refused: the sheet and the disk stay untouched.
void TestMeetSession::addWithEmptyFields()
{
    // An empty entry is refused: a vaulter with no age code or height would be
    // ranked on nothing.
    auto session = startSession();
    QSignalSpy refused(session.get(), &MeetSession::entryRefused);
    session->addVaulter();
    session->addVaulter();
    QCOMPARE(session->sheet().vaulterCount(), 0);
    QCOMPARE(refused.count(), 2);
    // The first refusal points at the age field.
    QCOMPARE(refused.at(0).at(0).value<EntryPreview::Field>(), EntryPreview::Field::Age);
    QCOMPARE(session->lastStatus(),
             QStringLiteral("Type the vaulter's age code: M37, W37, B12 or G12."));
    QVERIFY(!QFile::exists(DataLocation::datedMeetPath(MeetDay)));
}

// Fills the sheet to MaxRows directly, without any add, then checks that a further add leaves
// every column at the full count.
void TestMeetSession::addOnAFullSheetSaysSo()
{
    auto session = startSession();
    MeetSheet &sheet = session->sheet();
    {
        // The batch lives only inside this block, so it ends before addVaulter is called.
        MeetSheet::Batch batch(sheet);
        const QString x = QStringLiteral("x");
        // Each row is seven "x" texts, one per stored field, plus an "x" record for each row.
        sheet.setRows(QList<VaulterRow>(MeetSheet::MaxRows, VaulterRow{x, x, x, x, x, x, x}),
                      QStringList(MeetSheet::MaxRows, x));
        sheet.setVaulterCount(MeetSheet::MaxRows);
        sheet.SizeColumns();
    }
    session->addVaulter();
    QCOMPARE(sheet.vaulterCount(), MeetSheet::MaxRows);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        QCOMPARE(sheet.count(MeetSheet::Column(c)), MeetSheet::MaxRows);
    // The status quotes the figure that the test expects.
    QVERIFY(session->lastStatus().contains("32767"));
}

void TestMeetSession::grading_data()
{
    // The columns are: the age code as typed, the centimetres, the age code as stored, and the
    // expected graded centimetres and graded feet text.
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("storedAge");
    QTest::addColumn<QString>("gMetric");
    QTest::addColumn<QString>("gFeet");
    QTest::newRow("M37") << "M37"
                         << "381"
                         << "M37"
                         << "397"
                         << " 13-0.25";
    QTest::newRow("M30") << "M30"
                         << "381"
                         << "M30"
                         << "381"
                         << " 12-6";
    QTest::newRow("W72") << "W72"
                         << "381"
                         << "W72"
                         << "566"
                         << " 18-6.75";
    QTest::newRow("M45 graded twice") << "M45"
                                      << "365.76"
                                      << "M45"
                                      << "420"
                                      << " 13-9.25";
    QTest::newRow("B10 half to even") << "B10"
                                      << "367"
                                      << "B10"
                                      << "550"
                                      << " 18-0.75";
    // M30 leaves 381 at 381, so 444.5 reaches rounding unchanged and rounds to 444, its even
    // neighbour, rather than to 445.
    QTest::newRow("M30 444.5") << "M30"
                               << "444.5"
                               << "M30"
                               << "444"
                               << " 14-7";
    // An empty height grades to 0 cm, shown as " 0-0".
    QTest::newRow("empty height") << "M30"
                                  << ""
                                  << "M30"
                                  << "0"
                                  << " 0-0";
    // A code no group matches grades to nothing, never to an earlier grade.
    QTest::newRow("M100 not graded") << "M100"
                                     << "381"
                                     << "M100"
                                     << ""
                                     << "";
    // Blanks around the age code are trimmed before it is stored and matched, while the letter
    // keeps its case.
    QTest::newRow("blanks trimmed") << " m37 "
                                    << "381"
                                    << "m37"
                                    << "397"
                                    << " 13-0.25";
}

// Each row of grading_data is loaded from today's file, given one make, and checked on the sheet
// and on disk.
void TestMeetSession::grading()
{
    QFETCH(QString, age);
    QFETCH(QString, metric);
    QFETCH(QString, storedAge);
    QFETCH(QString, gMetric);
    QFETCH(QString, gFeet);
    // Worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // The row's height text has no value, so selecting it keeps its centimetres.
    writeFile(DataLocation::datedMeetPath(MeetDay),
              QStringLiteral("V>%1>5.5>%2>keep>keep>").arg(age, metric).toUtf8() + "\r\n");
    auto session = startSession();
    session->RecordMake(0);
    const MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.item(MeetSheet::AgeColumn, 0), storedAge);
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), gMetric);
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), gFeet);
    // Saved whether or not any age group matched, with the make's mark.
    const QString record = sheet.item(MeetSheet::RecordColumn, 0);
    // Only the record's ending is checked; a make on an empty record still ends in ") O".
    QVERIFY(record.endsWith(QLatin1String(") O")));
    // The saved line keeps the order name, age, height text, centimetres, graded feet, graded
    // centimetres, record.
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QStringLiteral("V>%1>5.5>%2>%3>%4>%5\r\n")
                 .arg(storedAge, metric, gFeet, gMetric, record)
                 .toUtf8());
}

// A miss then a make gives "XO", saved at once. A second make at a height already cleared needs a
// confirmation, and is recorded after the height's centimetres in parentheses.
void TestMeetSession::makeSavesWithItsMark()
{
    auto session = startSession();
    addVaulter(*session, "Ann Lee", "M37", "12-6");
    session->RecordMiss(0);
    session->RecordMake(0);
    QCOMPARE(session->sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6XO"));
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"));
    // A second make at the bar she cleared is asked about first, and recorded on Yes.
    QStringList asked;
    // The hook stands in for the confirmation dialog; it records each prompt and answers Yes.
    session->setConfirmHook([&asked](const QString &prompt, const QString &) {
        asked << prompt;
        return true;
    });
    session->RecordMake(0);
    QCOMPARE(asked, QStringList{"Ann Lee already cleared 12-6. Record another make at 12-6?"});
    QCOMPARE(session->sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6XO (381) O"));
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO (381) O\r\n"));
}

// When the save fails, the mark and the grade still change in memory, one status line gives the
// file and the system's reason, and the next input saves again.
void TestMeetSession::makeWhoseSaveFailsStillRecordsItsMark()
{
    // The blocker stands where the data directory would be.
    QVERIFY(QDir(DataLocation::dataDirectory()).removeRecursively());
    // A regular file where the data directory should be: the save cannot succeed.
    QFile blocker(DataLocation::dataDirectory());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto session = startSession();
    addVaulter(*session, "Ann Lee", "M37", "12-6");
    QSignalSpy status(session.get(), &MeetSession::statusMessage);
    session->RecordMake(0);
    QCOMPARE(session->sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    // With the data directory gone, no factor file is read, so the M37 grade is 394 rather than
    // the 397 the issued table gives.
    QCOMPARE(session->sheet().item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("394"));
    QCOMPARE(status.count(), 1);
    QVERIFY2(session->lastStatus().contains("2010-12-05.meet"), qPrintable(session->lastStatus()));
#ifdef Q_OS_WIN
    const char *reason = "Path not found";
#else
    const char *reason = "Not a directory";
#endif
    QVERIFY2(session->lastStatus().contains(reason), qPrintable(session->lastStatus()));

    // The next input tries again, even one that changes nothing itself.
    QVERIFY(QFile::remove(DataLocation::dataDirectory()));
    // UndoMark then RecordMake leaves the record as it was; the file below shows that the pair was
    // saved.
    session->UndoMark(0);
    session->RecordMake(0);
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann Lee>M37>12-6>381> 12-11.25>394>12-6O\r\n"));
}

// A whole sequence driven by clicks: marks at 11-6, a new height typed in, marks there, then an
// undo, with the record, the grade and the file checked along the way.
void TestMeetSession::workedExample()
{
    auto session = startSession();
    addVaulter(*session, "Ann", "M37", "11-6");
    MeetSheet &sheet = session->sheet();
    auto record = [&] { return sheet.item(MeetSheet::RecordColumn, 0); };
    // A click on a marker column acts like the matching Record or Undo call on that row.
    session->clickColumn(MeetSheet::MissColumn, 0);
    QCOMPARE(record(), QStringLiteral("11-6X"));
    session->clickColumn(MeetSheet::MakeColumn, 0);
    QCOMPARE(record(), QStringLiteral("11-6XO"));
    // The official types 12 over the height in the editor.
    sheet.applyHeight(0, QStringLiteral("1"));
    sheet.applyHeight(0, QStringLiteral("12"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("365.76"));
    session->clickColumn(MeetSheet::MissColumn, 0);
    // A mark at a new height opens a new group in the record, headed by the rounded centimetres:
    // 365.76 is shown as (366).
    QCOMPARE(record(), QStringLiteral("11-6XO (366) X"));
    session->clickColumn(MeetSheet::MissColumn, 0);
    session->clickColumn(MeetSheet::MakeColumn, 0);
    QCOMPARE(record(), QStringLiteral("11-6XO (366) XXO"));
    // The make at 12 grades 365.76 × 1.041 = 380.76, rounded to 381.
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("381"));
    session->clickColumn(MeetSheet::UndoColumn, 0);
    QCOMPARE(record(), QStringLiteral("11-6XO (366) XX"));
    // The undone make takes its grade with it: back to the clearance at 11-6,
    // 350.52 x 1.041 = 364.89 -> 365.
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("365"));
    // The height field keeps the text as typed, "12", and the graded feet follow the grade of 365.
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann>M37>12>365.76> 11-11.75>365>11-6XO (366) XX\r\n"));
}

void TestMeetSession::undoWithNoMarkChangesNothing_data()
{
    // The record column is Ann's record as today's file holds it.
    QTest::addColumn<QString>("record"); // Ann's, as today's file holds it
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("after");
    // The told column says whether the last undo finds no mark to take back.
    QTest::addColumn<bool>("told"); // the last undo found no mark

    // clang-format off
    QTest::newRow("not jumped yet") << "12-6" << 1 << "12-6" << true;
    QTest::newRow("not jumped yet, twice") << "12-6" << 2 << "12-6" << true;
    QTest::newRow("the last mark taken back") << "12-6XO" << 2 << "12-6" << false;
    QTest::newRow("every mark taken back, and one more") << "12-6XO" << 3 << "12-6" << true;
    QTest::newRow("no opening height") << "" << 1 << "" << true;
    // What an older version's undo left reads as it is; nothing is guessed back.
    QTest::newRow("shortened by an older version") << "12-" << 1 << "12-" << true;
    QTest::newRow("shortened further") << "12" << 1 << "12" << true;
    // clang-format on
}

void TestMeetSession::undoWithNoMarkChangesNothing()
{
    QFETCH(QString, record);
    QFETCH(int, undos);
    QFETCH(QString, after);
    QFETCH(bool, told);

    const QString todays = DataLocation::datedMeetPath(MeetDay);
    // Ann's graded height is written as " 13-0.3" so that a save shows up as the quarter-inch form
    // " 13-0.25".
    writeFile(todays, "Ann Lee>M37>12-6>381> 13-0.3>397>" + record.toUtf8() +
                          "\r\nBob Hart>M30>11-0>335.28> 11-0>335>11-0\r\n");
    auto session = startSession();
    MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), record);
    // Bob jumped last; Ann's undos do not change who is up.
    session->RecordMiss(1);
    // Runs every undo except the last, so the sheet and the file can be captured just before the
    // one under test.
    for (int k = 1; k < undos; ++k)
        session->UndoMark(0);
    const QStringList rowBefore = row(sheet, 0);
    const QByteArray fileBefore = readFile(todays);

    QSignalSpy status(session.get(), &MeetSession::statusMessage);
    session->UndoMark(0);

    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), after);
    // The undo selects Ann's row, yet the row marked last stays Bob's.
    QCOMPARE(sheet.currentRow(), 0);
    QCOMPARE(sheet.jumpOrder().lastMarkedRow(), 1);
    // An undo that finds no mark leaves the row and the file byte for byte as they were, and
    // reports it once.
    if (told) {
        QCOMPARE(row(sheet, 0), rowBefore);
        QCOMPARE(readFile(todays), fileBefore);
        QCOMPARE(status.count(), 1);
        QCOMPARE(session->lastStatus(), QStringLiteral("Ann Lee has no mark to take back."));
    } else {
        QCOMPARE(status.count(), 0);
        // Saved with the graded height in the quarter-inch form.
        QVERIFY(readFile(todays).startsWith("Ann Lee>M37>12-6>381> 13-0.25>397>" +
                                            after.toUtf8() + "\r\n"));
    }
}

void TestMeetSession::remove_data()
{
    // The columns are: rows added, the index removed, and the names expected to remain in order.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("only") << 1 << 0 << QStringList();
    QTest::newRow("middle") << 3 << 1 << QStringList({"V0", "V2"});
    QTest::newRow("last") << 3 << 2 << QStringList({"V0", "V1"});
    QTest::newRow("first") << 3 << 0 << QStringList({"V1", "V2"});
}

void TestMeetSession::remove()
{
    QFETCH(int, rows);
    QFETCH(int, removed);
    QFETCH(QStringList, names);
    auto session = startSession();
    // Each vaulter gets a different height text, "10", "11" and "12", so the rows differ beyond
    // their names.
    for (int i = 0; i < rows; ++i)
        addVaulter(*session, QStringLiteral("V%1").arg(i), "M37", "1" + QString::number(i));
    QString asked;
    QString title;
    session->setConfirmHook([&](const QString &prompt, const QString &t) {
        asked = prompt;
        title = t;
        return true;
    });
    session->clickColumn(MeetSheet::DeleteColumn, removed);

    // The prompt names the removed row's vaulter, V0, V1 or V2.
    QCOMPARE(asked, QStringLiteral("Are you sure you want to delete V%1?").arg(removed));
    QCOMPARE(title, QStringLiteral("Remove vaulter?"));
    const MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), names.size());
    QStringList numbers;
    for (int i = 1; i <= names.size(); ++i)
        numbers << QString::number(i);
    QCOMPARE(sheet.items(MeetSheet::NameColumn), names);
    // The remaining rows are numbered again from 1, in the unpadded form this check expects.
    QCOMPARE(sheet.items(MeetSheet::NumberColumn), numbers);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), names.size());
        // Heights shrink with the rows: two rows remaining give 2 × 200 + 200 = 600, none give
        // 200.
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), names.size() * 200 + 200);
    }
    QCOMPARE(sheet.currentRow(), -1);
    // A marker click on a remaining row works on that row.
    if (!names.isEmpty()) {
        // A miss on the last remaining row marks that row, so clicks follow the shifted rows.
        session->clickColumn(MeetSheet::MissColumn, names.size() - 1);
        QVERIFY(sheet.item(MeetSheet::RecordColumn, names.size() - 1).endsWith(QLatin1Char('X')));
    }
    // Every removal, and the miss after it, is on disk at once.
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)), MeetFile::encodeSheet(sheet));
}

// When the user answers No, both rows stay with their numbers, and the clicked row is left
// selected.
void TestMeetSession::removeAnsweredNo()
{
    auto session = startSession();
    addVaulter(*session, "Ann", "M37", "12-6");
    addVaulter(*session, "Bob", "M30", "11");
    session->setConfirmHook([](const QString &, const QString &) { return false; });
    session->clickColumn(MeetSheet::DeleteColumn, 1);
    const MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), 2);
    QCOMPARE(sheet.items(MeetSheet::NumberColumn), QStringList({" 1", " 2"}));
    QCOMPARE(sheet.currentRow(), 1);
}

// The prompt quotes the name as stored, trailing blank included.
void TestMeetSession::removalPromptKeepsTheNameAsStored()
{
    auto session = startSession();
    addVaulter(*session, "Ann ", "M37", "12-6");
    QString asked;
    session->setConfirmHook([&](const QString &prompt, const QString &) {
        asked = prompt;
        return false;
    });
    // Calling RemoveVaulter directly asks the same question a delete click does.
    session->RemoveVaulter(0);
    QCOMPARE(asked, QStringLiteral("Are you sure you want to delete Ann ?"));
}

// New Meet empties the sheet, keeps the entry texts, and numbers the next add from 1. The earlier
// meet's file is copied aside before the new meet overwrites it.
void TestMeetSession::newMeet()
{
    auto session = startSession();
    for (int i = 0; i < 5; ++i)
        addVaulter(*session, QStringLiteral("V%1").arg(i), "M37", "12-6");
    // A click on the name column selects row 2 first, so the check below shows the selection being
    // cleared.
    session->clickColumn(MeetSheet::NameColumn, 2);
    session->newMeet();
    MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), 0);
    QCOMPARE(sheet.currentRow(), -1);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 0);
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), 200);
    }
    QCOMPARE(session->entry().nameText(), QStringLiteral("V4"));
    // Captured before the next add, so it is the five-row meet that the copy must hold.
    const QByteArray fiveRows = readFile(DataLocation::datedMeetPath(MeetDay));
    QCOMPARE(fiveRows.count('\n'), 5);
    addVaulter(*session, "New", "M37", "12-6");
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, 0), QStringLiteral(" 1"));
    session->RecordMake(0);
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("New>M37>12-6>381> 13-0.25>397>12-6O\r\n"));
    // The meet before New Meet is kept, not overwritten.
    QCOMPARE(readFile(DataLocation::dataDirectory() + "/2010-12-05 (1).meet"), fiveRows);
}

// An empty path, as from a cancelled dialog, makes Open and Save As do nothing to the sheet or to
// any file.
void TestMeetSession::cancelledDialogsChangeNothing()
{
    auto session = startSession();
    addVaulter(*session, "Ann", "M37", "12-6");
    // The meet is saved to another file and opened from it first, so the empty calls come after
    // real ones.
    const QString other = m_home->filePath("other.meet");
    session->saveMeetAs(other);
    session->openMeet(other);
    // A change made straight on the sheet, which is not saved, must still be there after the
    // cancelled calls.
    session->sheet().setItem(MeetSheet::NameColumn, 0, QStringLiteral("Changed"));

    session->openMeet(QString());
    session->saveMeetAs(QString());

    QCOMPARE(session->sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Changed"));
    QCOMPARE(readFile(other), QByteArray("Ann>M37>12-6>381> 13-0.25>397>12-6\r\n"));
    // Only the add wrote today's file.
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann>M37>12-6>381> 13-0.25>397>12-6\r\n"));
}

// Save As writes to the path exactly as given, without adding an extension, and names it in the
// status; Open reads it back and numbers its rows.
void TestMeetSession::openAndSaveAs()
{
    auto session = startSession();
    addVaulter(*session, "Ann", "M37", "12-6");
    const QString path = m_home->filePath("saved-without-extension");
    session->saveMeetAs(path);
    QCOMPARE(readFile(path), QByteArray("Ann>M37>12-6>381> 13-0.25>397>12-6\r\n"));
    QVERIFY(session->lastStatus().contains(QDir::toNativeSeparators(path)));

    // Emptied first, so the one vaulter counted afterwards comes only from the opened file.
    session->newMeet();
    session->openMeet(path);
    QCOMPARE(session->sheet().vaulterCount(), 1);
    QCOMPARE(session->sheet().item(MeetSheet::NumberColumn, 0), QStringLiteral(" 1"));

    // The automatic save still goes to today's file, not to the one opened.
    session->RecordMake(0);
    QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)),
             QByteArray("Ann>M37>12-6>381> 13-0.25>397>12-6O\r\n"));
    // The file that was opened keeps its bytes; only today's file took the make.
    QCOMPARE(readFile(path), QByteArray("Ann>M37>12-6>381> 13-0.25>397>12-6\r\n"));
}

// An open that fails names the file in the status and leaves the meet on screen as it was.
void TestMeetSession::failedOpenIsTold()
{
    auto session = startSession();
    addVaulter(*session, "Ann", "M37", "12-6");
    const QString missing = m_home->filePath("missing.meet");
    session->openMeet(missing);
    QVERIFY2(session->lastStatus().contains(QDir::toNativeSeparators(missing)),
             qPrintable(session->lastStatus()));
    QCOMPARE(session->sheet().vaulterCount(), 1);
    QCOMPARE(session->sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Ann"));
}

void TestMeetSession::hostileFiles_data()
{
    // The kind names the file that HostileFiles::make builds at the target path.
    QTest::addColumn<QString>("kind");   // HostileFiles::make
    QTest::addColumn<bool>("asFactors"); // as the factor file
    QTest::addColumn<int>("vaulters");   // read from it; -1: refused
    // The status line is matched as a regular expression; empty means no status, or one starting
    // with "Opened".
    QTest::addColumn<QString>("told");   // the status line, at start-up and on opening

    // \S+ stands for the file's path in the patterns.
    const QString notText =
        QStringLiteral(R"(\S+ is not a meet file: it holds bytes that no text file holds)");
    const QString notPlain =
        QStringLiteral(R"(\S+ is not a meet file but a device or a pipe, which is never read)");
    QTest::newRow("empty") << "empty" << false << 0 << QString();
    QTest::newRow("binary") << "binary" << false << -1 << notText;
    QTest::newRow("NUL bytes") << "NUL bytes" << false << -1 << notText;
    QTest::newRow("random bytes") << "random bytes" << false << -1 << notText;
    QTest::newRow("folder") << "folder" << false << -1 << R"(\S+ is a folder, not a meet file)";
    QTest::newRow("3 GB sparse") << "3 GB sparse" << false << -1
                                 << R"(\S+ is too large for a meet file: 3072 MB)";
    QTest::newRow("pipe") << "pipe" << false << -1 << notPlain;
    QTest::newRow("endless device") << "endless device" << false << -1 << notPlain;
    QTest::newRow("CR line ends") << "CR line ends" << false << 2 << QString();
    QTest::newRow("crowded line")
        << "crowded line" << false << -1
        << R"(line 2 .*(is not seven fields|holds more than seven fields) separated by ">")";
    QTest::newRow("50 MB name") << "50 MB name" << false << 1
                                << R"(Line 1 of \S+ holds a field longer than 32767 characters)";
    QTest::newRow("factors -5")
        << "factor -5" << true << 0
        << R"(^Line 1 of \S*/gradeFactors\.txt holds -5, which is no factor.*and 40 more lines)";
    QTest::newRow("factors 1e308")
        << "factor 1e308" << true << 0
        << R"(^Line 2 of \S*/gradeFactors\.txt holds 1e308, which is no factor)";
    QTest::newRow("factors a pipe")
        << "pipe" << true << 0
        << R"(gradeFactors\.txt is not a factor file but a device or a pipe)";
    QTest::newRow("factors endless")
        << "endless device" << true << 0
        << R"(gradeFactors\.txt is not a factor file but a device or a pipe)";
    QTest::newRow("factors 8 GB sparse")
        << "8 GB sparse" << true << 0 << R"(gradeFactors\.txt is too large for a factor file)";
}

// Each file at start-up as today's meet or the factor file, then opened over a
// meet on screen: told in the status line, never blocking, and a refused meet
// leaves the sheet as it was; a refused factor leaves the built-in one in force.
void TestMeetSession::hostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, asFactors);
    QFETCH(int, vaulters);
    QFETCH(QString, told);
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    const QString today = DataLocation::dataDirectory() + "/2010-12-05.meet";
    const QString target = asFactors ? DataLocation::gradeFactorsPath() : today;
    // Some kinds, such as a pipe or a sparse file, cannot be made on every system, so the row is
    // skipped there.
    if (!HostileFiles::make(kind, target))
        QSKIP("This system cannot make such a file");
    const QRegularExpression expected(told);
    // Separators are turned to "/" first, so patterns naming gradeFactors.txt after a "/" also
    // match Windows paths.
    auto said = [&](const QString &status) {
        const QString shown = QDir::fromNativeSeparators(status);
        return told.isEmpty() ? shown.isEmpty() || shown.startsWith("Opened")
                              : expected.match(shown).hasMatch();
    };
    {
        auto session = startSession();
        QVERIFY2(said(session->lastStatus()), qPrintable(session->lastStatus()));
        // For a factor file the check ends after start-up: the first two factors must equal the
        // first-start table's.
        if (asFactors) {
            // The first start's factors stand for every line refused.
            GradeFactors firstStart;
            firstStart.fillFirstStart();
            QCOMPARE(session->factors().at(0), firstStart.at(0));
            QCOMPARE(session->factors().at(1), firstStart.at(1));
            return;
        }
        // A meet refused at start-up leaves an empty sheet, so -1 counts as 0 here.
        QCOMPARE(session->sheet().vaulterCount(), qMax(vaulters, 0));
        if (kind == "CR line ends")
            QCOMPARE(session->sheet().item(MeetSheet::NameColumn, 1), QStringLiteral("Bob Hart"));
    }
    // Opened from elsewhere, over a meet on screen.
    const QString elsewhere = m_home->filePath("f");
    // Moves today's file, or the folder, out of the data directory; when neither rename works, a
    // fresh file of the same kind is made there instead.
    QVERIFY(QFile::rename(today, elsewhere) || QDir().rename(today, elsewhere) ||
            HostileFiles::make(kind, elsewhere));
    auto session = startSession();
    // Puts Ann on the sheet, so a refused open can be seen to leave her as the only row.
    addVaulter(*session, "Ann", "M37", "12-6");
    session->openMeet(elsewhere);
    QVERIFY2(said(session->lastStatus()), qPrintable(session->lastStatus()));
    // A refused file keeps Ann's one row; an accepted one replaces the sheet with the file's
    // vaulters.
    QCOMPARE(session->sheet().vaulterCount(), vaulters < 0 ? 1 : vaulters);
    if (vaulters < 0)
        QCOMPARE(session->sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Ann"));
}

// Runs the tests with a QCoreApplication and no GUI; the moc output is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMeetSession)
#include "tst_meetsession.moc"
