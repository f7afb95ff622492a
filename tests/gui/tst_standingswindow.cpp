// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StandingsWindow.h"

#include "files/DataLocation.h"
#include "results/Standings.h"
#include "support/BoundaryGrades.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"
#include "ui/StandingsModel.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The window's clock always returns this day, so the dated meet path built from it is the file the
// window opens at start and saves to after each change.
const QDate MeetDay(2010, 12, 5);

// Cy leads on 430 graded centimetres, Ann follows on 397, Bob has cleared nothing.
const QByteArray TodaysMeet = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"
                              "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                              "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";
// One vaulter, in the same '>'-separated fields and CRLF line ends as the meet above; the "open"
// command loads it, so Di Eve, who cleared 8-0, stands alone in first place on sheet row 0.
const QByteArray OtherMeet = "Di Eve>G12>8-0>243.84> 8-0>243.84>8-0O\r\n";

// Each standing as "place name @sheet row".
QStringList summary(const QList<StandingRow> &rows)
{
    // Joining place, name and sheet row lets one QCOMPARE check order, places and the row each
    // standing points back to; for example, Cy leading from the first sheet row gives "1 Cy Dee
    // @0".
    QStringList lines;
    for (const StandingRow &row : rows)
        lines.append(QStringLiteral("%1 %2 @%3").arg(row.placeText(), row.name).arg(row.sheetRow));
    return lines;
}

// What the table shows, row by row, as the same summary's first two parts.
QStringList shownPlacesAndNames(const QTableView *table)
{
    // Reads through the table's own model rather than the StandingsModel pointer, so a table wired
    // to another model would show up as a mismatch.
    QStringList lines;
    const QAbstractItemModel *model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        lines.append(model->index(r, StandingsModel::Place).data().toString() + QLatin1Char(' ') +
                     model->index(r, StandingsModel::Name).data().toString());
    }
    return lines;
}

// Cuts each line at its last " @", so "2 Ann Lee @1" becomes "2 Ann Lee", the form
// shownPlacesAndNames produces.
QStringList withoutSheetRows(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out.append(line.left(line.lastIndexOf(QLatin1String(" @"))));
    return out;
}

// Unlike a plain keyClicks, selecting all first makes the typed text replace the box's contents;
// an empty text would type nothing and leave the old text selected, so callers pass text.
void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Clicks the column view itself at the centre of the row's rectangle, without scrolling, so it
// lands on that view even where another widget lies over the cell.
void clickRow(VaultrixWindow &window, MeetSheet::Column column, int row)
{
    SheetColumnView *view = window.columnView(column);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

// A missing button fails the test, but QVERIFY2 returns from this helper only, so the caller
// carries on and later checks may fail too.
void clickButton(QWidget &parent, const char *name)
{
    auto *button = parent.findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each slot opens a fresh window on the three-vaulter meet from init and drives it by clicks and
// keys, checking the standings model, its table and the standings window's keys, text size and
// export.
class TestStandingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from a new home holding the issued
    // factors and the unchanged three-vaulter meet.
    void init();
    // The window is a local of each test function and is gone by now, so the home can be deleted
    // safely after it.
    void cleanup();

    void followsEveryCommand_data();
    void followsEveryCommand();
    void followsTheFactorsInForce();
    void showsEveryColumn();
    void hiddenWindowCatchesUpWhenShown();
    void marksUnreadTexts();
    void textSizeKeys_data();
    void textSizeKeys();
    void isAWindowOfItsOwn();
    void exportButtonRunsExportResults();
    void keyboardReachesEverything_data();
    void keyboardReachesEverything();
    void divisionPlacesFollowTheClicks();
    void handWorkedGradesThroughTheWindow();

private:
    // Builds a window whose dialogs are all answered from the fixture's fields, so no test blocks
    // on a real dialog.
    std::unique_ptr<VaultrixWindow> openWindow();

    // Owns the temporary home directory; init replaces it and cleanup deletes it, so no file
    // survives from one test function to the next.
    std::unique_ptr<TemporaryHome> m_home;
    // The path every open, save and export dialog returns; empty means the dialog was cancelled.
    QString m_dialogAnswer;
    // The starting path each export dialog was shown with, one entry per time the dialog was asked
    // for.
    QStringList m_exportStarts;
};

void TestStandingsWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // A fresh home may lack the data directory, and the meet file cannot be written until it
    // exists.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TodaysMeet));
    // Both fields outlive a test function, so clearing them keeps one test's dialog answer or
    // export count from leaking into the next.
    m_dialogAnswer.clear();
    m_exportStarts.clear();
}

void TestStandingsWindow::cleanup()
{
    m_home.reset();
}

std::unique_ptr<VaultrixWindow> TestStandingsWindow::openWindow()
{
    // Fixing the clock to MeetDay makes the window open the meet written in init.
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // One lambda serves both open and save, so a test sets m_dialogAnswer once and whichever
    // dialog comes next returns it.
    auto dialog = [this](QWidget *, const QString &) { return m_dialogAnswer; };
    window->setOpenDialogHook(dialog);
    window->setSaveDialogHook(dialog);
    // Every confirmation answers yes, so commands such as New Meet go ahead without stopping.
    window->setConfirmHook([](const QString &, const QString &) { return true; });
    // Records the start path before answering, letting a test count how many times the export
    // dialog was asked for.
    window->setExportDialogHook(
        [this](QWidget *, const QString &start, const QString &, QString *) {
            m_exportStarts.append(start);
            return m_dialogAnswer;
        });
    // Shown but not waited for; callers that need an active or exposed window wait themselves.
    window->show();
    return window;
}

// Each row names one command and the standings it must leave, in summary form; starting from Cy
// 430, Ann 397 and Bob with no clearance.
void TestStandingsWindow::followsEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("make: Bob clears 12-6 and is third")
        << "make" << QStringList{"1 Cy Dee @0", "2 Ann Lee @1", "3 Bob Hart @2"};
    // Ann's record goes from 12-6XO to 12-6XOX: her best clearance stays 12-6, so she keeps second
    // and only the miss count on the attempts grows.
    QTest::newRow("miss after Ann's last clearance counts for nothing")
        << "miss" << QStringList{"1 Cy Dee @0", "2 Ann Lee @1", "NH Bob Hart @2"};
    QTest::newRow("undo of Cy's clearance leaves Ann in front")
        << "undo" << QStringList{"1 Ann Lee @1", "NH Cy Dee @0", "NH Bob Hart @2"};
    // Bob's bar becomes 14 feet and his make at it grades 427, between Cy's 430 and Ann's 397.
    QTest::newRow("height edit to 14 feet, then Bob's make grades 427")
        << "height" << QStringList{"1 Cy Dee @0", "2 Bob Hart @2", "3 Ann Lee @1"};
    // Deleting sheet row 0 shifts the remaining rows up, so Ann's and Bob's sheet rows drop by
    // one.
    QTest::newRow("removal of Cy") << "remove" << QStringList{"1 Ann Lee @0", "NH Bob Hart @1"};
    // Sorting by name puts Ann, Bob, Cy in rows 0, 1, 2, while places stay as before because only
    // the sheet order changed.
    QTest::newRow("sort by name moves the sheet rows")
        << "sort" << QStringList{"1 Cy Dee @2", "2 Ann Lee @0", "NH Bob Hart @1"};
    QTest::newRow("add") << "add"
                         << QStringList{"1 Cy Dee @0", "2 Ann Lee @1", "NH Bob Hart @2",
                                        "NH Di Eve @3"};
    QTest::newRow("new meet") << "new" << QStringList{};
    QTest::newRow("open meet") << "open" << QStringList{"1 Di Eve @0"};
}

// The table shows the standings of the sheet as it is after each command, computed
// once per command however many items the command changed.
void TestStandingsWindow::followsEveryCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, expected);

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    StandingsWindow *standings = window->showStandings();
    QVERIFY(QTest::qWaitForWindowExposed(standings));
    StandingsModel *model = standings->model();
    // The model is worked out after the window shows, not at once, so the test waits for it to
    // stop being stale before reading the baseline.
    QTRY_VERIFY(!model->isStale());
    QCOMPARE(summary(model->standings()),
             (QStringList{"1 Cy Dee @0", "2 Ann Lee @1", "NH Bob Hart @2"}));

    // The spies start after the baseline is read, so they count only the signals caused by the one
    // command below.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    if (command == QLatin1String("make")) {
        // Row 2 is Bob, who has 12-6 set and no attempt yet.
        clickRow(*window, MeetSheet::MakeColumn, 2);
    } else if (command == QLatin1String("miss")) {
        clickRow(*window, MeetSheet::MissColumn, 1);
    } else if (command == QLatin1String("undo")) {
        // Row 0 is Cy; undoing her last mark drops the clearance from 9-6XXO.
        clickRow(*window, MeetSheet::UndoColumn, 0);
    } else if (command == QLatin1String("height")) {
        // Clicking the height cell opens the height editor on Bob's row; Return commits the new
        // bar, and the make after it is at 14 feet.
        clickRow(*window, MeetSheet::HeightColumn, 2);
        auto *editor = window->findChild<QLineEdit *>(QStringLiteral("txtChangeHeight"));
        typeOver(editor, QStringLiteral("14"));
        QTest::keyClick(editor, Qt::Key_Return);
        clickRow(*window, MeetSheet::MakeColumn, 2);
    } else if (command == QLatin1String("remove")) {
        clickRow(*window, MeetSheet::DeleteColumn, 0);
    } else if (command == QLatin1String("sort")) {
        clickButton(*window, "cmdName");
    } else if (command == QLatin1String("add")) {
        typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtName")), "Di Eve");
        typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtAge")), "G12");
        typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtHeight")), "8-0");
        clickButton(*window, "cmdAdd");
    } else if (command == QLatin1String("new")) {
        clickButton(*window, "cmdNew");
    } else if (command == QLatin1String("open")) {
        // The second meet file is written into the data directory, and the dialog answer is set
        // before the Open Meet button is clicked so its dialog returns that path.
        const QString other = DataLocation::dataDirectory() + QStringLiteral("/other.meet");
        QVERIFY(writeBytes(other, OtherMeet));
        m_dialogAnswer = other;
        clickButton(*window, "file");
    }

    QTRY_VERIFY(!model->isStale());
    QCOMPARE(summary(model->standings()), expected);
    // Checks the table shows the same places and names in the same order as the model's standings.
    QCOMPARE(shownPlacesAndNames(standings->table()), withoutSheetRows(expected));
    // The model holds what the standings are now, with every column.
    MeetSession &session = window->session();
    // Compares every field of every standing, not only the summarised ones, with standings worked
    // out afresh from the sheet and factors.
    QCOMPARE(model->standings(), computeStandings(session.sheet(), session.factors()));
    // One computation for the whole command: at most one change of the rows shown.
    // A make sets the graded centimetres, the graded feet and the record one after
    // the other; computed at each, the table would change three times.
    QVERIFY2(changed.size() <= 1, qPrintable(QString::number(changed.size())));
    // A make must change the shown rows exactly once, so a command that produced no signal at all
    // would fail here too.
    if (command == QLatin1String("make"))
        QCOMPARE(changed.size(), 1);
    // Adding or removing a vaulter may insert or remove rows once; two such signals would mean the
    // standings were rebuilt in steps.
    QVERIFY(inserted.size() + removed.size() <= 1);
}

// A changed factor moves the bar to lead at once.
void TestStandingsWindow::followsTheFactorsInForce()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    StandingsWindow *standings = window->showStandings();
    StandingsModel *model = standings->model();
    QTRY_VERIFY(!model->isStale());
    // Index 1 is Ann, second behind Cy; her bar to lead is read before the factor changes.
    const StandingRow before = model->standings().at(1);
    QCOMPARE(before.name, QStringLiteral("Ann Lee"));
    QVERIFY(before.toLead.has_value());
    auto *factors = standings->findChild<QLabel *>(QStringLiteral("standingsFactors"));
    QVERIFY(factors);
    // The label says which factor table is in force; on the issued table it reads "issued" until a
    // box is edited.
    QCOMPARE(factors->text(), QStringLiteral("Factors: issued"));

    // Cy (W72) leads; her factor runs from W70's towards W75's (box 24). A lower
    // W75 factor grades her lower at once (289.56 cm x 1.43124 = 414), so Ann needs
    // a lower bar to lead.
    typeOver(window->factorBox(24), QStringLiteral("0.9"));
    QTRY_VERIFY(!model->isStale());
    const StandingRow after = model->standings().at(1);
    QCOMPARE(after.name, QStringLiteral("Ann Lee"));
    // Cy's graded height follows the edited box at once: the product in the comment above, 414.4,
    // rounds to 414, down from 430.
    QCOMPARE(model->standings().at(0).graded.centimetres, std::optional<double>(414));
    QVERIFY(after.toLead.has_value());
    // With Cy on 414 instead of 430, Ann needs less height to pass her, so her to-lead centimetres
    // must fall.
    QVERIFY2(*after.toLead->centimetres < *before.toLead->centimetres,
             qPrintable(after.toLead->text));
    QCOMPARE(factors->text(), QStringLiteral("Factors: edited"));
    QCOMPARE(model->standings(),
             computeStandings(window->session().sheet(), window->session().factors()));
}

void TestStandingsWindow::showsEveryColumn()
{
    auto window = openWindow();
    StandingsModel *model = window->showStandings()->model();
    QTRY_VERIFY(!model->isStale());
    QStringList titles;
    // Reads each column title from the model's header so the order of all sixteen columns is
    // checked in one comparison.
    for (int c = 0; c < model->columnCount(); ++c)
        titles.append(model->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(
        titles.join(QLatin1Char(',')),
        QStringLiteral("Place,Name,Age,Group,Cleared,Cleared cm,Graded,Graded cm,"
                       "Attempts at cleared,Misses,Record,To lead,To lead cm,Factor,Age-graded %,"
                       "Division place"));
    // The division place stands beside the place.
    QCOMPARE(window->standingsWindow()->findChild<QTableView *>()->horizontalHeader()->visualIndex(
                 StandingsModel::DivisionPlace),
             1);
    // Ann's row, cell by cell: M37 falls in group M35; 381 cm times 1.041 is 396.6, shown as 397
    // and as 13-0.25; XO gives two attempts and one miss; she is alone in M35, so first there.
    QStringList ann;
    for (int c = 0; c < model->columnCount(); ++c)
        ann.append(model->index(1, c).data().toString());
    QCOMPARE(ann,
             (QStringList{"2", "Ann Lee", "M37", "M35", "12-6", "381", "13-0.25", "397", "2", "1",
                          "12-6XO", model->index(1, StandingsModel::ToLead).data().toString(),
                          model->index(1, StandingsModel::ToLeadCentimetres).data().toString(),
                          "1.041", "64.0", "1"}));
    // At 37 the factor is 1.041 (381 cm graded 397): 413 cm grades 429.9, which
    // rounds to 430 and does not lead; 414 cm grades 430.9, rounded 431.
    QCOMPARE(model->index(1, StandingsModel::ToLeadCentimetres).data().toString(),
             QStringLiteral("414"));
    // The leader has no bar to lead, so both to-lead cells are blank for Cy.
    QCOMPARE(model->index(0, StandingsModel::ToLead).data().toString(), QString());
    QCOMPARE(model->index(2, StandingsModel::Place).data().toString(), QStringLiteral("NH"));
    // Graded centimetres are numbers and must be right-aligned; only the right-alignment bit of
    // the role's value is tested.
    QCOMPARE(
        model->index(1, StandingsModel::GradedCentimetres).data(Qt::TextAlignmentRole).toInt() &
            Qt::AlignRight,
        int(Qt::AlignRight));
}

// Nobody looks at a hidden table: it waits, and catches up when shown again.
void TestStandingsWindow::hiddenWindowCatchesUpWhenShown()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    StandingsWindow *standings = window->showStandings();
    StandingsModel *model = standings->model();
    QTRY_VERIFY(!model->isStale());
    // Hiding the window is what lets the model stop following the sheet.
    standings->hide();

    clickRow(*window, MeetSheet::UndoColumn, 0);
    // Gives any queued recompute time to run; the model must still be stale because nobody is
    // looking.
    QTest::qWait(20);
    QVERIFY(model->isStale());
    // The stale standings still show Cy first, as before her clearance was undone.
    QCOMPARE(model->standings().at(0).name, QStringLiteral("Cy Dee"));

    // Asking to show standings again returns the same window rather than a new one, and showing it
    // triggers the catch-up.
    QCOMPARE(window->showStandings(), standings);
    QTRY_COMPARE(model->standings().at(0).name, QStringLiteral("Ann Lee"));
}

// A vaulter whose age code no group matches (Add refuses one; a file written before
// can hold one): not placed, the graded column carries the mark, every cell of the
// line the note; the other lines neither.
void TestStandingsWindow::marksUnreadTexts()
{
    // The added line has age code X9 and blank graded fields; Add would refuse it, so only a file
    // can bring it in.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay),
                       TodaysMeet + "Di Eve>X9>8-0>243.84>>>8-0O\r\n"));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    StandingsModel *model = window->showStandings()->model();
    QTRY_VERIFY(!model->isStale());
    QCOMPARE(model->rowCount(), 4);
    // An ungraded vaulter gets "-" as place, unlike "NH" for a graded vaulter with no clearance.
    QCOMPARE(model->index(3, StandingsModel::Place).data().toString(), QStringLiteral("-"));

    const int di = 3;
    QCOMPARE(model->index(di, StandingsModel::Name).data().toString(), QStringLiteral("Di Eve"));
    QVERIFY(model->index(di, StandingsModel::Graded).data().toString().endsWith(QLatin1Char('*')));
    // The same note appears as the tooltip on the first and the last column, standing for every
    // cell of the line.
    for (int column : {int(StandingsModel::Place), int(StandingsModel::Record)})
        QCOMPARE(model->index(di, column).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("* No age group matches X9: not graded"));
    QVERIFY(model->index(di, StandingsModel::Name).data(Qt::ForegroundRole).isValid());
    // Ann's row keeps its plain graded text with no '*', and neither a tooltip nor a colour.
    QCOMPARE(model->index(1, StandingsModel::Graded).data().toString(), QStringLiteral("13-0.25"));
    QVERIFY(!model->index(1, StandingsModel::Name).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model->index(1, StandingsModel::Name).data(Qt::ForegroundRole).isValid());
}

void TestStandingsWindow::textSizeKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // with Ctrl
    QTest::addColumn<int>("size");
    // Each row starts the window at a text size, presses Ctrl with a key and expects the size that
    // follows.
    const int normal = StandingsWindow::DefaultTextSize;
    QTest::newRow("Ctrl+Plus") << normal << int(Qt::Key_Plus) << normal + 1;
    QTest::newRow("Ctrl+Equal, the plus key without Shift")
        << normal << int(Qt::Key_Equal) << normal + 1;
    QTest::newRow("Ctrl+Minus") << normal << int(Qt::Key_Minus) << normal - 1;
    // Starts from a size other than the default, so going back is visible.
    QTest::newRow("Ctrl+0 goes back") << 30 << int(Qt::Key_0) << normal;
    // At either end of the range the key leaves the size where it is rather than stepping past the
    // limit.
    QTest::newRow("no larger than the largest")
        << int(StandingsWindow::LargestTextSize) << int(Qt::Key_Plus)
        << int(StandingsWindow::LargestTextSize);
    QTest::newRow("no smaller than the smallest")
        << int(StandingsWindow::SmallestTextSize) << int(Qt::Key_Minus)
        << int(StandingsWindow::SmallestTextSize);
}

void TestStandingsWindow::textSizeKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, size);

    auto window = openWindow();
    StandingsWindow *standings = window->showStandings();
    QVERIFY(QTest::qWaitForWindowActive(standings));
    // The start size is set directly so each row is independent of what earlier rows left behind.
    standings->setTextSize(start);
    // The key goes to the table, the widget an official would be looking at.
    QTest::keyClick(standings->table(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(standings->textSize(), size);
    // The window's size value and the table's actual font must agree.
    QCOMPARE(standings->table()->font().pointSize(), size);
    // Rows grow and shrink with their text.
    QVERIFY(standings->table()->verticalHeader()->defaultSectionSize() >=
            QFontMetrics(standings->table()->font()).height());
}

void TestStandingsWindow::isAWindowOfItsOwn()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    StandingsWindow *standings = window->showStandings();
    QVERIFY(standings->isWindow());
    QVERIFY(standings->isVisible());
    // Asked for again, the same window comes forward.
    QCOMPARE(window->showStandings(), standings);
    // The standings window is a child of the main window, yet a window of its own; only one such
    // child exists after two requests.
    QCOMPARE(window->findChildren<StandingsWindow *>().size(), 1);

    // Closing the main window must take the standings window with it.
    window->close();
    QVERIFY(!standings->isVisible());
}

void TestStandingsWindow::keyboardReachesEverything_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // "closed" means only the standings window closes; "quit" means the main window goes as well.
    QTest::addColumn<QString>("outcome"); // "left the table", "closed", "quit"
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "left the table";
    // Shift+Tab arrives as Key_Backtab with Shift held, which is how the platform delivers it.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                               << "left the table";
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "left the table";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "closed";
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << "closed";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "quit";
}

// The table keeps the arrow keys; Tab, Escape, Ctrl+W and Ctrl+Q do what they do in
// every other window.
void TestStandingsWindow::keyboardReachesEverything()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    auto window = openWindow();
    StandingsWindow *standings = window->showStandings();
    QVERIFY(QTest::qWaitForWindowActive(standings));
    QTableView *table = standings->table();
    // Screen readers announce the table by this name.
    QCOMPARE(table->accessibleName(), QStringLiteral("Standings"));
    table->setFocus(Qt::OtherFocusReason);
    // An arrow key moves within the table and must not move focus away.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), table);

    QTest::keyClick(table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (outcome == QLatin1String("left the table")) {
        QVERIFY(standings->isVisible());
        // After leaving the table, focus lands on one of the window's push buttons.
        QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
        // And Tab comes back round to it.
        for (int i = 0; i < 4 && QApplication::focusWidget() != table; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
    } else {
        // Waits until the standings window is hidden, since closing may finish after the key event
        // returns.
        QTRY_VERIFY(!standings->isVisible());
        // The main window stays visible only when the key closed just the standings window; Ctrl+Q
        // takes both down.
        QCOMPARE(window->isVisible(), outcome == QLatin1String("closed"));
    }
}

void TestStandingsWindow::exportButtonRunsExportResults()
{
    auto window = openWindow();
    StandingsWindow *standings = window->showStandings();
    QVERIFY(QTest::qWaitForWindowExposed(standings));
    // The file goes into the temporary home, so it is removed with it after the test.
    m_dialogAnswer = m_home->filePath(QStringLiteral("announcer.csv"));
    QTest::mouseClick(standings->exportButton(), Qt::LeftButton);

    // The export dialog must be asked for exactly once per click.
    QCOMPARE(m_exportStarts.size(), 1);
    // The file starts with the UTF-8 byte order mark, then the column titles.
    QVERIFY(readBytes(m_dialogAnswer).startsWith("\xEF\xBB\xBFPlace,Name,"));
    // Lines end in CRLF, and Cy comes first with her age code as the third field.
    QVERIFY(readBytes(m_dialogAnswer).contains("\r\n1,Cy Dee,W72,"));
    // The status bar names the written file with the platform's own separators.
    QVERIFY2(
        window->statusBar()->currentMessage().contains(QDir::toNativeSeparators(m_dialogAnswer)),
        qPrintable(window->statusBar()->currentMessage()));
}

// Ann (M37) and a new M39 vaulter in one division: clicked as an official clicks,
// a miss and an undo included, the division place follows the bar, not the grade.
void TestStandingsWindow::divisionPlacesFollowTheClicks()
{
    auto window = openWindow();
    StandingsModel *model = window->showStandings()->model();
    // Eve is added at the end of the sheet, row 3, after the three vaulters from the meet file.
    typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtName")), QStringLiteral("Eve Fox"));
    typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtAge")), QStringLiteral("M39"));
    typeOver(window->findChild<QLineEdit *>(QStringLiteral("txtHeight")), QStringLiteral("12-6"));
    clickButton(*window, "cmdAdd");
    // Returns a vaulter's group and division place as "M35 1", or an empty string when no row has
    // that name.
    auto divisionOf = [model](const QString &name) {
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, StandingsModel::Name).data().toString() == name)
                return model->index(r, StandingsModel::Group).data().toString() + QLatin1Char(' ') +
                       model->index(r, StandingsModel::DivisionPlace).data().toString();
        }
        return QString();
    };
    QTRY_VERIFY(!model->isStale());
    // Added but not yet cleared, Eve is in Ann's group with no height.
    QCOMPARE(divisionOf(QStringLiteral("Eve Fox")), QStringLiteral("M35 NH"));

    // A miss by mistake on Eve, undone, then her make at 12-6 on the first try:
    // fewer misses than Ann at the same bar, so first in M35.
    clickRow(*window, MeetSheet::MissColumn, 3);
    clickRow(*window, MeetSheet::UndoColumn, 3);
    clickRow(*window, MeetSheet::MakeColumn, 3);
    QTRY_COMPARE(divisionOf(QStringLiteral("Eve Fox")), QStringLiteral("M35 1"));
    QCOMPARE(divisionOf(QStringLiteral("Ann Lee")), QStringLiteral("M35 2"));
    // Cy is alone in W70, so first there; Bob is alone in M30 without a clearance.
    QCOMPARE(divisionOf(QStringLiteral("Cy Dee")), QStringLiteral("W70 1"));
    QCOMPARE(divisionOf(QStringLiteral("Bob Hart")), QStringLiteral("M30 NH"));
    // Cy still leads overall on her grade; Eve's place there is her grade's.
    QCOMPARE(model->index(0, StandingsModel::Name).data().toString(), QStringLiteral("Cy Dee"));
}

// The hand-worked grades at every group boundary, typed in as an official types
// them and cleared with a click on "O": first under the 2023 table a first start
// puts in force, then with the W35 box edited (a table of the official's own), then
// with the issued table chosen from the Factors menu.
void TestStandingsWindow::handWorkedGradesThroughTheWindow()
{
    // Without today's meet the sheet starts empty, so each added vaulter's sheet row is the count
    // of those added before.
    QVERIFY(QFile::remove(DataLocation::datedMeetPath(MeetDay)));
    // Without a factors file the window starts on the 2023 table, as on a first start.
    QVERIFY(QFile::remove(DataLocation::gradeFactorsPath())); // a first start
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtName"));
    auto *age = window->findChild<QLineEdit *>(QStringLiteral("txtAge"));
    auto *height = window->findChild<QLineEdit *>(QStringLiteral("txtHeight"));
    QStringList added;
    // Only the 2023 entries are added; the other tables' entries are checked later against the
    // same vaulters.
    for (const BoundaryGrades::Grade &grade : BoundaryGrades::Grades) {
        const QString code = QString::fromLatin1(grade.code);
        if (QLatin1String(grade.table) != QLatin1String("2023"))
            continue;
        // The name is set to the age code so each row can be found by name in the standings below.
        typeOver(name, code);
        typeOver(age, code);
        typeOver(height, QStringLiteral("10-0"));
        // Return in the height box adds the vaulter, as the count checks below show.
        QTest::keyClick(height, Qt::Key_Return);
        // W14 and W15 match no group: Add refuses them and says what to type.
        if (code.startsWith('W') && code.mid(1).toInt() < 20) {
            QCOMPARE(window->session().sheet().vaulterCount(), added.size());
            QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1Char('G') + code.mid(1)),
                     qPrintable(window->statusBar()->currentMessage()));
            continue;
        }
        QCOMPARE(window->session().sheet().vaulterCount(), added.size() + 1);
        added << code;
        // The new vaulter is in the last row, at index added.size() - 1, and is given a make at
        // 10-0.
        clickRow(*window, MeetSheet::MakeColumn, int(added.size()) - 1);
    }

    StandingsModel *model = window->showStandings()->model();
    // For every entry of the named table whose code was added, finds that vaulter's row and checks
    // factor, graded centimetres, graded height and age-graded percent against the hand-worked
    // values.
    auto check = [&](const char *table) {
        QTRY_VERIFY(!model->isStale());
        for (const BoundaryGrades::Grade &grade : BoundaryGrades::Grades) {
            if (QLatin1String(grade.table) != QLatin1String(table) || !added.contains(grade.code))
                continue;
            int r = 0;
            while (r < model->rowCount() &&
                   model->index(r, StandingsModel::Name).data().toString() != grade.code)
                ++r;
            QVERIFY2(r < model->rowCount(), grade.code);
            const auto cell = [&](int column) { return model->index(r, column).data().toString(); };
            // An entry with a blank graded height is one the grade cannot show in feet, so the
            // graded column must hold just "*".
            const QString graded = QString::fromLatin1(grade.height).trimmed();
            const QString what = QStringLiteral("%1 %2").arg(table, grade.code);
            QVERIFY2(cell(StandingsModel::Factor) == grade.factor, qPrintable(what));
            QVERIFY2(cell(StandingsModel::GradedCentimetres) == grade.centimetres,
                     qPrintable(what));
            QVERIFY2(cell(StandingsModel::Graded) == (graded.isEmpty() ? "*" : graded),
                     qPrintable(what + " " + cell(StandingsModel::Graded)));
            QVERIFY2(cell(StandingsModel::AgeGradePercent) == grade.percent, qPrintable(what));
            // The bar cleared in one form, for everyone graded.
            QVERIFY2(graded.isEmpty() || cell(StandingsModel::Cleared) == "10-0", qPrintable(what));
        }
    };
    check("2023");
    // Editing box 16 puts the official's own table in force, so the "custom" entries apply.
    typeOver(window->factorBox(16), QStringLiteral("1.003"));
    check("custom");
    // Picks the issued table from the Factors menu by its action's text, so the "issued" entries
    // apply to the same vaulters.
    for (QAction *action : window->findChild<QMenu *>(QStringLiteral("factorsMenu"))->actions()) {
        if (action->text().startsWith(QLatin1String("Issued factors")))
            action->trigger();
    }
    check("issued");
}

// Builds the test runner's main function, which creates the application and runs every private
// slot in order.
QTEST_MAIN(TestStandingsWindow)
#include "tst_standingswindow.moc"
