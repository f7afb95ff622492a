// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HeightEditorState.h"

#include "session/MeetSession.h"
#include "sheet/MeetSheet.h"
#include "sheet/SheetSorter.h"
#include "support/EnteredVaulters.h"
#include "support/TemporaryHome.h"
#include "support/VaulterRows.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Adds one M37 vaulter whose height and record are both `feet`, then sizes the columns; the
// centimetres go in as given, even a word such as "stale" or a "1" that does not match the feet.
void addRow(MeetSheet &sheet, const QString &name, const QString &feet, const QString &metric)
{
    addVaulter(sheet, {name, QStringLiteral("M37"), feet, metric, QStringLiteral(" 13-0.25"),
                       QStringLiteral("397"), feet});
    sheet.SizeColumns();
}

// Makes the cell current and then selects its row, the two steps through which the editor sees a
// click.
void select(MeetSheet &sheet, MeetSheet::Column column, int row)
{
    sheet.setCurrentItem(column, row);
    sheet.selectRow(column);
}

} // namespace

class TestHeightEditor : public QObject
{
    Q_OBJECT

private slots:
    void laysOverTheSelectedRow_data();
    void laysOverTheSelectedRow();
    void followsSelectionWhenAlreadyEmpty();
    void followsItsVaulterThroughASort();
    void hiddenWhileNoRowIsCurrent_data();
    void hiddenWhileNoRowIsCurrent();
    void followsTheSessionsCommands();
};

void TestHeightEditor::laysOverTheSelectedRow_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("takesTheKeys");
    // The expected tops step by 200 per row from 830 at row 0: row 2 is 830 + 2 × 200 = 1230, row
    // 3 is 1430.
    QTest::newRow("name, row 0") << int(MeetSheet::NameColumn) << 0 << 830 << true;
    QTest::newRow("height, row 2") << int(MeetSheet::HeightColumn) << 2 << 1230 << true;
    QTest::newRow("graded, row 1") << int(MeetSheet::GradedCentimetresColumn) << 1 << 1030 << true;
    QTest::newRow("number, row 3") << int(MeetSheet::NumberColumn) << 3 << 1430 << true;
    // A click on O, X, ~ or Del leaves the keys where they were.
    QTest::newRow("make, row 1") << int(MeetSheet::MakeColumn) << 1 << 1030 << false;
    QTest::newRow("delete, row 3") << int(MeetSheet::DeleteColumn) << 3 << 1430 << false;
}

void TestHeightEditor::laysOverTheSelectedRow()
{
    QFETCH(int, source);
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(bool, takesTheKeys);
    MeetSheet sheet;
    // Four different heights, so the editor's text shows which row it took; row 1 starts with a
    // blank.
    const QStringList feet = {"10", " 11", "12-6", "13"};
    for (int i = 0; i < 4; ++i)
        addRow(sheet, QStringLiteral("V%1").arg(i), feet.at(i), QStringLiteral("stale"));
    HeightEditorState editor(sheet);
    QVERIFY(!editor.isVisible());
    // The spy counts only the focus requests made after this line, so the editor's construction
    // adds none.
    QSignalSpy focus(&editor, &HeightEditorState::focusRequested);

    select(sheet, MeetSheet::Column(source), row);

    QVERIFY(editor.isVisible());
    QCOMPARE(editor.row(), row);
    QCOMPARE(editor.top(), top);
    QCOMPARE(focus.count(), takesTheKeys ? 1 : 0);
    // The row's height as selecting leaves it, blanks trimmed.
    QCOMPARE(editor.text(), feet.at(row).trimmed());
}

void TestHeightEditor::followsSelectionWhenAlreadyEmpty()
{
    MeetSheet sheet;
    // A vaulter with no height at all: the editor over it shows empty text, and moving on must
    // still load the next row's height.
    addRow(sheet, QStringLiteral("NoHeight"), QString(), QString());
    addRow(sheet, QStringLiteral("Bob"), QStringLiteral("11"), QStringLiteral("1"));
    HeightEditorState editor(sheet);
    select(sheet, MeetSheet::NameColumn, 0);
    QCOMPARE(editor.text(), QString());

    select(sheet, MeetSheet::NameColumn, 1);
    QCOMPARE(editor.text(), QStringLiteral("11"));
    // 11 feet is 132 inches × 2.54 = 335.28, not the "1" the row went in with.
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), QStringLiteral("335.28"));
}

void TestHeightEditor::followsItsVaulterThroughASort()
{
    MeetSheet sheet;
    addVaulter(sheet, {"Ann", "W37", "9-6", "289.56", "", "", "9-6"});
    addVaulter(sheet, {"Bob", "M30", "12-6", "381", "", "", "12-6"});
    HeightEditorState editor(sheet);
    select(sheet, MeetSheet::NameColumn, 0);
    QCOMPARE(editor.text(), QStringLiteral("9-6"));

    // The sort puts the greater height first: 12-6 over 9-6, so Bob takes row 0 and Ann row 1.
    sortSheet(sheet, SortKey::Height);

    // Ann went to the second line, and the editor with her.
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 1), QStringLiteral("Ann"));
    QCOMPARE(sheet.currentRow(), 1);
    QCOMPARE(editor.row(), 1);
    // The same top that row 1 has in the table above.
    QCOMPARE(editor.top(), 1030);
    QCOMPARE(editor.text(), QStringLiteral("9-6"));
    // The next height confirmed is Ann's; Bob's stays as it was.
    sheet.applyHeight(sheet.currentRow(), QStringLiteral("9-"));
    QCOMPARE(editor.text(), QStringLiteral("9-"));
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), QStringLiteral("9-"));
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("12-6"));
    // 381 is 12-6, that is 150 inches × 2.54, left as it was by Ann's change.
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("381"));
}

void TestHeightEditor::hiddenWhileNoRowIsCurrent_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("row removed") << false;
    QTest::newRow("sheet cleared") << true;
}

void TestHeightEditor::hiddenWhileNoRowIsCurrent()
{
    QFETCH(bool, clear);
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12"), QStringLiteral("365.76"));
    addRow(sheet, QStringLiteral("Bob"), QStringLiteral("11"), QStringLiteral("335.28"));
    HeightEditorState editor(sheet);
    select(sheet, MeetSheet::HeightColumn, 0);
    QVERIFY(editor.isVisible());
    // Removing the only selected row and clearing the sheet must both leave no row current (-1)
    // and the editor hidden.
    if (clear)
        sheet.ClearSheet();
    else
        sheet.removeRow(0);
    QVERIFY(!editor.isVisible());
    QCOMPARE(sheet.currentRow(), -1);
}

// The editor as the session's commands leave it: hidden at start, after a removal
// and after New, over the row still selected when a removal is answered No.
void TestHeightEditor::followsTheSessionsCommands()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    // The session's day comes from this lambda, fixed so that every run sees the same date.
    MeetSession session([] { return QDate(2010, 12, 5); });
    // The editor is attached before startUp, so it has to be hidden over the fresh sheet from the
    // start.
    HeightEditorState editor(session.sheet());
    session.startUp();
    QVERIFY(!editor.isVisible());
    addVaulter(session, QStringLiteral("Ann"), QStringLiteral("M37"), QStringLiteral("12-6"));
    addVaulter(session, QStringLiteral("Bob"), QStringLiteral("M30"), QStringLiteral("11"));

    bool answer = false;
    // Every confirmation is answered with `answer`, which the test flips between the two Delete
    // clicks.
    session.setConfirmHook([&answer](const QString &, const QString &) { return answer; });
    // Answered No: Bob stays, row 1 stays selected and the editor sits over it with his height.
    session.clickColumn(MeetSheet::DeleteColumn, 1);
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.row(), 1);
    QCOMPARE(editor.text(), QStringLiteral("11"));

    answer = true;
    session.clickColumn(MeetSheet::DeleteColumn, 1);
    QVERIFY(!editor.isVisible());

    session.clickColumn(MeetSheet::NameColumn, 0);
    QVERIFY(editor.isVisible());
    session.newMeet();
    QVERIFY(!editor.isVisible());
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so these tests run with no widgets shown.
QTEST_GUILESS_MAIN(TestHeightEditor)
#include "tst_heighteditor.moc"
