// SPDX-License-Identifier: GPL-3.0-or-later
// Faults officials met through the window: the height editor carrying one vaulter's
// height to another after a sort; a picture opened as a meet file filling the
// sheet with garbage that the next make saved; marks recorded for a vaulter other
// than the highlighted one; 86 typed for 8-6 and graded as 86 feet; a second make
// at a bar already cleared; an undone mark leaving its group's header on the
// published card; a sheet that went blank under a dark palette.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "results/Standings.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "support/TypingOver.h"
#include "ui/MarkColumnView.h"
#include "ui/SheetColumnView.h"
#include "ui/TextContrast.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The fixed meet day every window's clock returns, so DataLocation::datedMeetPath(MeetDay) names
// both the file a window reads when it opens and the file a later save writes.
const QDate MeetDay(2010, 12, 5);

// Three CRLF-ended lines of '>'-separated fields, read in this order: Ann Lee is row 0, Bob Hart
// row 1 and Cy Dee row 2. The third field is the height as typed, and editorAfterSort reads it
// back as index 2. The fourth field holds the heights that the height sort compares.
const QByteArray ThreeVaulters = "Ann Lee>W37>9-6>289.56> 10-4.25>315>9-6\r\n"
                                 "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"
                                 "Cy Dee>M45>11-0>335.28> 12-7.06>385>11-0\r\n";

// Encodes a solid 64×48 image as PNG in memory, with no file involved. binaryFileRefusedByOpenMeet
// asserts that the bytes hold a NUL before it uses them as a meet file.
QByteArray pngBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Encodes the text as UTF-16LE with a byte order mark. Each ASCII character becomes two bytes, the
// second of them zero, so a line that reads as a meet line still carries NULs.
QByteArray utf16Bytes(const QByteArray &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(QString::fromUtf8(text));
}

// Clicks the centre of the row's cell in a column view, so the window's own mouse handling runs:
// highlighting, recording a mark or opening the editor, depending on the column.
void click(VaultrixWindow &window, MeetSheet::Column column, int row)
{
    SheetColumnView *view = window.columnView(column);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

// Fills the three entry fields and presses Add, as an official would. Add can refuse the entry, so
// callers that care compare vaulterCount afterwards.
void addByKeys(VaultrixWindow &window, const QString &name, const QString &age,
               const QString &height)
{
    typeOver(window, "txtName", name);
    typeOver(window, "txtAge", age);
    typeOver(window, "txtHeight", height);
    QTest::mouseClick(window.findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
}

// The highest contrast of any pixel of rect against the colour at its corner,
// the cell's background: that of the text's strokes, or 1 where no text shows.
double textContrast(const QImage &image, const QRect &rect)
{
    // The background is sampled one pixel in from the top-right corner, and that pixel lies
    // outside the area the loops scan.
    const QColor background = image.pixelColor(rect.right() - 1, rect.top() + 1);
    // Starting at 1 makes a cell of a single colour report 1, which is below any passing
    // threshold.
    double best = 1;
    // Both loops stop short of every edge of rect, so the cell's border is not compared against
    // its own background.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        for (int x = rect.left() + 1; x < rect.right() - 1; ++x)
            best = qMax(best, TextContrast::ratio(background, image.pixelColor(x, y)));
    }
    return best;
}

} // namespace

// Each private slot is a Qt Test case. QtTest calls init before each one, and before each data
// row, so every case starts with a new TemporaryHome and no meet file unless the case writes one.
class TestMendedFaults : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and data row.
    void init();
    void editorAfterSort_data();
    void editorAfterSort();
    void binaryFileRefusedByOpenMeet_data();
    void binaryFileRefusedByOpenMeet();
    void binaryFileRefusedAtStartUp();
    void marksLandOnTheHighlightedVaulter_data();
    void marksLandOnTheHighlightedVaulter();
    void impossibleHeightRefused_data();
    void impossibleHeightRefused();
    void impossibleHeightInAFileIsNotPlaced();
    void secondMakeAtAClearedBarIsAsked();
    void undoTakesTheEmptiedGroupAway();
    void textReadsUnderADarkPalette();

private:
    // Plays a script of officials' actions against the window and checks each marker key as it
    // goes.
    void runKeys(VaultrixWindow &window, const QString &keys);
    // Builds a shown window whose clock and dialogs are fixed by the test.
    std::unique_ptr<VaultrixWindow> openWindow();
    std::unique_ptr<TemporaryHome> m_home;
    // The path the open dialog hook hands back. It is read each time the hook runs, so a test sets
    // it just before pressing the open button.
    QString m_dialogAnswer;
};

void TestMendedFaults::init()
{
    // Assigning a new TemporaryHome releases the previous case's home.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // Creates the data directory, so writeBytes into the dated meet path and into the chosen-file
    // paths can succeed.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
}

std::unique_ptr<VaultrixWindow> TestMendedFaults::openWindow()
{
    // The clock lambda pins today to MeetDay regardless of the real date.
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // The hook captures this, so the open dialog answers with whatever m_dialogAnswer holds when
    // it is asked, not when the window was built.
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    // Every save dialog answers with an empty string.
    window->setSaveDialogHook([](QWidget *, const QString &) { return QString(); });
    // Every confirmation answers false. secondMakeAtAClearedBarIsAsked builds its window without
    // these hooks so that the real message box appears.
    window->setConfirmHook([](const QString &, const QString &) { return false; });
    // Shown so that tests can wait for exposure and grab rendered pixels.
    window->show();
    return window;
}

// Columns: the sort button to press, the row clicked before the sort, the row that vaulter should
// land on after it, and the height text the editor should then show.
void TestMendedFaults::editorAfterSort_data()
{
    QTest::addColumn<QString>("sortButton");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<QString>("height");
    // Heights descending: Bob 381, Cy 335.28, Ann 289.56.
    QTest::newRow("height, Ann") << "cmdFeet" << 0 << 2 << "9-6";
    QTest::newRow("height, Cy") << "cmdFeet" << 2 << 1 << "11-0";
    // Ages as text: M30, M45, W37.
    QTest::newRow("age, Bob") << "cmdAge" << 1 << 0 << "12-6";
}

// The highlight and the editor follow the vaulter to the line the sort takes them
// to: on the same line they would mark, and edit, another vaulter.
void TestMendedFaults::editorAfterSort()
{
    QFETCH(QString, sortButton);
    QFETCH(int, row);
    QFETCH(int, movedTo);
    QFETCH(QString, height);
    // Written before the window opens, so the window starts with the three vaulters already on the
    // sheet.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), ThreeVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");

    click(*window, MeetSheet::NameColumn, row);
    // The name is taken after the click, from the clicked row, and is then looked for at movedTo.
    const QString name = sheet.item(MeetSheet::NameColumn, row);
    QTest::mouseClick(window->findChild<QPushButton *>(sortButton), Qt::LeftButton);

    QCOMPARE(sheet.item(MeetSheet::NameColumn, movedTo), name);
    QCOMPARE(sheet.currentRow(), movedTo);
    // heightEditor() must follow a linear layout of 830 plus 200 per row; for example, movedTo 2
    // gives 1230. The widget's own geometry is checked against the column's rowRect on the next
    // lines.
    QCOMPARE(window->heightEditor().top(), movedTo * 200 + 830);
    QCOMPARE(editor->text(), height);
    QCOMPARE(editor->geometry().top(),
             window->columnView(MeetSheet::HeightColumn)->rowRect(movedTo).top());
    const QString heightNowInRow = height;
    row = movedTo;
    // A snapshot of every row after the sort and before the edit, against which the rows the edit
    // must not touch are compared.
    const SheetRows::Rows sorted = SheetRows::rowsOf(sheet);

    // An edit confirmed in the editor changes the vaulter now in its row, nobody else.
    editor->setFocus();
    // Moves the cursor to the end without selecting, so Backspace removes only the last character.
    // "9-6" becomes "9-", then Key_1 makes it "9-1"; for Bob, "12-6" becomes "12-1".
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_1);
    const QString edited = heightNowInRow.chopped(1) + QLatin1Char('1');
    QCOMPARE(editor->text(), edited);
    QTest::keyClick(editor, Qt::Key_Return);
    // Index 2 of a row from SheetRows is the height text. Only the row the vaulter now occupies
    // carries the edit.
    QCOMPARE(SheetRows::rowsOf(sheet).at(row).at(2), edited);
    // Every other row must equal its post-sort snapshot, so the edit reached nobody else.
    for (int k = 0; k < sheet.vaulterCount(); ++k) {
        if (k != row)
            QCOMPARE(SheetRows::rowsOf(sheet).at(k), sorted.at(k));
    }
}

// Four payloads, each holding a NUL: a PNG under a picture name, the same PNG under a meet-style
// dated name, meet text with one NUL inside a name, and UTF-16 meet text.
void TestMendedFaults::binaryFileRefusedByOpenMeet_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("photo") << "photo.png" << pngBytes();
    QTest::newRow("photo named as a meet") << "2010-11-28.meet" << pngBytes();
    // sizeof spoilt - 1 drops the array's closing NUL, and the size-taking constructor keeps the
    // NUL inside "E\0f". Built from the bare literal, the QByteArray would end at that NUL.
    static const char spoilt[] = "Dee>W35>10>304.8>x>1>10\r\nE\0f>M30>9>1>x>1>9\r\n";
    QTest::newRow("one NUL in a meet") << "spoilt.meet" << QByteArray(spoilt, sizeof spoilt - 1);
    QTest::newRow("UTF-16 text") << "wide.meet" << utf16Bytes("Dee>W35>10>304.8>x>1>10\r\n");
}

void TestMendedFaults::binaryFileRefusedByOpenMeet()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // Guards every row's premise: a payload without a NUL would not exercise the refusal.
    QVERIFY(bytes.contains('\0'));
    const QString todays = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(writeBytes(todays, ThreeVaulters));
    const QString chosen = DataLocation::dataDirectory() + QLatin1Char('/') + fileName;
    QVERIFY(writeBytes(chosen, bytes));

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    // Marks a miss for Bob, so the snapshot holds a record made in this session as well as the
    // loaded data.
    click(*window, MeetSheet::MissColumn, 1);
    const SheetRows::Rows before = SheetRows::rowsOf(sheet);
    QCOMPARE(before.size(), 3);

    // Set just before the click, because the hook reads it only when the open dialog is asked for.
    m_dialogAnswer = chosen;
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);

    const QString message = window->statusBar()->currentMessage();
    // The status message must name the refused path in the platform's native separators and say
    // that it is not a meet file.
    QVERIFY2(message.contains(QDir::toNativeSeparators(chosen)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("not a meet file")), qPrintable(message));
    QCOMPARE(SheetRows::rowsOf(sheet), before);
    QCOMPARE(sheet.vaulterCount(), 3);
    // Every column still holds three entries, so no column was partly filled from the refused
    // file.
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 3);
    // The refused file on disk is left byte-for-byte as it was.
    QCOMPARE(readBytes(chosen), bytes);

    // The next make saves the meet that is on the sheet.
    click(*window, MeetSheet::MakeColumn, 0);
    const QByteArray saved = readBytes(todays);
    QVERIFY(!saved.contains('\0'));
    // Three newlines mean exactly the three vaulters' lines were written, with nothing read from
    // the refused file.
    QCOMPARE(saved.count('\n'), 3);
    QVERIFY(saved.startsWith("Ann Lee>W37>9-6>"));
}

void TestMendedFaults::binaryFileRefusedAtStartUp()
{
    // Here today's own meet file is the picture, so the refusal happens while the window is
    // starting.
    const QString todays = DataLocation::datedMeetPath(MeetDay);
    const QByteArray photo = pngBytes();
    QVERIFY(writeBytes(todays, photo));

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    // A refused start leaves an empty sheet rather than one filled from the picture's bytes.
    QCOMPARE(sheet.vaulterCount(), 0);
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.contains(QDir::toNativeSeparators(todays)), qPrintable(message));

    // The automatic save keeps the file under a numbered name before it saves.
    // A whole entry: Add refuses one with no age code or height.
    QTest::keyClicks(window->findChild<QLineEdit *>("txtName"), QStringLiteral("Dee"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtAge"), QStringLiteral("W35"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtHeight"), QStringLiteral("9-6"));
    QTest::mouseClick(window->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
    QCOMPARE(sheet.vaulterCount(), 1);
    // The make is what triggers the automatic save checked below.
    click(*window, MeetSheet::MakeColumn, 0);
    const QFileInfo today(todays);
    // completeBaseName drops only the last suffix, so the kept copy is the dated name with "
    // (1).meet" put in place of ".meet", beside the original. It must hold the photo unchanged.
    QCOMPARE(readBytes(today.dir().filePath(today.completeBaseName() + QStringLiteral(" (1).meet"))),
             photo);
    // After the copy is made, the dated file is overwritten with the sheet, whose only line is
    // Dee's.
    QVERIFY(readBytes(todays).startsWith("Dee>"));
}

// Each word of keys is what an official does: "tab:X" Tab into a column (O, X, ~,
// -, r), "click:X:2" a click on a cell (Name, O, X, ~), "sort:cmdFeet" a sort
// button, "down", "up", "home", "end", and the marker keys "space", "enter", "-"
// and "r". Every marker key must record for the vaulter highlighted at that moment,
// and for nobody else.
void TestMendedFaults::runKeys(VaultrixWindow &window, const QString &keys)
{
    const MeetSheet &sheet = window.session().sheet();
    // Maps a column word to its widget. "-" and "r" are the pass and retire columns, which are not
    // MeetSheet columns. An unknown word gives nullptr, so the following QVERIFY2 fails and names
    // that word.
    auto column = [&window](const QString &name) -> QWidget * {
        if (name == QLatin1String("-"))
            return window.passColumn();
        if (name == QLatin1String("r"))
            return window.retireColumn();
        const std::pair<const char *, MeetSheet::Column> columns[] = {
            {"Name", MeetSheet::NameColumn},
            {"O", MeetSheet::MakeColumn},
            {"X", MeetSheet::MissColumn},
            {"~", MeetSheet::UndoColumn}};
        for (const auto &[text, c] : columns) {
            if (name == QLatin1String(text))
                return window.columnView(c);
        }
        return nullptr;
    };
    // Moves go to whichever widget has focus, so they act in the column last tabbed into or
    // clicked.
    const QMap<QString, int> moves = {
        {"down", Qt::Key_Down}, {"up", Qt::Key_Up}, {"home", Qt::Key_Home}, {"end", Qt::Key_End}};
    const QMap<QString, int> markers = {{"space", Qt::Key_Space},
                                        {"enter", Qt::Key_Return},
                                        {"-", Qt::Key_Minus},
                                        {"r", Qt::Key_R}};
    // Words are split on single spaces. An empty script yields one empty word, which matches no
    // action or marker and fails at the marker check.
    for (const QString &word : keys.split(QLatin1Char(' '))) {
        const QStringList parts = word.split(QLatin1Char(':'));
        if (parts.at(0) == QLatin1String("tab")) {
            QWidget *target = column(parts.at(1));
            QVERIFY2(target, qPrintable(word));
            // Focus is set directly, with the Tab reason, rather than by sending Tab key presses
            // through the window's focus chain.
            target->setFocus(Qt::TabFocusReason);
        } else if (parts.at(0) == QLatin1String("click")) {
            // A click needs a SheetRowsView for rowRect. A word that maps to nothing gives a null
            // view and fails, naming the word.
            auto *view = qobject_cast<SheetRowsView *>(column(parts.at(1)));
            QVERIFY2(view, qPrintable(word));
            QTest::mouseClick(view, Qt::LeftButton, {},
                              view->rowRect(parts.at(2).toInt()).center());
        } else if (parts.at(0) == QLatin1String("sort")) {
            QTest::mouseClick(window.findChild<QPushButton *>(parts.at(1)), Qt::LeftButton);
        } else if (moves.contains(word)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(moves.value(word)));
        } else {
            QVERIFY2(markers.contains(word), qPrintable(word));
            // The frame is on the highlighted vaulter: there is one.
            const int highlighted = sheet.currentRow();
            QVERIFY2(highlighted >= 0, qPrintable(word + QStringLiteral(": nobody highlighted")));
            // Snapshots of the record column before and after the key. Exactly the highlighted row
            // must differ, and every other row must be unchanged.
            const QStringList before = sheet.items(MeetSheet::RecordColumn);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(markers.value(word)));
            const QStringList after = sheet.items(MeetSheet::RecordColumn);
            for (int row = 0; row < before.size(); ++row) {
                const QString who = sheet.item(MeetSheet::NameColumn, row);
                if (row == highlighted)
                    QVERIFY2(after.at(row) != before.at(row),
                             qPrintable(word + QStringLiteral(" missed ") + who));
                else
                    QVERIFY2(after.at(row) == before.at(row),
                             qPrintable(word + QStringLiteral(" went to ") + who));
            }
        }
    }
}

void TestMendedFaults::marksLandOnTheHighlightedVaulter_data()
{
    QTest::addColumn<QString>("keys");
    // Records are matched by name, sorted and joined with '|', so the test does not depend on the
    // order of rows after a sort. Tracing the first row: with the highlight on Ann, "down space"
    // in X gives Bob an X and "down -" gives Cy a P.
    QTest::addColumn<QString>("records"); // name=record for every vaulter
    // Ann Ash W40 10-0, Bob Bay M40 11-0, Cy Cole M50 9-6, added in this order.
    QTest::newRow("X, then - on the next row") << "tab:X down space down -"
                                               << "Ann Ash=10-0|Bob Bay=11-0X|Cy Cole=9-6P";
    QTest::newRow("Space at once after Add") << "tab:O space"
                                             << "Ann Ash=10-0O|Bob Bay=11-0|Cy Cole=9-6";
    QTest::newRow("arrows in the pass column") << "tab:- down space"
                                               << "Ann Ash=10-0|Bob Bay=11-0P|Cy Cole=9-6";
    QTest::newRow("r after a click on another name") << "click:X:1 click:Name:2 tab:X r"
                                                     << "Ann Ash=10-0|Bob Bay=11-0X|Cy Cole=9-6R";
    QTest::newRow("after a sort by height") << "click:Name:0 sort:cmdFeet tab:X space"
                                            << "Ann Ash=10-0X|Bob Bay=11-0|Cy Cole=9-6";
    QTest::newRow("undo after a sort by age") << "click:X:2 sort:cmdAge tab:~ space"
                                              << "Ann Ash=10-0|Bob Bay=11-0|Cy Cole=9-6";
    // "end space" retires Cy. Then "home up" stays on Ann at the top row, so Enter retires Ann.
    QTest::newRow("End and Home in the retirement column")
        << "tab:r end space home up enter"
        << "Ann Ash=10-0R|Bob Bay=11-0|Cy Cole=9-6R";
    QTest::newRow("Enter in O after arrows in X") << "tab:X down down tab:O enter"
                                                  << "Ann Ash=10-0|Bob Bay=11-0|Cy Cole=9-6O";
}

void TestMendedFaults::marksLandOnTheHighlightedVaulter()
{
    QFETCH(QString, keys);
    QFETCH(QString, records);
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    addByKeys(*window, "Ann Ash", "W40", "10-0");
    addByKeys(*window, "Bob Bay", "M40", "11-0");
    addByKeys(*window, "Cy Cole", "M50", "9-6");
    runKeys(*window, keys);
    // A failed QVERIFY2 inside runKeys returns only from runKeys. This return stops the final
    // comparison from running on a half-played script.
    if (QTest::currentTestFailed())
        return;
    const MeetSheet &sheet = window->session().sheet();
    QStringList byName;
    for (int row = 0; row < sheet.vaulterCount(); ++row)
        byName << sheet.item(MeetSheet::NameColumn, row) + QLatin1Char('=') +
                      sheet.item(MeetSheet::RecordColumn, row);
    // Sorting by the "name=" prefix gives the fixed order the expected strings use.
    byName.sort();
    QCOMPARE(byName.join(QLatin1Char('|')), records);
}

void TestMendedFaults::impossibleHeightRefused_data()
{
    // The editor cases refuse with the Add message followed by "Ann Lee keeps 9-6.". 21-0 at Add
    // and 21 in the editor are accepted at the top of the range.
    QTest::addColumn<QString>("where"); // "add" or "editor" (over Ann Lee, 9-6)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::newRow("Add 96") << "add"
                            << "96"
                            << "Height 96 is 96 feet: type 9-6 for 9 feet 6 inches.";
    QTest::newRow("Add 86") << "add"
                            << "86"
                            << "Height 86 is 86 feet: type 8-6 for 8 feet 6 inches.";
    QTest::newRow("Add 0") << "add"
                           << "0"
                           << "Height 0 is no bar: type feet and inches, such as 10-6.";
    QTest::newRow("Add 25-6") << "add"
                              << "25-6"
                              << "Height 25-6 is above 21 feet, higher than any bar.";
    QTest::newRow("Add 21-0, the highest bar") << "add"
                                               << "21-0"
                                               << "";
    QTest::newRow("editor 96") << "editor"
                               << "96"
                               << "Height 96 is 96 feet: type 9-6 for 9 feet 6 inches. Ann Lee "
                                  "keeps 9-6.";
    QTest::newRow("editor 0-0") << "editor"
                                << "0-0"
                                << "Height 0-0 is no bar: type feet and inches, such as 10-6. Ann "
                                   "Lee keeps 9-6.";
    QTest::newRow("editor 21") << "editor"
                               << "21"
                               << "";
}

void TestMendedFaults::impossibleHeightRefused()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), ThreeVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    if (where == QLatin1String("add")) {
        addByKeys(*window, "Dee Fox", "W35", text);
        // ThreeVaulters is loaded, so an accepted entry makes four vaulters and a refused one
        // leaves three.
        QCOMPARE(sheet.vaulterCount(), message.isEmpty() ? 4 : 3);
    } else {
        // Clicking a name puts focus in the height editor, as the next line asserts, before any
        // typing.
        click(*window, MeetSheet::NameColumn, 0);
        auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
        QCOMPARE(QApplication::focusWidget(), editor);
        // Selecting everything first makes the typed text replace "9-6" instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // An accepted height is stored exactly as typed, so "21" stays "21". A refused one leaves
        // "9-6".
        QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0),
                 message.isEmpty() ? text : QStringLiteral("9-6"));
    }
    // The status message is checked only when a refusal is expected.
    if (!message.isEmpty())
        QCOMPARE(window->statusBar()->currentMessage(), message);
}

// A row saved before such heights were refused is listed with its note, unplaced.
void TestMendedFaults::impossibleHeightInAFileIsNotPlaced()
{
    // The line with height 96 is put first, so Al Bo is row 0 and Bob Hart moves to row 2.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay),
                       "Al Bo>M40>96>2926.08> 104-6.72>3186>96O\r\n" + ThreeVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    click(*window, MeetSheet::MakeColumn, 2); // Bob clears 12-6
    // Standings are computed from the live sheet and the session's factors after Bob's make.
    const QList<StandingRow> standings =
        computeStandings(window->session().sheet(), window->session().factors());
    // All four rows are listed, including Al Bo, whose place is 0, meaning unplaced, and whose
    // note carries the refusal text. Only Bob's place is checked among the others.
    QCOMPARE(standings.size(), 4);
    for (const StandingRow &row : standings) {
        if (row.name == QLatin1String("Al Bo")) {
            QCOMPARE(row.place, 0);
            QVERIFY2(row.readingNote.contains("Height 96 is 96 feet"), qPrintable(row.readingNote));
        } else if (row.name == QLatin1String("Bob Hart")) {
            QCOMPARE(row.place, 1);
        }
    }
}

// Asked in the window's own box: Enter answers No, and nothing is recorded.
void TestMendedFaults::secondMakeAtAClearedBarIsAsked()
{
    // Built without openWindow's hooks, so the window's real QMessageBox is the one that asks. No
    // meet file is written first, so Ann, added below, is row 0.
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addByKeys(window, "Ann Lee", "W37", "10-0");
    const MeetSheet &sheet = window.session().sheet();
    click(window, MeetSheet::MakeColumn, 0);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("10-0O"));

    QString asked;
    // Arms a 10 ms poll before the click, because the modal box keeps the click from returning
    // until the box is closed. Each tick returns until a QMessageBox is the active modal widget.
    // It then stores the box's text, answers Yes by clicking or No by pressing Enter, and deletes
    // itself.
    auto answer = [&asked](bool yes) {
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &asked, yes] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text();
            if (yes)
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
            poll->deleteLater();
        });
        poll->start();
    };
    // The file's bytes before the question, to show that a No changes nothing on disk either.
    const QByteArray saved = readBytes(DataLocation::datedMeetPath(MeetDay));
    answer(false);
    click(window, MeetSheet::MakeColumn, 0);
    QCOMPARE(asked, QStringLiteral("Ann Lee already cleared 10-0. Record another make at 10-0?"));
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("10-0O"));
    QCOMPARE(readBytes(DataLocation::datedMeetPath(MeetDay)), saved);

    answer(true);
    click(window, MeetSheet::MakeColumn, 0);
    // Yes appends a new group with its own bar header after the first make.
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("10-0O (305) O"));

    // Once the bar goes up, a make is no question.
    asked.clear();
    click(window, MeetSheet::NameColumn, 0);
    auto *editor = window.findChild<QLineEdit *>("txtChangeHeight");
    editor->selectAll();
    // With the bar raised to 10-6, the next make is a first make at a new bar and gets a third
    // group without a question.
    QTest::keyClicks(editor, "10-6");
    QTest::keyClick(editor, Qt::Key_Return);
    click(window, MeetSheet::MakeColumn, 0);
    QCOMPARE(asked, QString());
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("10-0O (305) O (320) O"));
}

void TestMendedFaults::undoTakesTheEmptiedGroupAway()
{
    // An older record that kept an empty group: it reads and counts as before.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay),
                       "Cy Dee>M45>9-6>289.56> x>1>9-0O (2926) (290) XO\r\n"));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    addByKeys(*window, "Ann Lee", "W37", "9-0");
    click(*window, MeetSheet::MakeColumn, 1);
    // A bar typed wrong, a miss at it, undone.
    click(*window, MeetSheet::NameColumn, 1);
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
    editor->selectAll();
    QTest::keyClicks(editor, "9-8");
    QTest::keyClick(editor, Qt::Key_Return);
    // A miss at the mistyped 9-8 opens a new group headed by that bar.
    click(*window, MeetSheet::MissColumn, 1);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("9-0O (295) X"));
    click(*window, MeetSheet::UndoColumn, 1);
    // Undoing the only mark of that group removes its header too, leaving the record as it was
    // before the miss.
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("9-0O"));
    // The bar as meant.
    click(*window, MeetSheet::NameColumn, 1);
    editor->selectAll();
    QTest::keyClicks(editor, "9-6");
    QTest::keyClick(editor, Qt::Key_Return);
    click(*window, MeetSheet::MakeColumn, 1);
    // The make at 9-6 opens a group of its own, and no trace of the undone group remains.
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("9-0O (290) O"));

    const QList<StandingRow> standings =
        computeStandings(window->session().sheet(), window->session().factors());
    QCOMPARE(standings.size(), 2);
    for (const StandingRow &row : standings) {
        QVERIFY(row.place > 0);
        if (row.name == QLatin1String("Cy Dee")) {
            // On the card, headers read as feet and inches, with (290) shown as (9-6). Cy's empty
            // group does not appear, and his XO counts two attempts at his cleared bar.
            QCOMPARE(row.record, QStringLiteral("9-0O (9-6) XO"));
            QCOMPARE(row.attemptsAtCleared, 2);
        } else {
            // Ann's card shows only the 9-6 group, without the undone 9-8 group.
            QCOMPARE(row.record, QStringLiteral("9-0O (9-6) O"));
        }
    }
}

// The sheet paints its own cell colours: its text must read on them (4.5 to 1)
// whatever the desktop's palette, here one turned dark while the window was open.
void TestMendedFaults::textReadsUnderADarkPalette()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), ThreeVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    click(*window, MeetSheet::MissColumn, 1); // Bob highlighted, with a record
    typeOver(*window, "txtHeight", "96");     // a refused field

    // The original palette is restored before the final verify, so a failure does not leave the
    // dark palette for later cases in the same application.
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(dark);
    // Lets the palette change reach every widget before any of them is grabbed.
    QApplication::processEvents();

    // Checks the pass and retire columns along with every MeetSheet column.
    QList<SheetRowsView *> views = {window->passColumn(), window->retireColumn()};
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        views << window->columnView(MeetSheet::Column(c));
    QStringList unreadable;
    for (SheetRowsView *view : views) {
        const QImage image = view->grab().toImage();
        // Three rows, one for each vaulter in ThreeVaulters.
        for (int row = 0; row < 3; ++row) {
            const double contrast = textContrast(image, view->rowRect(row));
            // Every failing cell is collected rather than stopping at the first, so the failure
            // message lists each one.
            if (contrast < TextContrast::Least)
                unreadable << QStringLiteral("%1 row %2: %3")
                                  .arg(view->objectName())
                                  .arg(row)
                                  .arg(contrast);
        }
    }
    auto *height = window->findChild<QLineEdit *>("txtHeight");
    // The field's rect is shrunk by 2 pixels on every side before textContrast adds its own
    // 1-pixel margin, so the background is sampled 3 pixels in from the top-right corner.
    const double field =
        textContrast(height->grab().toImage(), height->rect().adjusted(2, 2, -2, -2));
    if (field < TextContrast::Least)
        unreadable << QStringLiteral("refused height: %1").arg(field);
    QApplication::setPalette(saved);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
}

// Creates the QApplication and runs every private slot. The moc include supplies the Q_OBJECT code
// for a class declared in this .cpp.
QTEST_MAIN(TestMendedFaults)
#include "tst_mendedfaults.moc"
