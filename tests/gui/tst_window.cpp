// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "ui/SheetColumnView.h"
#include "support/TemporaryHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

// Maps the widget's own origin into the window's client area, so positions compare in client
// coordinates however deeply the widget is nested; the size is passed through unchanged.
QRect clientRect(const VaultrixWindow &window, const QWidget *widget)
{
    return QRect(widget->mapTo(window.clientArea(), QPoint(0, 0)), widget->size());
}

// The next control in the tab order; labels take no focus.
QWidget *nextTabStop(QWidget *widget)
{
    // The do-while never returns the starting widget itself, and it skips every widget whose focus
    // policy lacks the TabFocus bit.
    do {
        widget = widget->nextInFocusChain();
    } while (!(widget->focusPolicy() & Qt::TabFocus));
    return widget;
}

// Converts twips to pixels at 15 twips to the pixel with integer division, which truncates:
// twips(2400, 480, 1575, 375) gives (160, 32, 105, 25), and a height of 200 gives 13, not 13.33.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

// Qt Test calls init before every test function, so each test builds its windows in a fresh
// temporary home.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clientArea();
    void geometry_data();
    void geometry();
    void captions_data();
    void captions();
    void colours_data();
    void colours();
    void tabOrder();
    void factorBoxes();
    void focusInNameAtStart();
    void editorCoversTheFeetCell_data();
    void editorCoversTheFeetCell();
    void previewAndAdd_data();
    void previewAndAdd();
    void separatorCannotBeTyped();

private:
    std::unique_ptr<VaultrixWindow> makeWindow();
    std::unique_ptr<TemporaryHome> m_home;
};

// The previous TemporaryHome is released when this assignment replaces it, so no test sees files
// written by an earlier one.
void TestWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
}

// The window asks the callable for today's date; pinning it to MeetDay fixes the title and the
// dated meet file name for every test.
std::unique_ptr<VaultrixWindow> TestWindow::makeWindow()
{
    return std::make_unique<VaultrixWindow>([] { return MeetDay; });
}

void TestWindow::clientArea()
{
    auto window = makeWindow();
    QCOMPARE(window->clientArea()->size(), QSize(1016, 734));
    // The title is the dated meet file name, an em dash (U+2014) and the program name.
    QCOMPARE(window->windowTitle(), QStringLiteral("2010-12-05.meet \u2014 Vaultrix"));
    QVERIFY(!window->windowIcon().isNull());
}

// Each expected rectangle is written in twips and converted with twips(), so the rows read in the
// same units as the layout they describe.
void TestWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("txtName") << "txtName" << twips(2400, 480, 1575, 375);
    QTest::newRow("txtMeters") << "txtMeters" << twips(5400, 480, 735, 375);
    QTest::newRow("lblAgeMeters") << "lblAgeMeters" << twips(7440, 480, 975, 375);
    QTest::newRow("Label3") << "Label3" << twips(120, 0, 1335, 1335);
    QTest::newRow("cmdAdd") << "cmdAdd" << twips(1680, 480, 735, 375);
    QTest::newRow("cmdGFeet") << "cmdGFeet" << twips(6240, 120, 975, 375);
    QTest::newRow("Label6") << "Label6" << twips(8400, 600, 495, 255);
    QTest::newRow("file") << "file" << twips(9000, 120, 1095, 375);
    QTest::newRow("cmdPrint") << "cmdPrint" << twips(12240, 120, 1215, 375);
    QTest::newRow("cmdNew") << "cmdNew" << twips(120, 9240, 855, 495);
    QTest::newRow("lstDelete") << "lstDelete" << twips(1680, 840, 375, 200);
    QTest::newRow("lstName") << "lstName" << twips(2400, 840, 1575, 200);
    QTest::newRow("lstGMetric") << "lstGMetric" << twips(7320, 840, 735, 200);
    QTest::newRow("lstUndo") << "lstUndo" << twips(8640, 840, 255, 200);
    // The record stands right of the pass and retirement columns.
    QTest::newRow("lstPass") << "lstPass" << twips(8880, 840, 255, 200);
    QTest::newRow("lstRetire") << "lstRetire" << twips(9120, 840, 255, 200);
    QTest::newRow("lstRecord") << "lstRecord" << twips(9480, 840, 5775, 200);
    QTest::newRow("cmdJump") << "cmdJump" << twips(13560, 120, 1215, 375);
}

// The window is shown and exposed first so that its layout has been applied before positions are
// read.
void TestWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    const QRect actual = clientRect(*window, widget);
    // Top-left must match exactly. Sizes may differ by one pixel, so lstDelete's 200-twip height,
    // truncated to 13, passes at 13 or 14.
    QCOMPARE(actual.topLeft(), expected.topLeft());
    // Sizes may be a pixel off where a width in twips is not a whole number of pixels.
    QVERIFY2(qAbs(actual.width() - expected.width()) <= 1, qPrintable(name));
    QVERIFY2(qAbs(actual.height() - expected.height()) <= 1, qPrintable(name));
}

void TestWindow::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cmdAdd") << "cmdAdd" << "Add";
    QTest::newRow("cmdName") << "cmdName" << "Name";
    QTest::newRow("cmdFeet") << "cmdFeet" << "Height";
    QTest::newRow("cmdGFeet") << "cmdGFeet" << "Graded";
    QTest::newRow("file") << "file" << "Open Meet";
    QTest::newRow("CmdSave") << "CmdSave" << "Save As";
    QTest::newRow("cmdNew") << "cmdNew" << "New Meet";
    QTest::newRow("Label4") << "Label4" << "Make";
    QTest::newRow("Label5") << "Label5" << "Miss  X";
    QTest::newRow("Label3") << "Label3"
                            << "Grading factors: issued, graded on the line between the boxes. Changes are saved to "
                               "gradeFactors.txt.";
}

void TestWindow::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    auto window = makeWindow();
    // Buttons are tried first, then labels; a name that matches neither fails the row with the
    // name as the message.
    if (auto *button = window->findChild<QPushButton *>(name))
        QCOMPARE(button->text(), caption);
    else if (auto *label = window->findChild<QLabel *>(name))
        QCOMPARE(label->text(), caption);
    else
        QFAIL(qPrintable(name));
}

void TestWindow::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("lstDelete") << "lstDelete" << QColor(255, 0, 0);
    QTest::newRow("lstMake") << "lstMake" << QColor(0, 255, 0);
    QTest::newRow("lstMiss") << "lstMiss" << QColor(255, 255, 0);
    QTest::newRow("lstUndo") << "lstUndo" << QColor(0, 192, 192);
    QTest::newRow("Label4") << "Label4" << QColor(0, 255, 0);
    QTest::newRow("Label5") << "Label5" << QColor(255, 255, 0);
    QTest::newRow("Label6") << "Label6" << QColor(0, 192, 192);
}

void TestWindow::colours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    auto window = makeWindow();
    // Sheet columns are checked by their Base colour. Labels are checked by their Window colour,
    // which only paints when autoFillBackground is set, so that is verified too.
    if (auto *column = window->findChild<SheetColumnView *>(name)) {
        QCOMPARE(column->palette().color(QPalette::Base), colour);
    } else {
        auto *label = window->findChild<QLabel *>(name);
        QVERIFY(label);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), colour);
    }
}

void TestWindow::tabOrder()
{
    auto window = makeWindow();
    // Name, age, height, Add and on to the sheet; the centimetres and the factor
    // boxes are reached with the mouse.
    const QStringList expected = {
        "txtName",   "txtAge",    "txtHeight", "cmdAdd",    "lstName",   "lstAge",
        "lstFeet",   "lstMetric", "lstGFeet",  "lstGMetric", "lstNumbers", "lstDelete",
        "lstMake",   "lstMiss",   "lstUndo",   "lstPass",   "lstRetire", "lstRecord",
        "txtChangeHeight", "cmdName", "cmdAge", "cmdFeet",  "cmdGFeet",  "file",
        "cmdPrint",  "CmdSave",   "cmdNew",    "cmdJump"};
    // Starts at txtName and walks the expected 28 names, comparing each stop before moving on; the
    // stop after cmdJump is fetched but never compared.
    QWidget *widget = window->findChild<QWidget *>("txtName");
    for (const QString &name : expected) {
        QCOMPARE(widget->objectName(), name);
        widget = nextTabStop(widget);
    }
}

void TestWindow::factorBoxes()
{
    // QFile::remove returns false when there is nothing to remove, so this also requires that init
    // left a factor file in place.
    QVERIFY(QFile::remove(DataLocation::gradeFactorsPath())); // a first start
    auto window = makeWindow();
    // Box 0 sits at 1440 and 720 twips, which is 96 and 48 pixels. Box 39 sits at 9045 twips,
    // which is 603 pixels.
    QCOMPARE(clientRect(*window, window->factorBox(0)).top(), 1440 / 15);
    QCOMPARE(clientRect(*window, window->factorBox(0)).left(), 720 / 15);
    QCOMPARE(clientRect(*window, window->factorBox(39)).top(), 9045 / 15);
    // twipsTop keeps the unconverted position. Box 40 lies 195 twips below box 39 and is hidden.
    QCOMPARE(window->factorBox(39)->property("twipsTop").toInt(), 9045);
    QCOMPARE(window->factorBox(40)->property("twipsTop").toInt(), 9240);
    QVERIFY(window->factorBox(40)->isHidden());
    // The 2023 table: each group's first year, and W30's 1 as G25's anchor.
    QCOMPARE(window->factorBox(40)->text(), QStringLiteral("1"));
    QCOMPARE(window->factorBox(0)->text(), QStringLiteral("1"));
    QCOMPARE(window->factorBox(1)->text(), QStringLiteral("1.0129"));
    QCOMPARE(window->factorBox(29)->text(), QStringLiteral("4.4938"));
    // Writing the defaults at start-up does not create the factor file.
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));
}

void TestWindow::focusInNameAtStart()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget *>("txtName"));
}

void TestWindow::editorCoversTheFeetCell_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("0") << 0;
    QTest::newRow("50") << 50;
    QTest::newRow("161") << 161;
}

void TestWindow::editorCoversTheFeetCell()
{
    QFETCH(int, row);
    // The meet file is written before the window exists, so start-up loads these rows. Each line
    // has seven '>'-separated fields, and the third is "1" followed by i % 10: row 50 gets "10"
    // and row 161 gets "11".
    QDir().mkpath(DataLocation::dataDirectory());
    QFile file(DataLocation::datedMeetPath(MeetDay));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 162; ++i)
        file.write(QStringLiteral("V%1>M37>1%2>1>x>1>r\r\n").arg(i).arg(i % 10).toLatin1());
    file.close();

    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->session().sheet().vaulterCount(), 162);
    SheetColumnView *feet = window->columnView(MeetSheet::HeightColumn);
    // 162 rows at 200 twips each, plus 200, is 32,600 twips; 32600 / 15 is 2173.33, shown as 2173
    // pixels.
    QCOMPARE(feet->height(), 2173); // 32,600 twips

    // Scrolls the sheet area so the row about to be clicked lies within view before the click
    // opens the editor over it.
    window->sheetArea()->ensureVisible(0, feet->rowRect(row).center().y());
    QTest::mouseClick(feet, Qt::LeftButton, {}, feet->rowRect(row).center());

    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("1%1").arg(row % 10));
    // The editor's geometry is in its parent's coordinates, so the cell is mapped into the feet
    // column's parent for contains() to compare like with like.
    const QRect cell(feet->mapToParent(feet->rowRect(row).topLeft()), feet->rowRect(row).size());
    QVERIFY2(editor->geometry().contains(cell),
             qPrintable(QStringLiteral("editor %1,%2 %3x%4 cell %5,%6 %7x%8")
                            .arg(editor->x()).arg(editor->y()).arg(editor->width())
                            .arg(editor->height()).arg(cell.x()).arg(cell.y())
                            .arg(cell.width()).arg(cell.height())));
    // Rows stand 200 apart from an offset of 830, so row 50 expects 10,830 and row 161 expects
    // 33,030.
    QCOMPARE(window->heightEditor().top(), row * 200 + 830);
    QCOMPARE(QApplication::focusWidget(), editor);
}

void TestWindow::previewAndAdd_data()
{
    // Both typing orders must reach the same preview, so the preview may not depend on which field
    // is filled last.
    QTest::addColumn<bool>("ageFirst");
    QTest::newRow("age first") << true;
    QTest::newRow("height first") << false;
}

void TestWindow::previewAndAdd()
{
    QFETCH(bool, ageFirst);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *name = window->findChild<QLineEdit *>("txtName");
    auto *age = window->findChild<QLineEdit *>("txtAge");
    auto *height = window->findChild<QLineEdit *>("txtHeight");
    auto *meters = window->findChild<QLineEdit *>("txtMeters");
    auto *lblHeight = window->findChild<QLabel *>("lblHeight");
    auto *lblAgeMeters = window->findChild<QLabel *>("lblAgeMeters");

    QTest::keyClicks(name, QStringLiteral("Ann Lee"));
    if (ageFirst) {
        QTest::keyClicks(age, QStringLiteral("M37"));
        QTest::keyClicks(height, QStringLiteral("12-6"));
    } else {
        QTest::keyClicks(height, QStringLiteral("12-6"));
        QTest::keyClicks(age, QStringLiteral("M37"));
    }
    // 12 feet 6 inches is 150 inches, which is 381 centimetres; the graded values come from the
    // issued factor for M37.
    QCOMPARE(meters->text(), QStringLiteral("381"));
    QCOMPARE(lblAgeMeters->text(), QStringLiteral("397"));
    QCOMPARE(lblHeight->text(), QStringLiteral(" 13-0.25"));

    const MeetSheet &sheet = window->session().sheet();
    // The entry boxes keep their text after Add, so three clicks add the same vaulter three times.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(window->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);

    QCOMPARE(sheet.vaulterCount(), 3);
    // These are the third row's texts, column by column; the number carries a leading blank ("
    // 3").
    const QStringList expected = {"Del", " 3", "Ann Lee", "M37", "12-6", "381",
                                  " 13-0.25", "397", "O", "X", "~", "12-6"};
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 3);
        QCOMPARE(sheet.item(MeetSheet::Column(c), 2), expected.at(c));
        // The column height is 3 rows × 200 + 200 = 800 twips, and the view shows it as 800 / 15 =
        // 53 pixels.
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), 800);
        QCOMPARE(window->columnView(MeetSheet::Column(c))->height(), 800 / 15);
    }
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->text(), QStringLiteral("Ann Lee"));
    // After Add no sheet row is current, and focus goes back to the name box for the next entry.
    QCOMPARE(sheet.currentRow(), -1);
}

void TestWindow::separatorCannotBeTyped()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *name = window->findChild<QLineEdit *>("txtName");
    // '>' separates the fields of a meet line, as the file written for editorCoversTheFeetCell
    // shows, so the name box drops it as it is typed.
    QTest::keyClicks(name, QStringLiteral("Ann>Lee"));
    QCOMPARE(name->text(), QStringLiteral("AnnLee"));
    // The session's entry sees the filtered text, not the keys that were pressed.
    QCOMPARE(window->session().entry().nameText(), QStringLiteral("AnnLee"));
    name->clear();
    // Inserted text is filtered too: each '>', CR and LF is removed, so "a>b>c\r\nd" becomes
    // "abcd".
    name->insert(QStringLiteral("a>b>c\r\nd"));
    QCOMPARE(name->text(), QStringLiteral("abcd"));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
