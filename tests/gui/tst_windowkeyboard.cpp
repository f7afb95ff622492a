// SPDX-License-Identifier: GPL-3.0-or-later
// A meet run from the keyboard: entering vaulters with type, Tab and Enter, moving
// through a sheet column with the arrow keys, recording attempts with Space and
// Enter, and leaving the height editor with Escape.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

const QByteArray TwoVaulters = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6\r\n"
                               "Bob Hart>M30>11-0>335.28> 11-0>335>11-0\r\n";

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Keys go to whichever control has the focus, as they do for a user.
void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

} // namespace

class TestWindowKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tenVaultersFromTheKeyboard();
    void arrowsMoveADataColumnsRow();
    void makeMissAndUndoFromTheKeyboard();
    void removalFromTheKeyboardAsks();
    void focusFrameShowsTheColumn();
    void escapeLeavesTheEditor();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    std::unique_ptr<TemporaryHome> m_home;
    QStringList m_prompts;
};

void TestWindowKeyboard::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_prompts.clear();
}

std::unique_ptr<VaultrixWindow> TestWindowKeyboard::openWindow()
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setOpenDialogHook([](QWidget *, const QString &) { return QString(); });
    window->setSaveDialogHook([](QWidget *, const QString &) { return QString(); });
    window->setConfirmHook([this](const QString &prompt, const QString &) {
        m_prompts << prompt;
        return true;
    });
    window->show();
    return window;
}

void TestWindowKeyboard::tenVaultersFromTheKeyboard()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *name = window->findChild<QLineEdit *>("txtName");
    QCOMPARE(focused(), name);

    const QStringList names = {"Ann Lee", "Bo",     "Cy Dee", "Dot Fox", "Ed",
                               "Flo May", "Gus Hu", "Hal",    "Ida Orr", "Jo Ray"};
    const QStringList ages = {"M37", "W42", "M30", "W35", "M80", "G12", "B9", "M45", "W70", "M95"};
    const QStringList heights = {"12-6", "10", "14-7", "9-6", "8-10",
                                 "7-6",  "6",  "11-0", "8",   "5-6"};
    for (int i = 0; i < names.size(); ++i) {
        type(names.at(i));
        press(Qt::Key_Tab);
        type(ages.at(i));
        press(Qt::Key_Tab);
        type(heights.at(i));
        // Enter from the height field, on Add, or back in the name field.
        if (i % 3 == 1)
            press(Qt::Key_Tab);
        else if (i % 3 == 2)
            press(Qt::Key_Backtab), press(Qt::Key_Backtab);
        press(Qt::Key_Return);

        QCOMPARE(window->session().sheet().vaulterCount(), i + 1);
        // Back in the name field with the name selected: the next one replaces it.
        QCOMPARE(focused(), name);
        QCOMPARE(name->text(), names.at(i));
        QCOMPARE(name->selectedText(), names.at(i));
    }

    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.items(MeetSheet::NameColumn), names);
    QCOMPARE(sheet.items(MeetSheet::AgeColumn), ages);
    QCOMPARE(sheet.items(MeetSheet::HeightColumn), heights);
    QCOMPARE(sheet.items(MeetSheet::RecordColumn), heights);
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("381"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("397"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 2), QStringLiteral("444.5"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 9), QStringLiteral("167.64"));
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, 9), QStringLiteral(" 10"));
}

void TestWindowKeyboard::arrowsMoveADataColumnsRow()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
    // Reached with Tab, the framed first row is the highlighted one.
    names->setFocus(Qt::TabFocusReason);
    QCOMPARE(sheet.currentRow(), 0);

    struct Step
    {
        Qt::Key key;
        int row;
    };
    const Step steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0},
                          {Qt::Key_Up, 0},   {Qt::Key_End, 1},  {Qt::Key_Home, 0},
                          {Qt::Key_PageDown, 1}};
    for (const Step &step : steps) {
        press(step.key);
        QCOMPARE(sheet.currentRow(), step.row);
        QCOMPARE(sheet.currentItem(MeetSheet::GradedCentimetresColumn), step.row);
        // The editor follows the row, as after a click, but the keys stay here.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), sheet.item(MeetSheet::HeightColumn, step.row));
        QCOMPARE(focused(), names);
    }
    // Enter goes on to the editor of that row.
    press(Qt::Key_Return);
    QCOMPARE(focused(), editor);
    QCOMPARE(editor->text(), QStringLiteral("11-0"));
}

void TestWindowKeyboard::makeMissAndUndoFromTheKeyboard()
{
    const QString todays = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(writeBytes(todays, TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    make->setFocus(Qt::TabFocusReason);

    // Reached with Tab, the framed first row is highlighted, and nothing runs.
    QCOMPARE(sheet.currentRow(), 0);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6"));

    // Space: a make on Ann, graded and saved; the keys stay in the column.
    press(Qt::Key_Space);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    QCOMPARE(sheet.currentRow(), 0);
    QVERIFY(readBytes(todays).startsWith("Ann Lee>M37>12-6>381> 13-0.25>397>12-6O\r\n"));
    QCOMPARE(focused(), make);

    // Tab to the misses, down to Bob, Enter: a miss.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window->columnView(MeetSheet::MissColumn));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Enter);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0X"));
    QCOMPARE(sheet.currentRow(), 1);

    // Tab to undo; Enter on Bob takes the miss back, Enter and Space once more find
    // no mark and take nothing: his opening height stays.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window->columnView(MeetSheet::UndoColumn));
    press(Qt::Key_End);
    press(Qt::Key_Return);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0"));
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    QCOMPARE(focused(), window->columnView(MeetSheet::UndoColumn));
    const QByteArray saved = readBytes(todays);
    QVERIFY(saved.endsWith(">335>11-0\r\n"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        press(key);
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0"));
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Bob Hart has no mark to take back."));
        QCOMPARE(readBytes(todays), saved);
    }
}

void TestWindowKeyboard::removalFromTheKeyboardAsks()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    SheetColumnView *remove = window->columnView(MeetSheet::DeleteColumn);
    remove->setFocus(Qt::TabFocusReason);
    // The framed first row is highlighted; nothing is asked until Space.
    QCOMPARE(window->session().sheet().currentRow(), 0);
    QVERIFY(m_prompts.isEmpty());
    press(Qt::Key_End);
    press(Qt::Key_Space);
    QCOMPARE(m_prompts, QStringList{"Are you sure you want to delete Bob Hart?"});
    QCOMPARE(window->session().sheet().items(MeetSheet::NameColumn), QStringList{"Ann Lee"});
    QCOMPARE(focused(), remove);
}

void TestWindowKeyboard::focusFrameShowsTheColumn()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Ann highlighted, as Tab into a column highlights her too: only the frame comes
    // and goes.
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(0).center());
    window->findChild<QLineEdit *>("txtName")->setFocus(Qt::TabFocusReason);
    for (MeetSheet::Column column : {MeetSheet::MakeColumn, MeetSheet::NameColumn}) {
        SheetColumnView *view = window->columnView(column);
        const QImage without = view->grab().toImage();
        view->setFocus(Qt::TabFocusReason);
        const QImage with = view->grab().toImage();
        QVERIFY2(with != without, qPrintable(view->objectName()));
        // The frame is drawn in the text colour around the first row.
        const QRect first = view->rowRect(0);
        QCOMPARE(with.pixelColor(first.left(), first.center().y()),
                 view->palette().color(QPalette::Text));
        window->findChild<QLineEdit *>("txtName")->setFocus(Qt::TabFocusReason);
        QCOMPARE(view->grab().toImage(), without);
    }
}

void TestWindowKeyboard::escapeLeavesTheEditor()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(1).center());
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
    QCOMPARE(focused(), editor);
    const SheetRows::Rows before = SheetRows::rowsOf(sheet);

    press(Qt::Key_Escape);

    QCOMPARE(focused(), window->columnView(MeetSheet::HeightColumn));
    QCOMPARE(SheetRows::rowsOf(sheet), before);
    QCOMPARE(editor->text(), QStringLiteral("11-0"));
    QCOMPARE(sheet.currentRow(), 1);
    // The arrows go on from there.
    press(Qt::Key_Up);
    QCOMPARE(sheet.currentRow(), 0);
    QCOMPARE(editor->text(), QStringLiteral("12-6"));
}

QTEST_MAIN(TestWindowKeyboard)
#include "tst_windowkeyboard.moc"
