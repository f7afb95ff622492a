// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/MeetSheet.h"
#include "support/SheetRows.h"
#include "support/VaulterRows.h"

#include "session/MeetSession.h"
#include "support/TemporaryHome.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The eight columns that carry a vaulter's data. A selection must move the current item of every
// one of them to the chosen row, and selectRow checks this column by column.
const MeetSheet::Column DataColumns[] = {
    MeetSheet::NameColumn,
    MeetSheet::AgeColumn,
    MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn,
    MeetSheet::NumberColumn,
    MeetSheet::GradedHeightColumn,
    MeetSheet::GradedCentimetresColumn,
    MeetSheet::RecordColumn,
};

const MeetSheet::Column MarkerColumns[] = {MeetSheet::DeleteColumn, MeetSheet::MakeColumn,
                                           MeetSheet::MissColumn, MeetSheet::UndoColumn};

// Appends a row the way the sheet's own commands do, every column at once.
void addRow(MeetSheet &sheet, const QString &name, const QString &feet, const QString &metric)
{
    // Fields go in the sheet's order: name, age, height, centimetres, graded height, graded
    // centimetres and record. The record starts as the height itself, so a fresh row's record
    // reads like "12-6" until a make or miss adds a mark.
    addVaulter(sheet, {name, QStringLiteral("M37"), feet, metric, QStringLiteral(" 13-0.3"),
                       QStringLiteral("397"), feet});
    // Resizing after each row keeps the column heights in step with the row count, which is how
    // sizeColumns expects them.
    sheet.SizeColumns();
}

} // namespace

class TestMeetSheet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sizeColumns_data();
    void sizeColumns();
    void clearSheetEmptiesEveryColumn();
    void selectRow_data();
    void selectRow();
    void selectRowTwiceChangesNothing();
    void clickTable_data();
    void clickTable();
    void clickBelowLastRowDoesNothing();
    void replacingAnItemKeepsTheCurrentRow();
    void heightEditKeyByKey_data();
    void heightEditKeyByKey();
    void emptyHeightEditPutsTheRowsHeightBack();
    void rowsKeepTheirOrderAcrossBlocks_data();
    void rowsKeepTheirOrderAcrossBlocks();
    void aCopyOfTheRowsKeepsThemAsTheyWere();

private:
    // Replaced in init, so the previous test's home is destroyed before the next one is made.
    std::unique_ptr<TemporaryHome> m_home;
};

// Every test gets a data directory of its own: a make saves the meet there.
void TestMeetSheet::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

// Every column is expected to be 200 per row plus 200 for the empty sheet, that is 200 × (rows +
// 1): one row gives 400, ten give 2200, 163 give 32800 and 32767 give 6553600.
void TestMeetSheet::sizeColumns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::newRow("empty") << 0 << 200;
    QTest::newRow("one") << 1 << 400;
    QTest::newRow("ten") << 10 << 2200;
    QTest::newRow("162") << 162 << 32600;
    // Past the old 16-bit limit the heights keep growing instead of wrapping.
    QTest::newRow("163") << 163 << 32800;
    QTest::newRow("full") << 32767 << 6553600;
}

void TestMeetSheet::sizeColumns()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    MeetSheet sheet;
    // Only the count is set and no items are added, so the heights must follow from the count
    // alone.
    sheet.setVaulterCount(rows);
    sheet.SizeColumns();
    // All columns, data and marker alike, share one height.
    for (MeetSheet::Column column : SheetRows::AllColumns)
        QCOMPARE(sheet.columnHeight(column), height);
}

// Two filled rows and a selected row make sure the clear resets the current items and heights as
// well as the items.
void TestMeetSheet::clearSheetEmptiesEveryColumn()
{
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12-6"), QStringLiteral("381"));
    addRow(sheet, QStringLiteral("Bob"), QStringLiteral("11"), QStringLiteral("335.28"));
    sheet.setCurrentItem(MeetSheet::NameColumn, 1);
    sheet.selectRow(MeetSheet::NameColumn);

    sheet.ClearSheet();

    QCOMPARE(sheet.vaulterCount(), 0);
    for (MeetSheet::Column column : SheetRows::AllColumns) {
        QCOMPARE(sheet.count(column), 0);
        QCOMPARE(sheet.currentItem(column), -1);
        // 200 is the height of an empty sheet, as in sizeColumns.
        QCOMPARE(sheet.columnHeight(column), 200);
    }
}

// Each data column serves as the source at rows 0 and 2. The graded centimetres column also takes
// rows 1 and 3, so each of the four rows is selected at least once.
void TestMeetSheet::selectRow_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("row");
    for (MeetSheet::Column column : DataColumns) {
        const QByteArray name = MeetSheet::columnName(column).toLatin1();
        QTest::newRow(name + " row 0") << int(column) << 0;
        QTest::newRow(name + " row 2") << int(column) << 2;
    }
    QTest::newRow("row 1") << int(MeetSheet::GradedCentimetresColumn) << 1;
    QTest::newRow("row 3") << int(MeetSheet::GradedCentimetresColumn) << 3;
}

// Every centimetres cell starts as "stale" so the test can tell which row the selection
// recomputes. The make column's current item is set to 3 first to show that marker columns keep
// their own.
void TestMeetSheet::selectRow()
{
    QFETCH(int, source);
    QFETCH(int, row);
    MeetSheet sheet;
    const QString feet[] = {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12-6"),
                            QStringLiteral("13")};
    for (int i = 0; i < 4; ++i)
        addRow(sheet, QStringLiteral("V%1").arg(i), feet[i], QStringLiteral("stale"));
    sheet.setCurrentItem(MeetSheet::MakeColumn, 3);
    // The spy is made after the setup, so only the selection under test is counted.
    QSignalSpy selected(&sheet, &MeetSheet::rowSelected);

    sheet.setCurrentItem(MeetSheet::Column(source), row);
    sheet.selectRow(MeetSheet::Column(source));

    for (MeetSheet::Column column : DataColumns)
        QCOMPARE(sheet.currentItem(column), row);
    QCOMPARE(sheet.currentItem(MeetSheet::MakeColumn), 3);
    QCOMPARE(sheet.currentItem(MeetSheet::DeleteColumn), -1);
    QCOMPARE(selected.count(), 1);
    // The signal carries the source column and the row, in that order.
    QCOMPARE(selected.at(0), (QVariantList{source, row}));
    // Selecting puts the row's height in force again and derives its centimetres.
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, row), feet[row]);
    // Centimetres are feet × 30.48 plus inches × 2.54: "10" gives 304.8, "12-6" gives 365.76 +
    // 15.24 = 381 and "13" gives 396.24.
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, row),
             QStringList({"304.8", "335.28", "381", "396.24"}).at(row));
    // The next row, wrapping from 3 to 0, keeps its stale value, because only the selected row is
    // recomputed.
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, (row + 1) % 4), QStringLiteral("stale"));
}

// The height " 11 " is padded and its centimetres "1" do not match it. The first selection trims
// the height to "11" and sets 335.28, and a second selection must leave both exactly as they are.
void TestMeetSheet::selectRowTwiceChangesNothing()
{
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral(" 11 "), QStringLiteral("1"));
    sheet.setCurrentItem(MeetSheet::HeightColumn, 0);
    sheet.selectRow(MeetSheet::HeightColumn);
    const QString feet = sheet.item(MeetSheet::HeightColumn, 0);
    const QString metric = sheet.item(MeetSheet::CentimetresColumn, 0);
    sheet.selectRow(MeetSheet::HeightColumn);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), feet);
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), metric);
    QCOMPARE(feet, QStringLiteral("11"));
    QCOMPARE(metric, QStringLiteral("335.28"));
}

// Every data column selects row 1 and leaves its record alone. A make appends "O" to the record
// and a miss appends "X".
void TestMeetSheet::clickTable_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("selects");
    QTest::addColumn<QString>("record");
    for (MeetSheet::Column column : DataColumns)
        QTest::newRow(MeetSheet::columnName(column).toLatin1()) << int(column) << true << "12-6";
    QTest::newRow("lstMake") << int(MeetSheet::MakeColumn) << true << "12-6O";
    QTest::newRow("lstMiss") << int(MeetSheet::MissColumn) << true << "12-6X";
    // No mark to take back: the opening height stays.
    QTest::newRow("lstUndo") << int(MeetSheet::UndoColumn) << true << "12-6";
}

void TestMeetSheet::clickTable()
{
    QFETCH(int, column);
    QFETCH(bool, selects);
    QFETCH(QString, record);
    // The lambda fixes the session's today. startUp runs before the sheet is used.
    MeetSession session([] { return QDate(2010, 12, 5); });
    session.startUp();
    MeetSheet &sheet = session.sheet();
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12-6"), QStringLiteral("381"));
    // Both rows hold the same data, so any change that reached row 0 would show as a record other
    // than "12-6".
    addRow(sheet, QStringLiteral("Bob"), QStringLiteral("12-6"), QStringLiteral("381"));

    session.clickColumn(MeetSheet::Column(column), 1);

    QCOMPARE(sheet.currentRow(), selects ? 1 : -1);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), record);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6"));
}

// With only one row, row 1 lies below the last. A click there in any column must change no item,
// select nothing and emit nothing.
void TestMeetSheet::clickBelowLastRowDoesNothing()
{
    MeetSession session([] { return QDate(2010, 12, 5); });
    session.startUp();
    MeetSheet &sheet = session.sheet();
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12-6"), QStringLiteral("381"));
    QSignalSpy changes(&sheet, &MeetSheet::itemChanged);
    QSignalSpy selected(&sheet, &MeetSheet::rowSelected);
    for (MeetSheet::Column column : SheetRows::AllColumns)
        session.clickColumn(column, 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(sheet.currentRow(), -1);
    QCOMPARE(selected.count(), 0);
}

// Row 1 is selected first. Replacing the text in row 0, and then in row 1 itself, must not move
// the current item.
void TestMeetSheet::replacingAnItemKeepsTheCurrentRow()
{
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12-6"), QStringLiteral("381"));
    addRow(sheet, QStringLiteral("Bob"), QStringLiteral("11"), QStringLiteral("335.28"));
    sheet.setCurrentItem(MeetSheet::NameColumn, 1);
    sheet.selectRow(MeetSheet::NameColumn);
    sheet.setItem(MeetSheet::NameColumn, 0, QStringLiteral("Anne"));
    sheet.setItem(MeetSheet::NameColumn, 1, QStringLiteral("Bobby"));
    QCOMPARE(sheet.currentItem(MeetSheet::NameColumn), 1);
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 1), QStringLiteral("Bobby"));
}

// The texts are applied one at a time, and feet and metric give the height text and centimetres
// expected after each. "9-1" gives 274.32 + 2.54 = 276.86 and "9-10" gives 274.32 + 25.4 = 299.72,
// while a trailing "-" or "." adds nothing. A lone blank reads as "0", and with a leading blank "
// 12" still gives 30.48, the same value as " 1".
void TestMeetSheet::heightEditKeyByKey_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("feet");
    QTest::addColumn<QStringList>("metric");
    QTest::newRow("11 to 12") << QStringList{"1", "12"} << QStringList{"1", "12"}
                              << QStringList{"30.48", "365.76"};
    QTest::newRow("9.") << QStringList{"9", "9."} << QStringList{"9", "9."}
                        << QStringList{"274.32", "274.32"};
    QTest::newRow("9-10") << QStringList{"9", "9-", "9-1", "9-10"}
                          << QStringList{"9", "9-", "9-1", "9-10"}
                          << QStringList{"274.32", "274.32", "276.86", "299.72"};
    QTest::newRow("blank then 12") << QStringList{" ", " 1", " 12"} << QStringList{" ", " 1", " 12"}
                                   << QStringList{"0", "30.48", "30.48"};
}

// Each text a confirmed edit, as a key typed into the editor once was.
void TestMeetSheet::heightEditKeyByKey()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, feet);
    QFETCH(QStringList, metric);
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("11"), QStringLiteral("335.28"));
    sheet.setCurrentItem(MeetSheet::HeightColumn, 0);
    sheet.selectRow(MeetSheet::HeightColumn);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("11"));
    for (int i = 0; i < texts.size(); ++i) {
        // applyHeight returns the text it leaves in the height column, so the test compares it
        // both as the return value and as the item.
        QCOMPARE(sheet.applyHeight(0, texts.at(i)), feet.at(i));
        QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), feet.at(i));
        QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), metric.at(i));
    }
    // The graded columns wait for the next make.
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("397"));
}

// After the edit to "1", an empty text returns "1" and keeps it. Here "back" means the height last
// applied, not the "12" the row was selected with.
void TestMeetSheet::emptyHeightEditPutsTheRowsHeightBack()
{
    MeetSheet sheet;
    addRow(sheet, QStringLiteral("Ann"), QStringLiteral("12"), QStringLiteral("365.76"));
    sheet.setCurrentItem(MeetSheet::HeightColumn, 0);
    sheet.selectRow(MeetSheet::HeightColumn);
    QCOMPARE(sheet.applyHeight(0, QStringLiteral("1")), QStringLiteral("1"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("30.48"));
    QCOMPARE(sheet.applyHeight(0, QString()), QStringLiteral("1"));
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("1"));

    // A leading blank goes when the row is next selected.
    sheet.applyHeight(0, QStringLiteral(" 12"));
    // Selecting again trims " 12" to "12" and recomputes 365.76 from it.
    sheet.selectRow(MeetSheet::HeightColumn);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("12"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("365.76"));
}

// Positions cluster around 64 and 128 and include the first and last rows. Insertion also takes
// 130, just past the end.
void TestMeetSheet::rowsKeepTheirOrderAcrossBlocks_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("at");
    for (int at : {0, 1, 63, 64, 65, 127, 128, 129}) {
        QTest::newRow(qPrintable(QStringLiteral("insert before %1").arg(at))) << true << at;
        QTest::newRow(qPrintable(QStringLiteral("remove %1").arg(at))) << false << at;
    }
    QTest::newRow("insert at the end") << true << 130;
}

// 130 rows fill two blocks and start a third; a row that comes or goes anywhere
// moves every later row by one, across the blocks, and the current rows with them.
void TestMeetSheet::rowsKeepTheirOrderAcrossBlocks()
{
    QFETCH(bool, insert);
    QFETCH(int, at);
    MeetSheet sheet;
    QStringList names;
    for (int i = 0; i < 130; ++i) {
        names << QStringLiteral("V%1").arg(i);
        addVaulter(sheet, namedRow(names.last(), QStringLiteral("M37"), QStringLiteral("12-6")));
    }
    // The current name sits on the last row and the current make on the first, so shifting is
    // checked at both ends.
    sheet.setCurrentItem(MeetSheet::NameColumn, 129);
    sheet.setCurrentItem(MeetSheet::MakeColumn, 0);

    if (insert) {
        names.insert(at, QStringLiteral("New"));
        sheet.insertRow(at, namedRow(QStringLiteral("New")));
    } else {
        names.removeAt(at);
        sheet.removeRow(at);
    }

    // NumberColumn must keep one entry per row after the change.
    QCOMPARE(sheet.rowCount(), names.size());
    QCOMPARE(sheet.items(MeetSheet::NameColumn), names);
    QCOMPARE(sheet.count(MeetSheet::NumberColumn), names.size());
    // The last row's make cell reads "O" whether that row ends up being V129 or the inserted one.
    QCOMPARE(sheet.item(MeetSheet::MakeColumn, int(names.size()) - 1), QStringLiteral("O"));
    // The current name follows V129 to its new index. Removing V129 itself leaves a current item
    // whose name reads empty.
    QCOMPARE(sheet.item(MeetSheet::NameColumn, sheet.currentItem(MeetSheet::NameColumn)),
             !insert && at == 129 ? QString() : QStringLiteral("V129"));
    const int make = sheet.currentItem(MeetSheet::MakeColumn);
    // Inserting at 0 pushes the current make from 0 to 1, and removing row 0 clears it to -1. Any
    // other change leaves it at 0.
    QCOMPARE(make, insert && at == 0 ? 1 : !insert && at == 0 ? -1 : 0);
    // The new row jumps last.
    if (insert)
        QCOMPARE(sheet.jumpOrder().rowsInOrder(sheet.rowCount()).back(), at);
}

// The rows handed to another thread stay as they were when the sheet changes.
void TestMeetSheet::aCopyOfTheRowsKeepsThemAsTheyWere()
{
    MeetSheet sheet;
    for (int i = 0; i < 100; ++i)
        addVaulter(sheet, namedRow(QStringLiteral("V%1").arg(i), QStringLiteral("M37")));
    // The blocks are taken before any change. Then row 70 is renamed and row 3 removed, which
    // moves "Changed" to index 69, and a row is inserted at 90.
    const MeetSheet::RowBlocks blocks = sheet.rowBlocks();
    sheet.setItem(MeetSheet::NameColumn, 70, QStringLiteral("Changed"));
    sheet.removeRow(3);
    sheet.insertRow(90, namedRow(QStringLiteral("New")));

    MeetSheet copy;
    // The copy built from the earlier blocks must still hold V0 to V99 unchanged.
    copy.setRows(blocks, sheet.numbers());
    QCOMPARE(copy.rowCount(), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(copy.item(MeetSheet::NameColumn, i), QStringLiteral("V%1").arg(i));
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 69), QStringLiteral("Changed"));
}

// Runs under QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestMeetSheet)
#include "tst_meetsheet.moc"
