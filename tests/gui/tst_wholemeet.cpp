// SPDX-License-Identifier: GPL-3.0-or-later
// One meet as an official runs it, through the real window: five vaulters typed in,
// attempts clicked, a height edited, a removal refused and one confirmed, the
// ranking sorted, saved, emptied, opened again and printed. After every click that
// changes the rows, today's meet file holds exactly what the sheet shows. The stages run in
// order on one window; every expected text below is worked out from the grading
// rules by hand (the working is in the comments), not taken from the program.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/ResultPrinting.h"
#include "ui/SheetColumnView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Rows = QList<QStringList>;

namespace {

const QDate MeetDay(2010, 12, 5);

using SheetRows::Fields;

// The five vaulters as added. Metric heights: 12-6 is 12 x 30.48 + 6 / 12 x 30.48
// = 381; 9-6 = 289.56; 11-0 = 335.28; 8-6 = 259.08; 10-0 = 304.8.
// Graded with the issued factors, each rounded half-even to whole cm, and the
// product itself written as feet and inches to the quarter inch:
//   Ann M37: M35 group, d = 2, 1.0168 + (1.0773 - 1.0168) x 2/5 = 1.041;
//            381 x 1.041 = 396.621 -> 397; 156.15 in -> 13-0.25
//   Cy W72:  W70 group, falling to W75's 1.0333, d = 2: 1.48456;
//            289.56 x 1.48456 = 429.869 -> 430; 169.24 in -> 14-1.25
//   Bo B10:  B10 group, d = 0: 1.5; 335.28 x 1.5 = 502.92 -> 503; 198 in -> 16-6
//   Dot G12: G10 group, d = 2: 1.5 - 0.3 x 2/5 = 1.38; 259.08 x 1.38 = 357.53 -> 358;
//            140.76 in -> 11-8.75
//   Max M45: M40 group, then M45 group decides, d = 0: 1.1481;
//            304.8 x 1.1481 = 349.94 -> 350; 137.77 in -> 11-5.75
const QStringList Ann = {"Ann Lee", "M37", "12-6", "381", " 13-0.25", "397", "12-6"};
const QStringList Cy = {"Cy Dee", "W72", "9-6", "289.56", " 14-1.25", "430", "9-6"};
const QStringList Bo = {"Bo Kid", "B10", "11-0", "335.28", " 16-6", "503", "11-0"};
const QStringList Dot = {"Dot Gee", "G12", "8-6", "259.08", " 11-8.75", "358", "8-6"};
const QStringList Max = {"Max Old", "M45", "10-0", "304.8", " 11-5.75", "350", "10-0"};

QStringList withRecord(QStringList row, const QString &record)
{
    row[6] = record;
    return row;
}

// Max after his height was edited to 11 (335.28) and a make graded it again:
// 335.28 x 1.1481 = 384.93 -> 385; 151.55 in -> 12-7.5.
QStringList maxAt11(const QString &record)
{
    return {"Max Old", "M45", "11", "335.28", " 12-7.5", "385", record};
}

QByteArray meetBytes(const Rows &rows)
{
    QByteArray bytes;
    for (const QStringList &row : rows)
        bytes += row.join(QLatin1Char('>')).toLatin1() + "\r\n";
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QString todaysPath()
{
    return DataLocation::datedMeetPath(MeetDay);
}

} // namespace

class TestWholeMeet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addFiveVaulters();
    void recordMakesMissesAndUndos();
    void editAHeightThenJumpOn();
    void removeOneVaulterWithNoAndOneWithYes();
    void sortByGradedHeight();
    void saveAsThroughTheDialog();
    void newMeetEmptiesTheSheet();
    void openTheSavedMeetAndJumpOn();
    void printTheResults();

private:
    void typeOver(const char *name, const QString &text);
    void click(MeetSheet::Column column, int row);
    void clickButton(const char *name);
    void verifySheet(const Rows &rows, const QStringList &numbers, bool sized = true);
    MeetSheet &sheet() { return m_window->session().sheet(); }

    QTemporaryDir m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QList<bool> m_confirmAnswers;
    QStringList m_prompts;
    QStringList m_titles;
    QString m_dialogAnswer;
    QStringList m_dialogFolders;
    QString m_savedPath;
};

void TestWholeMeet::initTestCase()
{
    QVERIFY(m_home.isValid());
    useAsHome(m_home.path());
    QVERIFY(keepIssuedFactorsInDataDirectory());
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    m_window->setConfirmHook([this](const QString &prompt, const QString &title) {
        m_prompts << prompt;
        m_titles << title;
        return m_confirmAnswers.isEmpty() ? false : m_confirmAnswers.takeFirst();
    });
    auto dialog = [this](QWidget *, const QString &folder) {
        m_dialogFolders << folder;
        return m_dialogAnswer;
    };
    m_window->setOpenDialogHook(dialog);
    m_window->setSaveDialogHook(dialog);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Start-up leaves the marker columns at their design height.
    verifySheet({}, {}, false);
}

void TestWholeMeet::typeOver(const char *name, const QString &text)
{
    auto *box = m_window->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
}

void TestWholeMeet::click(MeetSheet::Column column, int row)
{
    SheetColumnView *view = m_window->columnView(column);
    QVERIFY(view);
    QVERIFY2(row < sheet().count(column), qPrintable(MeetSheet::columnName(column)));
    // Through the scrolling area, as a user reaches the row.
    m_window->sheetArea()->ensureWidgetVisible(view, 0, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

void TestWholeMeet::clickButton(const char *name)
{
    auto *button = m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// All twelve columns: the seven fields, the numbers, and a marker in every row.
void TestWholeMeet::verifySheet(const Rows &rows, const QStringList &numbers, bool sized)
{
    const int n = int(rows.size());
    QCOMPARE(sheet().vaulterCount(), n);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        const auto column = MeetSheet::Column(c);
        QVERIFY2(sheet().count(column) == n, qPrintable(MeetSheet::columnName(column)));
        if (sized)
            QCOMPARE(sheet().columnHeight(column), n * 200 + 200);
        if (MeetSheet::isMarkerColumn(column))
            QCOMPARE(sheet().items(column), QStringList(n, MeetSheet::markerText(column)));
    }
    QCOMPARE(sheet().items(MeetSheet::NumberColumn), numbers);
    for (int row = 0; row < n; ++row) {
        QStringList fields;
        for (MeetSheet::Column column : Fields)
            fields << sheet().item(column, row);
        QCOMPARE(fields, rows.at(row));
    }
}

void TestWholeMeet::addFiveVaulters()
{
    const Rows vaulters = {Ann, Cy, Bo, Dot, Max};
    for (const QStringList &v : vaulters) {
        typeOver("txtName", v[0]);
        typeOver("txtAge", v[1]);
        typeOver("txtHeight", v[2]);
        // The preview the row takes its metric and graded texts from.
        QCOMPARE(m_window->findChild<QLineEdit *>("txtMeters")->text(), v[3]);
        clickButton("cmdAdd");
    }
    verifySheet(vaulters, {" 1", " 2", " 3", " 4", " 5"});
    QCOMPARE(readFile(todaysPath()), meetBytes(vaulters));
}

void TestWholeMeet::recordMakesMissesAndUndos()
{
    click(MeetSheet::MissColumn, 0);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6X"));
    QCOMPARE(readFile(todaysPath()), meetBytes({withRecord(Ann, "12-6X"), Cy, Bo, Dot, Max}));

    // A make grades, records its "O" and then saves, so the file has the "O" too.
    click(MeetSheet::MakeColumn, 0);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6XO"));
    QCOMPARE(readFile(todaysPath()), meetBytes({withRecord(Ann, "12-6XO"), Cy, Bo, Dot, Max}));

    click(MeetSheet::MakeColumn, 1);
    QCOMPARE(readFile(todaysPath()),
             meetBytes({withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), Bo, Dot, Max}));

    // Two misses, then one taken back; each is on disk at once.
    click(MeetSheet::MissColumn, 2);
    click(MeetSheet::MissColumn, 2);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 2), QStringLiteral("11-0XX"));
    QCOMPARE(readFile(todaysPath()), meetBytes({withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"),
                                                withRecord(Bo, "11-0XX"), Dot, Max}));
    click(MeetSheet::UndoColumn, 2);

    const Rows rows = {withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), withRecord(Bo, "11-0X"),
                       Dot, Max};
    verifySheet(rows, {" 1", " 2", " 3", " 4", " 5"});
    QCOMPARE(readFile(todaysPath()), meetBytes(rows));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

void TestWholeMeet::editAHeightThenJumpOn()
{
    const Rows before = {withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), withRecord(Bo, "11-0X"),
                         Dot, Max};
    click(MeetSheet::NameColumn, 4);
    auto *editor = m_window->findChild<QLineEdit *>("txtChangeHeight");
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("10-0"));
    QVERIFY(editor->hasFocus());

    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_1);
    // Nothing changes while the height is typed: not the row, not the file.
    QCOMPARE(sheet().item(MeetSheet::HeightColumn, 4), QStringLiteral("10-0"));
    QCOMPARE(sheet().item(MeetSheet::CentimetresColumn, 4), QStringLiteral("304.8"));
    QCOMPARE(readFile(todaysPath()), meetBytes(before));
    QTest::keyClick(editor, Qt::Key_1);
    QTest::keyClick(editor, Qt::Key_Return);
    // Max has cleared nothing yet, so the confirmed height grades him at once:
    // 335.28 x 1.1481 = 384.94 -> 385.
    QCOMPARE(sheet().items(MeetSheet::HeightColumn).at(4), QStringLiteral("11"));
    QCOMPARE(sheet().item(MeetSheet::CentimetresColumn, 4), QStringLiteral("335.28"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 4), QStringLiteral("385"));
    QCOMPARE(readFile(todaysPath()),
             meetBytes({before[0], before[1], before[2], before[3], maxAt11("10-0")}));

    // The make is made at 11-0, not at the opening 10-0: it opens a group at the
    // new height, 335.28 rounded to 335. The miss after it opens the next one.
    click(MeetSheet::MakeColumn, 4);
    QCOMPARE(readFile(todaysPath()),
             meetBytes({withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), withRecord(Bo, "11-0X"),
                        Dot, maxAt11("10-0 (335) O")}));
    click(MeetSheet::MissColumn, 4);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 4), QStringLiteral("10-0 (335) O (335) X"));

    click(MeetSheet::MakeColumn, 3);
    const Rows after = {withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), withRecord(Bo, "11-0X"),
                        withRecord(Dot, "8-6O"), maxAt11("10-0 (335) O (335) X")};
    verifySheet(after, {" 1", " 2", " 3", " 4", " 5"});
    QCOMPARE(readFile(todaysPath()), meetBytes(after));
}

void TestWholeMeet::removeOneVaulterWithNoAndOneWithYes()
{
    const QByteArray before = readFile(todaysPath());
    const Rows five = {withRecord(Ann, "12-6XO"), withRecord(Cy, "9-6O"), withRecord(Bo, "11-0X"),
                       withRecord(Dot, "8-6O"), maxAt11("10-0 (335) O (335) X")};

    m_confirmAnswers = {false};
    click(MeetSheet::DeleteColumn, 2);
    QCOMPARE(m_prompts, QStringList{"Are you sure you want to delete Bo Kid?"});
    verifySheet(five, {" 1", " 2", " 3", " 4", " 5"});
    QCOMPARE(sheet().currentRow(), 2);
    QCOMPARE(readFile(todaysPath()), before);

    m_confirmAnswers = {true};
    click(MeetSheet::DeleteColumn, 1);
    QCOMPARE(m_prompts.last(), QStringLiteral("Are you sure you want to delete Cy Dee?"));
    QCOMPARE(m_titles, QStringList(2, QStringLiteral("Remove vaulter?")));
    // The numbers are written afresh in plain digits.
    verifySheet({five[0], five[2], five[3], five[4]}, {"1", "2", "3", "4"});
    QCOMPARE(readFile(todaysPath()), meetBytes({five[0], five[2], five[3], five[4]}));
}

void TestWholeMeet::sortByGradedHeight()
{
    // Graded 397, 503, 358, 385. Exchange sort, highest first: i = 0 swaps in Bo
    // (503); i = 1 keeps Ann (397); i = 2 swaps Max (385) over Dot (358).
    clickButton("cmdGFeet");
    const Rows sorted = {withRecord(Bo, "11-0X"), withRecord(Ann, "12-6XO"),
                         maxAt11("10-0 (335) O (335) X"), withRecord(Dot, "8-6O")};
    verifySheet(sorted, {"1", "2", "3", "4"});
    // The file keeps the jump order, the order of adding ...
    const Rows added = {sorted[1], sorted[0], sorted[3], sorted[2]};
    QCOMPARE(readFile(todaysPath()), meetBytes(added));
    // ... until the official makes the ranking the jump order for the next round.
    auto *keep = m_window->findChild<QAction *>(QStringLiteral("actionKeepJumpOrder"));
    QVERIFY(keep);
    keep->trigger();
    verifySheet(sorted, {"1", "2", "3", "4"});
    QCOMPARE(readFile(todaysPath()), meetBytes(sorted));
    // Sorting again changes nothing.
    clickButton("cmdGFeet");
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Bo Kid"));
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 3), QStringLiteral("Dot Gee"));
}

void TestWholeMeet::saveAsThroughTheDialog()
{
    const QByteArray dated = readFile(todaysPath());
    // A name without an extension is used exactly as chosen.
    m_savedPath = QDir(m_home.path()).filePath(QStringLiteral("club final"));
    m_dialogAnswer = m_savedPath;
    m_dialogFolders.clear();
    clickButton("CmdSave");
    QCOMPARE(m_dialogFolders, QStringList{DataLocation::dataDirectory()});
    QCOMPARE(readFile(m_savedPath),
             QByteArray("Bo Kid>B10>11-0>335.28> 16-6>503>11-0X\r\n"
                        "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                        "Max Old>M45>11>335.28> 12-7.5>385>10-0 (335) O (335) X\r\n"
                        "Dot Gee>G12>8-6>259.08> 11-8.75>358>8-6O\r\n"));
    QVERIFY(!QFile::exists(m_savedPath + QStringLiteral(".meet")));
    QCOMPARE(readFile(todaysPath()), dated);
    QVERIFY(m_window->statusBar()->currentMessage().contains(QStringLiteral("club final")));
}

void TestWholeMeet::newMeetEmptiesTheSheet()
{
    const QByteArray dated = readFile(todaysPath());
    const QByteArray saved = readFile(m_savedPath);
    // New Meet asks first, naming the file that keeps the vaulters.
    m_prompts.clear();
    m_confirmAnswers = {true};
    clickButton("cmdNew");
    QCOMPARE(m_prompts, QStringList{"Start a new meet? The 4 vaulters stay in " +
                                    QFileInfo(m_savedPath).fileName() + "."});
    verifySheet({}, {});
    // New Meet writes nothing by itself.
    QCOMPARE(readFile(todaysPath()), dated);
    QCOMPARE(readFile(m_savedPath), saved);
}

void TestWholeMeet::openTheSavedMeetAndJumpOn()
{
    const QByteArray saved = readFile(m_savedPath);
    m_dialogAnswer = m_savedPath;
    m_dialogFolders.clear();
    clickButton("file");
    QCOMPARE(m_dialogFolders, QStringList{DataLocation::dataDirectory()});
    const Rows loaded = {withRecord(Bo, "11-0X"), withRecord(Ann, "12-6XO"),
                         maxAt11("10-0 (335) O (335) X"), withRecord(Dot, "8-6O")};
    verifySheet(loaded, {" 1", " 2", " 3", " 4"});

    // Opening writes nothing; today's file still holds the meet as it was.
    const QByteArray dated = readFile(todaysPath());
    QCOMPARE(dated, meetBytes(loaded));

    // A miss after a make opens a group at 259.08 -> 259. The sheet now comes from
    // the opened file, not from today's, so today's meet is kept under a numbered
    // name before the automatic save replaces it; the file opened stays as it was.
    click(MeetSheet::MissColumn, 3);
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Earlier meet kept as 2010-12-05 (1).meet"));
    QCOMPARE(readFile(DataLocation::dataDirectory() + QStringLiteral("/2010-12-05 (1).meet")),
             dated);
    // A make on Ann at the bar she cleared is asked about; on Yes it opens a new
    // group for her: the record ended in "O".
    m_confirmAnswers << true;
    click(MeetSheet::MakeColumn, 1);
    QCOMPARE(m_prompts.constLast(),
             QStringLiteral("Ann Lee already cleared 12-6. Record another make at 12-6?"));
    const Rows after = {loaded[0], withRecord(Ann, "12-6XO (381) O"), loaded[2],
                        withRecord(Dot, "8-6O (259) X")};
    verifySheet(after, {" 1", " 2", " 3", " 4"});
    QCOMPARE(readFile(todaysPath()), meetBytes(after));
    QCOMPARE(readFile(m_savedPath), saved);
    // One earlier meet, kept once.
    QCOMPARE(QDir(DataLocation::dataDirectory()).entryList({"*.meet"}),
             QStringList({"2010-12-05 (1).meet", "2010-12-05.meet"}));
}

void TestWholeMeet::printTheResults()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the test would print on paper");
    const QString pdf = resultsPdfPath(MeetDay);
    QCOMPARE(QFileInfo(pdf).absolutePath(), DataLocation::dataDirectory());
    const QByteArray dated = readFile(todaysPath());

    // The sheet's own printout is File > Print Sheet; the Print button prints the
    // results table.
    m_window->findChild<QAction *>(QStringLiteral("actionPrintSheet"))->trigger();
    QVERIFY2(readFile(pdf).startsWith("%PDF-"),
             qPrintable(m_window->statusBar()->currentMessage()));
    QVERIFY(m_window->statusBar()->currentMessage().contains(QDir::toNativeSeparators(pdf)));
    QCOMPARE(readFile(todaysPath()), dated);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed; the PDF was written but its text is not checked");
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // Title, then the rows in the sheet's order, numbered from 0, each group of a
    // record shown as its bar (381 cm is 12-6, 335 is 11-0, 259 is 8-6).
    const QStringList inOrder = {"2010-12-05.meet", "0 . Bo Kid",  "11-0X",
                                 "16-6",            "1 . Ann Lee", "12-6XO (12-6) O",
                                 "13-0.25",         "2 . Max Old", "10-0 (11-0) O (11-0) X",
                                 "12-7.5",          "3 . Dot Gee", "8-6O (8-6) X",
                                 "11-8.75"};
    qsizetype at = 0;
    for (const QString &piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(found >= 0,
                 qPrintable(piece + QStringLiteral(" missing or out of order in:\n") + text));
        at = found + piece.size();
    }
}

QTEST_MAIN(TestWholeMeet)
#include "tst_wholemeet.moc"
