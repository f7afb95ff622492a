// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/SheetSorter.h"

#include "sheet/MeetSheet.h"
#include "support/SheetRows.h"
#include "support/VaulterRows.h"
#include "text/TextConventions.h"

#include <QObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <array>

namespace {

// One vaulter's texts in the seven columns that move with the row.
struct Row
{
    // The seven texts in the column order rowAt reads them: feet, metric, gFeet and gMetric sit in
    // HeightColumn, CentimetresColumn, GradedHeightColumn and GradedCentimetresColumn.
    QString name, age, feet, metric, gFeet, gMetric, record;

    // The defaulted comparison matches all seven strings member by member, so one QCOMPARE checks
    // that a whole row moved together.
    bool operator==(const Row &) const = default;
};

void appendRow(MeetSheet &sheet, const Row &row)
{
    // The brace list keeps Row's field order, which is the order rowAt reads the columns back in.
    addVaulter(sheet,
               {row.name, row.age, row.feet, row.metric, row.gFeet, row.gMetric, row.record});
}

// Sorts by the key a sort button's word names.
void sortByWord(MeetSheet &sheet, const QString &word)
{
    // An unknown word yields an empty optional, and QVERIFY then records the failure and returns
    // from this helper without sorting. The calling test goes on and fails later on its own
    // comparisons.
    const std::optional<SortKey> key = sortKeyNamed(word);
    QVERIFY(key);
    sortSheet(sheet, *key);
}

Row rowAt(const MeetSheet &sheet, int k)
{
    return {sheet.item(MeetSheet::NameColumn, k),
            sheet.item(MeetSheet::AgeColumn, k),
            sheet.item(MeetSheet::HeightColumn, k),
            sheet.item(MeetSheet::CentimetresColumn, k),
            sheet.item(MeetSheet::GradedHeightColumn, k),
            sheet.item(MeetSheet::GradedCentimetresColumn, k),
            sheet.item(MeetSheet::RecordColumn, k)};
}

// The word "height" sorts on the centimetres text, not the feet text. Every other word, "graded"
// included, falls through to GradedCentimetresColumn.
MeetSheet::Column keyColumn(const QString &key)
{
    if (key == QLatin1String("name"))
        return MeetSheet::NameColumn;
    if (key == QLatin1String("age"))
        return MeetSheet::AgeColumn;
    if (key == QLatin1String("height"))
        return MeetSheet::CentimetresColumn;
    return MeetSheet::GradedCentimetresColumn;
}

// Rows named by `names`, with `values` in the key's column. The other columns get
// texts of their own row that would sort in the opposite direction, so that
// reading the wrong column shows.
QList<Row> rowsFor(const QString &key, const QStringList &names, const QStringList &values)
{
    QList<Row> rows;
    const int n = int(names.size());
    for (int r = 0; r < n; ++r) {
        // Counts down as r counts up. With four rows, rows 0 to 3 get "4", "3", "2" and "1", so
        // ages run M4 down to M1 and metric runs 4 down to 1. gMetric takes r itself and runs 0 up
        // to 3.
        const QString reversed = QString::number(n - r);
        Row row{names[r],
                QStringLiteral("M") + reversed,
                names[r] + QStringLiteral("-feet"),
                reversed,
                names[r] + QStringLiteral("-gfeet"),
                QString::number(r),
                names[r] + QStringLiteral("-record")};
        // An empty values list makes each row's own name its key value, which is how the name rows
        // are given.
        const QString value = values.isEmpty() ? names[r] : values[r];
        // Only the key's column is overwritten. For "height" that is the metric text, and the feet
        // text keeps its "-feet" filler.
        switch (keyColumn(key)) {
        case MeetSheet::NameColumn:
            row.name = value;
            break;
        case MeetSheet::AgeColumn:
            row.age = value;
            break;
        case MeetSheet::CentimetresColumn:
            row.metric = value;
            break;
        default:
            row.gMetric = value;
            break;
        }
        rows.append(row);
    }
    return rows;
}

// Copies every column into an array indexed by the Column value, so comparing two snapshots checks
// every cell of the sheet at once. This needs the Column values to run from 0 to ColumnCount - 1.
std::array<QStringList, MeetSheet::ColumnCount> snapshot(const MeetSheet &sheet)
{
    std::array<QStringList, MeetSheet::ColumnCount> columns;
    for (MeetSheet::Column column : SheetRows::AllColumns)
        columns[column] = sheet.items(column);
    return columns;
}

// The sort as plainly as it can be written: every comparison reads the two
// cells as they stand now, and every exchange swaps two rows.
void naiveSort(MeetSheet &sheet, const QString &key)
{
    // Text keys compare upper-cased text with the lower text first. Number keys compare
    // textToNumber with the higher number first. Any other word returns without touching the
    // sheet.
    const bool byText = key == QLatin1String("name") || key == QLatin1String("age");
    const bool byNumber = key == QLatin1String("height") || key == QLatin1String("graded");
    if (!byText && !byNumber)
        return;
    const MeetSheet::Column column = keyColumn(key);
    const int n = sheet.vaulterCount();
    // Position i takes the first remaining row. Each later row that beats i's current cell is
    // swapped in at once, and later rows are then compared against the newcomer. Both tests are
    // strict, so equal keys are never swapped. With 300, 350, 300, 350 for A to D this gives B, D,
    // C, A.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = i + 1; j <= n - 1; ++j) {
            const QString a = sheet.item(column, j);
            const QString b = sheet.item(column, i);
            const bool before = byText
                                    ? Text::compareText(Text::upperCase(a), Text::upperCase(b)) < 0
                                    : Text::textToNumber(a) > Text::textToNumber(b);
            if (before)
                SheetRows::swap(sheet, i, j);
        }
    }
}

} // namespace

// Checks the sort of a meet sheet: where rows land, that columns travel together, the signals, and
// agreement with the exchange sort above.
class TestSheetSorter : public QObject
{
    Q_OBJECT

private slots:
    void sortsByKey_data();
    void sortsByKey();
    void unknownKeyChangesNothing_data();
    void unknownKeyChangesNothing();
    void emptyAndSingleRowSheets();
    void currentRowsFollowTheirVaulters();
    void matchesThePlainExchangeSort_data();
    void matchesThePlainExchangeSort();
};

void TestSheetSorter::sortsByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");

    // Upper-cased, ADAM comes before ANN because D is below N, and the empty name comes before
    // both.
    QTest::newRow("name, upper-cased text order")
        << "name" << QStringList{"Zed", "adam", "", "Ann"} << QStringList{}
        << QStringList{"", "adam", "Ann", "Zed"};
    // Code order after upper-casing: blank, digit, BO, BOB, then "_X", because the underscore lies
    // above the capital letters.
    QTest::newRow("name, code order past letters")
        << "name" << QStringList{"bob", "Bo", "_x", "1a", " z"} << QStringList{}
        << QStringList{" z", "1a", "Bo", "bob", "_x"};
    // Upper-cased order is B10, B5, G5, M100, M35, M4, W30: text order, not numeric order. The
    // lower-case "m35" must still read back unchanged.
    QTest::newRow("age, text order and case kept")
        << "age" << QStringList{"a", "b", "c", "d", "e", "f", "g"}
        << QStringList{"M100", "m35", "B5", "B10", "W30", "G5", "M4"}
        << QStringList{"d", "c", "f", "a", "b", "g", "e"};
    // 1079.5 > 381 > 350 > 95 gives C, D, B, A.
    QTest::newRow("height, numbers highest first")
        << "height" << QStringList{"A", "B", "C", "D"} << QStringList{"95", "350", "1079.5", "381"}
        << QStringList{"C", "D", "B", "A"};
    // "" and "abc" both read as 0 and tie, and the exchange sort leaves A ahead of D.
    QTest::newRow("height, empty and text read as 0")
        << "height" << QStringList{"A", "B", "C", "D"} << QStringList{"", "12", "365.76", "abc"}
        << QStringList{"C", "B", "A", "D"};
    // Traced in naiveSort: B and D tie at 350, yet A, which started first, ends last.
    QTest::newRow("height, ties end unstable")
        << "height" << QStringList{"A", "B", "C", "D"} << QStringList{"300", "350", "300", "350"}
        << QStringList{"B", "D", "C", "A"};
    // " 350", "350" and "350.0" tie only if all three read as 350. They then keep their order
    // behind B's 351.
    QTest::newRow("height, equal numbers in other texts")
        << "height" << QStringList{"A", "B", "C", "D"} << QStringList{"350", "351", " 350", "350.0"}
        << QStringList{"B", "A", "C", "D"};
    // 550, 420.5, 397, then "" read as 0, then -3.
    QTest::newRow("graded, the ranking")
        << "graded" << QStringList{"A", "B", "C", "D", "E"}
        << QStringList{"397", "", "550", "420.5", "-3"} << QStringList{"C", "D", "A", "B", "E"};
}

// Builds a sheet from rowsFor and sorts it. It then checks the rows, the untouched columns, the
// signals, and that a second sort changes nothing.
void TestSheetSorter::sortsByKey()
{
    QFETCH(QString, key);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);

    const QList<Row> rows = rowsFor(key, names, values);
    MeetSheet sheet;
    for (const Row &row : rows)
        appendRow(sheet, row);
    const auto before = snapshot(sheet);

    QSignalSpy itemChanges(&sheet, &MeetSheet::itemChanged);
    QSignalSpy resets(&sheet, &MeetSheet::sheetReset);
    sortByWord(sheet, key);

    for (int k = 0; k < expected.size(); ++k) {
        // Each expected name leads to its original Row, so all seven moved columns must match the
        // row as it was built.
        const Row &original = rows[names.indexOf(expected[k])];
        QCOMPARE(rowAt(sheet, k), original);
    }
    QCOMPARE(sheet.vaulterCount(), int(rows.size()));
    // These five columns are not part of Row and must stay where they were, position by position.
    for (MeetSheet::Column column :
         {MeetSheet::NumberColumn, MeetSheet::DeleteColumn, MeetSheet::MakeColumn,
          MeetSheet::MissColumn, MeetSheet::UndoColumn})
        QCOMPARE(sheet.items(column), before[column]);
    // One reset for the whole sort, not a signal per exchanged cell.
    QCOMPARE(itemChanges.count(), 0);
    QCOMPARE(resets.count(), 1);

    // Sorting a sheet that is already sorted must change nothing, ties included.
    const auto sorted = snapshot(sheet);
    sortByWord(sheet, key);
    QCOMPARE(snapshot(sheet), sorted);
}

void TestSheetSorter::unknownKeyChangesNothing_data()
{
    QTest::addColumn<QString>("key");

    // Capitals, a trailing blank, the empty word and an unrelated word all have to miss.
    QTest::newRow("capitalised") << "Height";
    QTest::newRow("button caption") << "Graded";
    QTest::newRow("with a blank") << "name ";
    QTest::newRow("empty") << "";
    QTest::newRow("other") << "feet";
}

// Only the lookup is tried. With no key there is nothing to pass to sortSheet, so the sheet and
// its reset count must stay as they were.
void TestSheetSorter::unknownKeyChangesNothing()
{
    QFETCH(QString, key);

    MeetSheet sheet;
    for (const Row &row : rowsFor(QStringLiteral("height"), {"A", "B", "C"}, {"1", "3", "2"}))
        appendRow(sheet, row);
    const auto before = snapshot(sheet);
    QSignalSpy resets(&sheet, &MeetSheet::sheetReset);

    // A word that names no key reaches no sort at all.
    QVERIFY(!sortKeyNamed(key));
    QCOMPARE(snapshot(sheet), before);
    QCOMPARE(resets.count(), 0);
}

void TestSheetSorter::emptyAndSingleRowSheets()
{
    // Every key, run on an empty sheet and on a one-row sheet. Neither may gain rows, and the
    // single row must come back unchanged.
    for (const char *key : {"name", "age", "height", "graded"}) {
        MeetSheet empty;
        sortByWord(empty, key);
        QCOMPARE(empty.vaulterCount(), 0);
        // The name column must hold no items either, not only report a vaulter count of 0.
        QCOMPARE(empty.count(MeetSheet::NameColumn), 0);

        MeetSheet single;
        appendRow(single, rowsFor(key, {"only"}, {"1"}).first());
        const auto before = snapshot(single);
        sortByWord(single, key);
        QCOMPARE(snapshot(single), before);
        QCOMPARE(single.vaulterCount(), 1);
    }
}

// A current row marks a vaulter: after the sort it is where that vaulter went.
void TestSheetSorter::currentRowsFollowTheirVaulters()
{
    // Heights 300 to 330 sorted highest first reverse the four rows, so row k moves to 3 - k.
    MeetSheet sheet;
    for (const Row &row :
         rowsFor(QStringLiteral("height"), {"A", "B", "C", "D"}, {"300", "310", "320", "330"}))
        appendRow(sheet, row);
    // Current rows are set per column, and different columns point at different vaulters.
    sheet.setCurrentItem(MeetSheet::MakeColumn, 0);
    sheet.setCurrentItem(MeetSheet::NameColumn, 1);
    sheet.setCurrentItem(MeetSheet::RecordColumn, 1);
    sheet.setCurrentItem(MeetSheet::AgeColumn, 3);

    sortByWord(sheet, QStringLiteral("height"));

    QCOMPARE(sheet.items(MeetSheet::NameColumn), (QStringList{"D", "C", "B", "A"}));
    QCOMPARE(sheet.currentItem(MeetSheet::MakeColumn), 3);
    QCOMPARE(sheet.currentItem(MeetSheet::NameColumn), 2);
    QCOMPARE(sheet.currentItem(MeetSheet::RecordColumn), 2);
    QCOMPARE(sheet.currentItem(MeetSheet::AgeColumn), 0);
    // A column whose current row was never set still reports -1 after the sort.
    QCOMPARE(sheet.currentItem(MeetSheet::HeightColumn), -1);
}

void TestSheetSorter::matchesThePlainExchangeSort_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("rows");

    for (const char *key : {"name", "age", "height", "graded"}) {
        // Each key at a large size and a small one, so long runs of ties and short sheets are both
        // compared.
        QTest::newRow(qPrintable(QStringLiteral("%1, 300 rows").arg(key))) << key << 300;
        QTest::newRow(qPrintable(QStringLiteral("%1, 7 rows").arg(key))) << key << 7;
    }
}

void TestSheetSorter::matchesThePlainExchangeSort()
{
    QFETCH(QString, key);
    QFETCH(int, rows);

    // Few distinct keys, many of them equal in value but not in text, so that
    // any difference in the tie order shows.
    const QStringList names{"ann", "Ann", "ANN", "bob", "Bob", "", " ann", "b", "zoe", "Zo"};
    const QStringList ages{"M35", "m35", "M4", "B10", "b10", "W30", "", " M35", "G5", "M100"};
    const QStringList heights{"350", "350.0", " 350", "3 50", "365.76", "",
                              "abc", "0",     "-5",   "95",   "381",    "350.52"};

    // A fixed seed makes every run build the same sheets. Adding the row count gives the two sizes
    // different draws.
    QRandomGenerator random(20101205u + quint32(rows));
    const auto pick = [&random](const QStringList &list) {
        // bounded(n) returns 0 to n - 1, so the index is always inside the list.
        return list[int(random.bounded(quint32(list.size())))];
    };
    MeetSheet fast;
    MeetSheet plain;
    for (int r = 0; r < rows; ++r) {
        const QString tag = QString::number(r);
        // The feet, graded feet and record texts carry the row number, so every row can be told
        // apart after the sort. The key columns draw from the short lists to force ties.
        const Row row{pick(names),
                      pick(ages),
                      tag + QStringLiteral("f"),
                      pick(heights),
                      tag + QStringLiteral("g"),
                      pick(heights),
                      tag + QStringLiteral("r")};
        appendRow(fast, row);
        appendRow(plain, row);
    }

    sortByWord(fast, key);
    naiveSort(plain, key);

    // Comparing whole snapshots checks every column, including the order the ties end in.
    QCOMPARE(snapshot(fast), snapshot(plain));
}

// Runs the tests under a core application object with no GUI.
QTEST_GUILESS_MAIN(TestSheetSorter)
#include "tst_sheetsorter.moc"
