// SPDX-License-Identifier: GPL-3.0-or-later
// The field card in the real window: passes and retirements by mouse and keys, a
// mark after out asked about, who is up in the standings window, the jump order
// button, and names and age codes corrected in place.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/TemporaryHome.h"
#include "ui/CellEditor.h"
#include "ui/MarkColumnView.h"
#include "ui/SheetColumnView.h"
#include "ui/StandingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Each window is given this fixed day as its clock, so todaysFile reads the same dated meet file
// the window writes.
const QDate MeetDay(2026, 6, 13);

// Reads the whole dated meet file; it gives an empty array when the file cannot be opened, so a
// later contains or startsWith check fails instead of the test crashing.
QByteArray todaysFile()
{
    QFile file(DataLocation::datedMeetPath(MeetDay));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

} // namespace

class TestFieldCardWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passAndRetirementByMouse();
    void passAndRetirementByKeys();
    void markAfterOutIsAskedInTheWindow();
    void upOnDeckInTheHole();
    void jumpOrderButtonPutsTheSheetBack();
    void nameCorrectedByDoubleClick();
    void sortWhileCorrecting();
    void ageCodeCorrectedWithF2();

private:
    void openWindow();
    void addVaulter(const QString &name, const QString &age, const QString &height);
    void click(QWidget *view, int row);
    void clickColumn(MeetSheet::Column column, int row);
    QString record(int row) { return sheet().item(MeetSheet::RecordColumn, row); }
    MeetSheet &sheet() { return m_window->session().sheet(); }
    SheetColumnView *view(MeetSheet::Column column) { return m_window->columnView(column); }

    // m_prompts collects every confirm question in the order asked; m_answer is the reply given to
    // each, false by default, so a prompt is refused unless a test says otherwise.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QStringList m_prompts;
    bool m_answer = false;
};

void TestFieldCardWindow::init()
{
    // The data directory is made before the window opens, so the window has a place to write the
    // dated meet file.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_prompts.clear();
    m_answer = false;
    openWindow();
}

void TestFieldCardWindow::cleanup()
{
    // The window is destroyed first, while the home it was opened in still exists.
    m_window.reset();
    m_home.reset();
}

void TestFieldCardWindow::openWindow()
{
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // Open and save requests are answered with an empty path, so no file dialog waits for input
    // during a test.
    m_window->setOpenDialogHook([](QWidget *, const QString &) { return QString(); });
    m_window->setSaveDialogHook([](QWidget *, const QString &) { return QString(); });
    // m_answer is read when the prompt comes, so a test can switch the reply between clicks.
    m_window->setConfirmHook([this](const QString &prompt, const QString &) {
        m_prompts << prompt;
        return m_answer;
    });
    m_window->show();
    // Keyboard tests need the window active, so that focus and key events reach its widgets.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Typed into the entry row as an official types it, Enter adds.
void TestFieldCardWindow::addVaulter(const QString &name, const QString &age, const QString &height)
{
    // Each field is selected before typing, so text left from the previous entry is replaced
    // rather than added to.
    auto *txtName = m_window->findChild<QLineEdit *>("txtName");
    txtName->setFocus();
    txtName->selectAll();
    QTest::keyClicks(txtName, name);
    QTest::keyClick(txtName, Qt::Key_Tab);
    auto *txtAge = m_window->findChild<QLineEdit *>("txtAge");
    txtAge->selectAll();
    QTest::keyClicks(txtAge, age);
    QTest::keyClick(txtAge, Qt::Key_Tab);
    auto *txtHeight = m_window->findChild<QLineEdit *>("txtHeight");
    txtHeight->selectAll();
    QTest::keyClicks(txtHeight, height);
    QTest::keyClick(txtHeight, Qt::Key_Return);
}

void TestFieldCardWindow::click(QWidget *target, int row)
{
    // The click lands halfway between the row's top and the next row's top; if rowTop gave 40 and
    // 60, the click would be at y 50. A row past the last one still gives a point, which is how
    // the test at 867 clicks on empty space.
    const int top = SheetColumnView::rowTop(row);
    const int bottom = SheetColumnView::rowTop(row + 1);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, (top + bottom) / 2));
}

void TestFieldCardWindow::clickColumn(MeetSheet::Column column, int row)
{
    click(view(column), row);
}

void TestFieldCardWindow::passAndRetirementByMouse()
{
    addVaulter("Mia Rossi", "W42", "12-6");
    addVaulter("Ned Obi", "M40", "11");
    // With vaulters on the sheet, the pass and retire columns are shown.
    QVERIFY(m_window->passColumn()->isVisible());
    QVERIFY(m_window->retireColumn()->isVisible());

    click(m_window->passColumn(), 0);
    // The record is the height text followed by the marks; P is a pass, X a miss, R a retirement.
    QCOMPARE(record(0), QStringLiteral("12-6P"));
    clickColumn(MeetSheet::MissColumn, 1);
    click(m_window->retireColumn(), 1);
    QCOMPARE(record(1), QStringLiteral("11XR"));
    // Each file line ends in CR LF with the record as its last field after ">", so these checks
    // show the marks were saved at once.
    QVERIFY(todaysFile().contains(">12-6P\r\n"));
    QVERIFY(todaysFile().contains(">11XR\r\n"));
    // "~" takes back a pass like any mark.
    clickColumn(MeetSheet::UndoColumn, 0);
    QCOMPARE(record(0), QStringLiteral("12-6"));
    // Below the last row there is nothing to click.
    click(m_window->passColumn(), 5);
    QCOMPARE(record(0), QStringLiteral("12-6"));
    QVERIFY(m_prompts.isEmpty());
}

void TestFieldCardWindow::passAndRetirementByKeys()
{
    addVaulter("Mia Rossi", "W42", "12-6");
    addVaulter("Ned Obi", "M40", "11");
    MarkColumnView *pass = m_window->passColumn();
    pass->setFocus();
    QTest::keyClick(pass, Qt::Key_Down); // the first row
    QTest::keyClick(pass, Qt::Key_Down); // the second
    QTest::keyClick(pass, Qt::Key_Space);
    QCOMPARE(record(1), QStringLiteral("11P"));
    QCOMPARE(record(0), QStringLiteral("12-6"));
    // The focus stays in the column, ready for the next mark.
    QCOMPARE(focused(), pass);
    QTest::keyClick(pass, Qt::Key_Up);
    // Return records the mark as Space does, here for the first row after Up.
    QTest::keyClick(pass, Qt::Key_Return);
    QCOMPARE(record(0), QStringLiteral("12-6P"));

    // In the "X" column, "-" and "r" record a pass and a retirement for its row.
    SheetColumnView *misses = view(MeetSheet::MissColumn);
    clickColumn(MeetSheet::MissColumn, 0);
    // After Mia's pass, the miss starts a new group headed by 381, which equals her entry height
    // in centimetres: 12-6 is 150 inches, 150 × 2.54 = 381.
    QCOMPARE(record(0), QStringLiteral("12-6P (381) X"));
    misses->setFocus();
    QTest::keyClick(misses, Qt::Key_Minus);
    QCOMPARE(record(0), QStringLiteral("12-6P (381) XP"));
    QCOMPARE(focused(), misses);
    QTest::keyClick(misses, Qt::Key_Backspace); // no key of the field card: nothing
    QCOMPARE(record(0), QStringLiteral("12-6P (381) XP"));
    QTest::keyClick(misses, Qt::Key_R);
    QCOMPARE(record(0), QStringLiteral("12-6P (381) XP (381) R"));

    // Tab goes on from "~" to "-", "r" and the record.
    view(MeetSheet::UndoColumn)->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), pass);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), m_window->retireColumn());
    // End moves to the last row, Ned's, and Enter in the retire column records his retirement.
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClick(focused(), Qt::Key_Enter);
    // A pass closed the bar: the retirement comes at the next one.
    QCOMPARE(record(1), QStringLiteral("11P (335) R"));
}

void TestFieldCardWindow::markAfterOutIsAskedInTheWindow()
{
    addVaulter("Mia Rossi", "W42", "12-6");
    // Two misses, a pass, then a third miss: three misses in all, so the record shows Mia out even
    // though the pass split the misses.
    for (int i = 0; i < 2; ++i)
        clickColumn(MeetSheet::MissColumn, 0);
    click(m_window->passColumn(), 0);
    clickColumn(MeetSheet::MissColumn, 0);
    QCOMPARE(record(0), QStringLiteral("12-6XXP (381) X"));
    QVERIFY(m_prompts.isEmpty());

    // Asked and refused: nothing recorded, nothing saved beyond what was.
    const QByteArray before = todaysFile();
    clickColumn(MeetSheet::MakeColumn, 0);
    QCOMPARE(m_prompts, QStringList{"Mia Rossi is out after three misses. Record a make anyway?"});
    QCOMPARE(record(0), QStringLiteral("12-6XXP (381) X"));
    QCOMPARE(todaysFile(), before);
    // A refusal leaves no message in the status bar either.
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    // Asked and accepted.
    m_answer = true;
    clickColumn(MeetSheet::MakeColumn, 0);
    QCOMPARE(m_prompts.size(), 2);
    QCOMPARE(record(0), QStringLiteral("12-6XXP (381) XO"));
    QVERIFY(todaysFile().contains(">12-6XXP (381) XO\r\n"));
}

void TestFieldCardWindow::upOnDeckInTheHole()
{
    addVaulter("Ann Lee", "M37", "12-6");
    addVaulter("Bob Hart", "M30", "12-6");
    addVaulter("Cy Dee", "W42", "10");
    // Ctrl+T opens the standings window, which the window keeps and hands out through
    // standingsWindow().
    QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
    StandingsWindow *standings = m_window->standingsWindow();
    QVERIFY(standings);
    QLabel *up = standings->upNextLabel();
    // The label may update in later events, so shows polls for up to 2000 ms until the text
    // matches exactly.
    auto shows = [up](const QString &text) {
        return QTest::qWaitFor([&] { return up->text() == text; }, 2000);
    };
    // Up, on deck and in the hole follow the jump order; after Ann's miss she moves to the hole at
    // her second attempt.
    QVERIFY(shows("Up: Ann Lee, 12-6, 1st attempt\nOn deck: Bob Hart, 12-6, 1st attempt\n"
                  "In the hole: Cy Dee, 10, 1st attempt"));
    clickColumn(MeetSheet::MissColumn, 0);
    QVERIFY(shows("Up: Bob Hart, 12-6, 1st attempt\nOn deck: Cy Dee, 10, 1st attempt\n"
                  "In the hole: Ann Lee, 12-6, 2nd attempt"));
    // Bob is over 12-6: not called at it again.
    clickColumn(MeetSheet::MakeColumn, 1);
    QVERIFY(shows("Up: Cy Dee, 10, 1st attempt\nOn deck: Ann Lee, 12-6, 2nd attempt"));
    // Cy retires, so only Ann is left to call, at her second attempt at 12-6.
    click(m_window->retireColumn(), 2);
    QVERIFY(shows("Up: Ann Lee, 12-6, 2nd attempt"));
    // The standings say who is out.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Column 1 of the standings table holds the name, with out added once the vaulter is
            // out.
            const QAbstractItemModel *model = standings->table()->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 1).data().toString() == QLatin1String("Cy Dee (out)"))
                    return true;
            }
            return false;
        },
        2000));
}

void TestFieldCardWindow::jumpOrderButtonPutsTheSheetBack()
{
    addVaulter("Zoe Li", "W40", "10");
    addVaulter("Ann Lee", "M37", "12-6");
    addVaulter("Max Po", "M50", "11");
    QTest::mouseClick(m_window->findChild<QPushButton *>("cmdName"), Qt::LeftButton);
    // cmdName sorts the sheet's rows by name, while the file at 982 keeps the jump order.
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Ann Lee", "Max Po", "Zoe Li"}));
    // Sorted or not, the file's lines are the jump order.
    QVERIFY(todaysFile().startsWith("Zoe Li>"));
    QTest::mouseClick(m_window->findChild<QPushButton *>("cmdJump"), Qt::LeftButton);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe Li", "Ann Lee", "Max Po"}));
    // The menu's Ctrl+J does it too.
    QTest::mouseClick(m_window->findChild<QPushButton *>("cmdFeet"), Qt::LeftButton);
    // After cmdFeet, Ann Lee is first, so Ctrl+J then has an order to undo.
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Ann Lee"));
    QTest::keyClick(m_window.get(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe Li", "Ann Lee", "Max Po"}));
}

void TestFieldCardWindow::nameCorrectedByDoubleClick()
{
    addVaulter("Mia Rosi", "W42", "12-6");
    clickColumn(MeetSheet::MakeColumn, 0);
    SheetColumnView *names = view(MeetSheet::NameColumn);
    CellEditor *editor = m_window->cellEditor();

    // A slip: the official starts typing, then thinks better of it.
    QTest::mouseDClick(names, Qt::LeftButton, {}, names->rowRect(0).center());
    QVERIFY(editor->isVisible());
    QCOMPARE(focused(), editor);
    QCOMPARE(editor->text(), QStringLiteral("Mia Rosi"));
    QTest::keyClicks(editor, "Wrong");
    // Escape closes the editor and throws away the typed text.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Mia Rosi"));

    QTest::mouseDClick(names, Qt::LeftButton, {}, names->rowRect(0).center());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "si>");
    QCOMPARE(editor->text(), QStringLiteral("Mia Rossi")); // ">" never gets in
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Mia Rossi"));
    // Correcting the name leaves the marks untouched.
    QCOMPARE(record(0), QStringLiteral("12-6O"));
    // The file line starts with name, age code, height text and centimetres, and now carries the
    // corrected name.
    QVERIFY(todaysFile().startsWith("Mia Rossi>W42>12-6>381>"));
    QVERIFY(todaysFile().endsWith(">12-6O\r\n"));
}

// A sort from the keyboard while a name is being corrected moves the rows under the
// box: it closes, and no other vaulter takes the text.
void TestFieldCardWindow::sortWhileCorrecting()
{
    addVaulter("Zoe Li", "W40", "10");
    addVaulter("Ann Lee", "M37", "12-6");
    clickColumn(MeetSheet::NameColumn, 0);
    view(MeetSheet::NameColumn)->setFocus();
    // F2 on the name column opens the editor on the row clicked just before.
    QTest::keyClick(view(MeetSheet::NameColumn), Qt::Key_F2);
    CellEditor *editor = m_window->cellEditor();
    QCOMPARE(focused(), editor);
    QTest::keyClicks(editor, "Zoe Lim");
    // Clicking the button takes the focus from the editor, which keeps its text on Zoe's row
    // before the sort runs.
    QTest::mouseClick(m_window->findChild<QPushButton *>("cmdName"), Qt::LeftButton);
    // Leaving the box for the button kept the text first, on Zoe's row.
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Ann Lee", "Zoe Lim"}));
    QTest::keyClick(view(MeetSheet::NameColumn), Qt::Key_F2);
    QTest::keyClicks(editor, "Ann X");
    // Ctrl+J pressed inside the editor sorts the rows back and closes the editor without keeping
    // "Ann X"; the Return that follows reaches a hidden editor and must not write that text into
    // whichever row now lies under it.
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    QVERIFY(!editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet().items(MeetSheet::NameColumn), (QStringList{"Zoe Lim", "Ann Lee"}));
}

void TestFieldCardWindow::ageCodeCorrectedWithF2()
{
    addVaulter("Mia Rossi", "W37", "12-6");
    clickColumn(MeetSheet::MakeColumn, 0);
    // The graded value is kept before the age change, to prove at 1067 that changing the age code
    // regrades the mark.
    const QString graded = sheet().item(MeetSheet::GradedCentimetresColumn, 0);
    SheetColumnView *ages = view(MeetSheet::AgeColumn);
    CellEditor *editor = m_window->cellEditor();

    clickColumn(MeetSheet::AgeColumn, 0);
    ages->setFocus();
    QTest::keyClick(ages, Qt::Key_F2);
    QCOMPARE(focused(), editor);
    // An age code that matches no group is refused: the old code stays and the status bar names
    // the bad text.
    QTest::keyClicks(editor, "X47");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet().item(MeetSheet::AgeColumn, 0), QStringLiteral("W37"));
    QVERIFY(m_window->statusBar()->currentMessage().contains("X47 matches no age group"));

    ages->setFocus();
    QTest::keyClick(ages, Qt::Key_F2);
    QTest::keyClicks(editor, "W47");
    // The keypad Enter is taken as Return is.
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(sheet().item(MeetSheet::AgeColumn, 0), QStringLiteral("W47"));
    QVERIFY(sheet().item(MeetSheet::GradedCentimetresColumn, 0) != graded);
    QCOMPARE(record(0), QStringLiteral("12-6O"));
    QVERIFY(todaysFile().startsWith("Mia Rossi>W47>12-6>381>"));
    // The file line carries the new graded value just before the record, so the regrade is saved
    // as well as shown.
    QVERIFY(todaysFile().contains(
        ">" + sheet().item(MeetSheet::GradedCentimetresColumn, 0).toUtf8() + ">12-6O\r\n"));
}

// QTEST_MAIN creates the QApplication and runs each private slot, with init before and cleanup
// after each one.
QTEST_MAIN(TestFieldCardWindow)
#include "tst_fieldcardwindow.moc"
