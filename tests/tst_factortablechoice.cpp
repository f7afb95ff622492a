// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MeetSession.h"

#include "files/DataLocation.h"
#include "support/EnteredVaulters.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

// The 41 factors as the factor file writes them, in box order.
const QStringList Issued = {
    "1",      "1.0168", "1.0773", "1.1481", "1.2272", "1.3182", "1.4236", "1.5475", "1.6949",
    "1.8733", "2.0938", "2.373",  "2.7382", "3.2362", "4",      "1",      "1.82",   "1.1451",
    "1.2159", "1.2961", "1.3877", "1.4932", "1.616",  "1.7854", "1.0333", "1.4342", "3.202",
    "4.6402", "5.8402", "6.5",    "5",      "1.5",    "1.2",    "1",      "1",      "5",
    "1.5",    "1.2",    "1",      "1",      "0",
};
// The 2023 table, what a first start puts in force: B5, B10, G5 and G10, which it has
// no factor for, take the issued ones, and the spare, G25's anchor, takes W30's 1.
const QStringList WorldMasters = {
    "1",      "1.0129", "1.0708", "1.1351", "1.207",  "1.2881", "1.38",   "1.4854", "1.6073",
    "1.7502", "1.9199", "2.1548", "2.5212", "3.1395", "4.3531", "1",      "1.0024", "1.0637",
    "1.1306", "1.2037", "1.284",  "1.3728", "1.4715", "1.5819", "1.7128", "1.8944", "2.1559",
    "2.5533", "3.213",  "4.4938", "5",      "1.5",    "1.1732", "1.0149", "1",      "5",
    "1.5",    "1.3446", "1",      "1",      "1",
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray factorFile(const QStringList &numbers)
{
    QByteArray bytes;
    for (const QString &number : numbers)
        bytes += ' ' + number.toLatin1() + " \r\n";
    return bytes;
}

QStringList boxTexts(const MeetSession &session)
{
    QStringList texts;
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i)
        texts << session.factorBoxText(i);
    return texts;
}

QStringList factorTexts(const MeetSession &session)
{
    QStringList texts;
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i)
        texts << QString::number(session.factors().at(i), 'g', 15);
    return texts;
}

// Answers every confirmation with the given answer and keeps the prompts.
struct Answer
{
    bool yes = true;
    QStringList prompts;
};

} // namespace

class TestFactorTableChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void choosing_data();
    void choosing();
    void answeringNoChangesNothing_data();
    void answeringNoChangesNothing();
    void tableInForceAsksNothing();
    void unreadableTableChangesNothing();
    void labelFollowsChoicesAndEdits();
    void makeAfterTheChoice_data();
    void makeAfterTheChoice();
    void saveOutcomeIsToldWithTheChoice_data();
    void saveOutcomeIsToldWithTheChoice();

private:
    std::unique_ptr<MeetSession> startSession(Answer &answer);
    std::unique_ptr<TemporaryHome> m_home;
};

void TestFactorTableChoice::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

std::unique_ptr<MeetSession> TestFactorTableChoice::startSession(Answer &answer)
{
    auto session = std::make_unique<MeetSession>([] { return MeetDay; });
    session->setConfirmHook([&answer](const QString &prompt, const QString &) {
        answer.prompts << prompt;
        return answer.yes;
    });
    session->startUp();
    return session;
}

void TestFactorTableChoice::choosing_data()
{
    QTest::addColumn<QByteArray>("startFile"); // empty: no factor file yet
    QTest::addColumn<int>("table");            // index into FactorTable::tables()
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("changes");

    QTest::newRow("issued on a first start")
        << QByteArray() << 0 << Issued << Issued << "32 factors change";
    QTest::newRow("2023 after issued")
        << factorFile(Issued) << 1 << WorldMasters << WorldMasters << "32 factors change";

    // A hand-edited file: the 2023 table is one whole set, so B5 and G10 lose their
    // edits to the issued factors it takes for them.
    QStringList edited = Issued;
    edited[1] = "1.05";
    edited[30] = "3";
    edited[36] = "2";
    QTest::newRow("2023 over hand edits")
        << factorFile(edited) << 1 << WorldMasters << WorldMasters << "34 factors change";
}

void TestFactorTableChoice::choosing()
{
    QFETCH(QByteArray, startFile);
    QFETCH(int, table);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, boxes);
    QFETCH(QString, changes);
    const QString path = DataLocation::gradeFactorsPath();
    if (!startFile.isEmpty())
        writeFile(path, startFile);
    Answer answer;
    auto session = startSession(answer);

    // The file is written once, after the last box: while the boxes change, it holds
    // what it held before.
    const QByteArray before = readFile(path);
    QList<QByteArray> fileWhileBoxesChange;
    connect(session.get(), &MeetSession::factorBoxChanged, this,
            [&] { fileWhileBoxesChange << readFile(path); });

    session->chooseFactorTable(FactorTable::tables().at(table));

    QCOMPARE(answer.prompts.size(), 1);
    QVERIFY2(answer.prompts.at(0).contains(changes), qPrintable(answer.prompts.at(0)));
    QVERIFY(!fileWhileBoxesChange.isEmpty());
    for (const QByteArray &bytes : fileWhileBoxesChange)
        QCOMPARE(bytes, before);
    QCOMPARE(readFile(path), factorFile(expected));
    QCOMPARE(factorTexts(*session), expected);
    QCOMPARE(boxTexts(*session), boxes);
    QVERIFY2(session->lastStatus().contains(FactorTable::tables().at(table).title() +
                                            " in force: " + changes + "d."),
             qPrintable(session->lastStatus()));
    // No row is graded, so there is nothing to say about graded heights.
    QVERIFY(!session->lastStatus().contains("graded"));
}

void TestFactorTableChoice::answeringNoChangesNothing_data()
{
    QTest::addColumn<QByteArray>("startFile");
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("label");
    QTest::newRow("first start") << QByteArray() << 0
                                 << "Factors: world masters 2023 by year of age";
    QTest::newRow("hand-edited file")
        << factorFile(QStringList(Issued).replaceInStrings("1.0168", "1.05")) << 0
        << "Factors: edited";
    QTest::newRow("2023 in force")
        << factorFile(WorldMasters) << 0 << "Factors: world masters 2023 by year of age";
}

void TestFactorTableChoice::answeringNoChangesNothing()
{
    QFETCH(QByteArray, startFile);
    QFETCH(int, table);
    QFETCH(QString, label);
    const QString path = DataLocation::gradeFactorsPath();
    if (!startFile.isEmpty())
        writeFile(path, startFile);
    Answer answer;
    answer.yes = false;
    auto session = startSession(answer);
    addVaulter(*session, "Ann Lee", "M50", "12-6");
    const QStringList boxes = boxTexts(*session);
    const QStringList factors = factorTexts(*session);
    const QByteArray file = readFile(path);
    QSignalSpy changed(session.get(), &MeetSession::factorsChanged);

    session->chooseFactorTable(FactorTable::tables().at(table));

    QCOMPARE(answer.prompts.size(), 1);
    // The question names what changes, the graded heights among it.
    const QString &prompt = answer.prompts.at(0);
    QVERIFY2(prompt.contains("M35") && prompt.contains("change"), qPrintable(prompt));
    QVERIFY2(prompt.contains("graded heights of the 1 vaulter on the sheet change"),
             qPrintable(prompt));
    // The issued table's factors out of order are named and what they do is said.
    if (table == 0)
        QVERIFY2(prompt.contains("Out of order in this table: W35 1.82, W75 1.0333, W80 1.4342") &&
                     prompt.contains("a W37 who clears 9-6 grades to 449 cm"),
                 qPrintable(prompt));
    QCOMPARE(boxTexts(*session), boxes);
    QCOMPARE(factorTexts(*session), factors);
    QCOMPARE(readFile(path), file);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(session->factorTableLabel(), label);
}

void TestFactorTableChoice::tableInForceAsksNothing()
{
    Answer answer;
    auto session = startSession(answer);
    session->chooseFactorTable(FactorTable::worldMasters2023());
    QVERIFY(answer.prompts.isEmpty());
    QVERIFY2(session->lastStatus().contains("already in force"), qPrintable(session->lastStatus()));
    // A first start writes no factor file, and neither does choosing what it uses.
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));
}

void TestFactorTableChoice::unreadableTableChangesNothing()
{
    Answer answer;
    auto session = startSession(answer);
    const FactorTable broken = FactorTable::fromWorldMastersJson("{", "Broken table", "broken");
    session->chooseFactorTable(broken);
    QVERIFY(answer.prompts.isEmpty());
    QVERIFY2(session->lastStatus().startsWith("Broken table cannot be used: the table is not "
                                              "readable JSON"),
             qPrintable(session->lastStatus()));
    QCOMPARE(factorTexts(*session), WorldMasters);
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));
}

void TestFactorTableChoice::labelFollowsChoicesAndEdits()
{
    Answer answer;
    auto session = startSession(answer);
    QStringList labels;
    connect(session.get(), &MeetSession::factorsChanged, this,
            [&] { labels << session->factorTableLabel(); });
    const QString worldMasters = QStringLiteral("Factors: world masters 2023 by year of age");
    QCOMPARE(session->factorTableLabel(), worldMasters);

    // Typing over W35: every keystroke may change the table in force.
    session->setFactorBoxText(16, "1.");
    session->setFactorBoxText(16, "1.00");
    session->setFactorBoxText(16, "1.002");
    session->setFactorBoxText(16, "1.0024");
    QCOMPARE(labels,
             QStringList({"Factors: edited", "Factors: edited", "Factors: edited", worldMasters}));
    session->setFactorBoxText(16, "1.82");
    QCOMPARE(session->factorTableLabel(), QStringLiteral("Factors: edited"));

    session->chooseFactorTable(FactorTable::issued());
    // One signal for the whole table, not one a box.
    QCOMPARE(labels.size(), 6);
    QCOMPARE(labels.last(), QStringLiteral("Factors: issued"));

    // The file keeps its plain format and the next start works the label out again.
    session->setFactorBoxText(0, "1.01");
    auto next = startSession(answer);
    QCOMPARE(next->factorTableLabel(), QStringLiteral("Factors: edited"));
    next->setFactorBoxText(0, "1");
    auto third = startSession(answer);
    QCOMPARE(third->factorTableLabel(), QStringLiteral("Factors: issued"));
}

void TestFactorTableChoice::makeAfterTheChoice_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("gMetric");
    QTest::addColumn<QString>("gFeet");
    // M50 clears 381 cm: 381 x 1.2272 = 467.56 as issued, 381 x 1.207 = 459.867 in 2023,
    // feet and inches from the product to the quarter inch.
    QTest::newRow("issued") << 0 << "468"
                            << " 15-4";
    QTest::newRow("2023") << 1 << "460"
                          << " 15-1";
}

void TestFactorTableChoice::makeAfterTheChoice()
{
    QFETCH(int, table);
    QFETCH(QString, gMetric);
    QFETCH(QString, gFeet);
    Answer answer;
    auto session = startSession(answer);
    // Chosen away from and back to, so that every row makes a real choice.
    session->chooseFactorTable(FactorTable::tables().at(1 - table));
    addVaulter(*session, "Ann Lee", "M50", "12-6");
    const QString before = session->sheet().item(MeetSheet::GradedCentimetresColumn, 0);
    QVERIFY(before != gMetric);

    session->chooseFactorTable(FactorTable::tables().at(table));
    // Every row is graded with the table at once, and the official is told so: one
    // list never mixes two tables.
    QVERIFY2(session->lastStatus().endsWith(QStringLiteral("Regraded 1 vaulter with the %1 "
                                                           "factors.")
                                                .arg(FactorTable::tables().at(table).name())),
             qPrintable(session->lastStatus()));
    QCOMPARE(session->sheet().item(MeetSheet::GradedCentimetresColumn, 0), gMetric);
    QCOMPARE(session->sheet().item(MeetSheet::GradedHeightColumn, 0), gFeet);

    // The make grades the same.
    session->RecordMake(0);
    QCOMPARE(session->sheet().item(MeetSheet::GradedCentimetresColumn, 0), gMetric);
    QCOMPARE(session->sheet().item(MeetSheet::GradedHeightColumn, 0), gFeet);
}

// What writing the factor file came to stands in the one status line of the
// choice, after what the choice did.
void TestFactorTableChoice::saveOutcomeIsToldWithTheChoice_data()
{
    QTest::addColumn<bool>("fileIsAFolder"); // else a file read only in part
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("written");

    QTest::newRow("earlier file kept")
        << false << "Earlier factor file kept as gradeFactors (1).txt" << true;
    QTest::newRow("file cannot be written") << true << "Not saved: " << false;
}

void TestFactorTableChoice::saveOutcomeIsToldWithTheChoice()
{
    QFETCH(bool, fileIsAFolder);
    QFETCH(QString, told);
    QFETCH(bool, written);
    const QString path = DataLocation::gradeFactorsPath();
    if (fileIsAFolder)
        QVERIFY(QDir().mkpath(path));
    else
        writeFile(path, " 1 \r\n 1.0168 \r\nnot a number\r\n");
    Answer answer;
    auto session = startSession(answer);

    session->chooseFactorTable(FactorTable::issued());

    const QString status = session->lastStatus();
    const QString done = FactorTable::issued().title() + " in force: ";
    QVERIFY2(status.startsWith(done) && status.contains(" factors changed."), qPrintable(status));
    QVERIFY2(status.mid(done.size()).contains(told), qPrintable(status));
    QCOMPARE(readFile(path) == factorFile(Issued), written);
}

QTEST_GUILESS_MAIN(TestFactorTableChoice)
#include "tst_factortablechoice.moc"
