// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "sheet/MeetSheet.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "text/FileTextCodec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>
#include <utility>
#include <vector>

using Rows = QList<QStringList>;

namespace {

using SheetRows::Fields;

// Rows as the window would hold them: seven data fields, numbers and markers.
void fillSheet(MeetSheet &sheet, const Rows &rows)
{
    SheetRows::fill(sheet, rows);
}

// Every column holds VaulterCount items, numbered and marked as a load leaves them.
void verifyLoaded(const MeetSheet &sheet, const Rows &expected)
{
    const int n = int(expected.size());
    QCOMPARE(sheet.vaulterCount(), n);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        const auto column = MeetSheet::Column(c);
        QCOMPARE(sheet.count(column), n);
        // Every column's height grows by 200 for each row, starting from 200, so two rows expect
        // 600.
        QCOMPARE(sheet.columnHeight(column), n * 200 + 200);
    }
    for (int row = 0; row < n; ++row) {
        QStringList fields;
        // Fields lists the seven data columns in file order, and these are compared against each
        // expected row.
        for (MeetSheet::Column column : Fields)
            fields << sheet.item(column, row);
        QCOMPARE(fields, expected.at(row));
        // A load numbers rows from 1 with a leading blank, so row 0 reads " 1".
        QCOMPARE(sheet.item(MeetSheet::NumberColumn, row),
                 QLatin1Char(' ') + QString::number(row + 1));
        QCOMPARE(sheet.item(MeetSheet::DeleteColumn, row), QStringLiteral("Del"));
        QCOMPARE(sheet.item(MeetSheet::MakeColumn, row), QStringLiteral("O"));
        QCOMPARE(sheet.item(MeetSheet::MissColumn, row), QStringLiteral("X"));
        QCOMPARE(sheet.item(MeetSheet::UndoColumn, row), QStringLiteral("~"));
    }
}

// Ann's seven fields are in file order: name, age code, height text, centimetres, graded text,
// graded centimetres and record.
const QStringList Ann = {"Ann Lee", "M37", "12-6", "381", " 13-0.3", "397", "12-6XO"};
const QStringList Bob = {"Bob Hart", "M30", "12-6", "381", " 12-6", "381", "12-6"};
// These are the exact bytes of a save of Ann and Bob: fields joined by '>', each line ending in CR
// LF, and no settings line.
const QByteArray ExampleBytes = "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n"
                                "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";

// What a save must write, worked out afresh from the items.
QByteArray freshBytes(const MeetSheet &sheet)
{
    // The lines go in jump order, which rows swapped to look at do not change.
    const Rows rows = SheetRows::rowsOf(sheet);
    QString text;
    // rowsInOrder gives the order in which the rows are written, so a save that follows the
    // displayed order would fail these comparisons.
    for (int row : sheet.jumpOrder().rowsInOrder(int(rows.size())))
        text += rows.at(row).join(QLatin1Char('>')) + QStringLiteral("\r\n");
    // This uses the same text codec as a save, so the bytes can be compared exactly.
    return Text::encodeFileText(text);
}

// The order of `rows` rows with rows i and j exchanged.
std::vector<int> swapped(int rows, int i, int j)
{
    // This starts from the identity order and exchanges two places, so swapped(4, 1, 3) gives {0,
    // 3, 2, 1}, and i equal to j leaves the order unchanged.
    std::vector<int> rowAt(static_cast<size_t>(rows));
    std::iota(rowAt.begin(), rowAt.end(), 0);
    std::swap(rowAt[size_t(i)], rowAt[size_t(j)]);
    return rowAt;
}

// A sheet of `rows` plain ASCII rows, each field telling its row.
void fillNumbered(MeetSheet &sheet, int rows)
{
    Rows all;
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        // Every field carries its row number. Row 2, for example, is "Vaulter 2", "M2", "2-6",
        // "2", " 2", "2", "2XO".
        all << QStringList{"Vaulter " + n, "M" + n, n + "-6", n, " " + n, n, n + "XO"};
    }
    fillSheet(sheet, all);
}

// Rows in which no two fields are alike, from 1 to about 100 characters long; a
// record stays within its 60.
Rows distinctRows(int count, int variant)
{
    Rows rows;
    for (int i = 0; i < count; ++i) {
        QStringList fields;
        for (int f = 0; f < 7; ++f) {
            // k is different for every field of every row, and putting it first keeps all texts
            // distinct. Padding uses k modulo 97, or modulo 50 for the record.
            const int k = i * 7 + f;
            const int padding = f == 6 ? k % 50 : k % 97;
            // The letter is 'a' + variant*7 + f. For i=1, f=6 and variant 1, k is 13, so the field
            // is "13" followed by thirteen 'n's. Different variants use different letters.
            fields << QString::number(k) + QString(padding, QLatin1Char('a' + variant * 7 + f));
        }
        rows << fields;
    }
    return rows;
}

QByteArray bytesOf(const Rows &rows)
{
    // Lines are written as a save would write them, but with no settings line, so files can be
    // made here without a sheet.
    QString text;
    for (const QStringList &fields : rows)
        text += fields.join(QLatin1Char('>')) + QStringLiteral("\r\n");
    return Text::encodeFileText(text);
}

QStringList row(const QString &name, const QString &record = QStringLiteral("12-6"))
{
    // These are Ann's fields with the name and record changed, for cases about encoding and record
    // length.
    return {name, "M37", "12-6", "381", " 13-0.3", "397", record};
}

} // namespace

class TestMeetFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void load_data();
    void load();
    void crowdedLineRefusesTheFile_data();
    void crowdedLineRefusesTheFile();
    void loadWithEmptyNameTouchesNothing();
    void loadOfMissingFileLeavesSheetAsItIs();
    void saveWithEmptyNameWritesDatedPath();
    void loadKeepsAtMostMaxRows();
    void loadedCellsBehaveAsSeparateStrings();
    void loadedCellsOutliveLaterLoads();
    void loadOfManyDistinctTextsKeepsEveryCell();
    void savedBytesFollowEveryChange_data();
    void savedBytesFollowEveryChange();
    void savedBytesFollowRandomChanges();
    void meetSettings_data();
    void meetSettings();
    void settingsLineKeptWhereAnOlderVersionLeftIt();
    void feetAndInchesWithoutPlanIsRowsAlone();

private:
    // One directory serves the whole test case. initTestCase makes it the home directory, so dated
    // paths resolve inside it, and each test's fixed file name is overwritten for every data row.
    QTemporaryDir m_dir;
};

void TestMeetFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // initTestCase runs once, before any test function, so the home is set for all of them.
    useAsHome(m_dir.path());
}

void TestMeetFile::roundTrip_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("loaded");

    QTest::newRow("worked example") << Rows{Ann, Bob} << ExampleBytes << Rows{Ann, Bob};
    // An empty sheet saves zero bytes. A meet in feet and inches with no plan writes no settings
    // line.
    QTest::newRow("empty sheet") << Rows{} << QByteArray() << Rows{};
    QTest::newRow("empty graded fields")
        << Rows{{"Cy", "M40", "12-6", "381", "", "", ""}} << QByteArray("Cy>M40>12-6>381>>>\r\n")
        << Rows{{"Cy", "M40", "12-6", "381", "", "", ""}};
    // Empty fields still get all six separators on each line.
    QTest::newRow("every field empty")
        << Rows{{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", "X"}}
        << QByteArray(">>>>>>\r\n>>>>>>X\r\n")
        << Rows{{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", "X"}};
    QTest::newRow("short and long age codes")
        << Rows{{"Al", "B5", "5-0", "152.4", "", "", ""}, {"Ed", "M100", "5-0", "", "", "", ""}}
        << QByteArray("Al>B5>5-0>152.4>>>\r\nEd>M100>5-0>>>>\r\n")
        << Rows{{"Al", "B5", "5-0", "152.4", "", "", ""}, {"Ed", "M100", "5-0", "", "", "", ""}};

    const QString longRecord =
        QStringLiteral("12-6 XO (396) XXO (411) O (427) XXO (442) XO (457) XXO (472) XXO (488)");
    // The record is checked at 70 characters, so this case really goes past 60.
    QCOMPARE(longRecord.size(), 70);
    // Cut at 60 characters, it lost the clearance at 488 cm.
    QTest::newRow("70-character record comes back whole")
        << Rows{row("Ann", longRecord)}
        << QByteArray("Ann>M37>12-6>381> 13-0.3>397>") + longRecord.toLatin1() + "\r\n"
        << Rows{row("Ann", longRecord)};
    // The blanks at each end of the record are written as they are, and trimmed only when the file
    // is read back.
    QTest::newRow("blanks at a record's ends")
        << Rows{row("Ann", "  12-6 XO  ")}
        << QByteArray("Ann>M37>12-6>381> 13-0.3>397>  12-6 XO  \r\n")
        << Rows{row("Ann", "12-6 XO")};

    // Names that fit Windows-1252 are written in it, so older programs read them.
    QTest::newRow("Windows-1252 name")
        << Rows{row("José Müller")}
        << QByteArray("Jos\xE9 M\xFCller>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("José Müller")};
    // In Windows-1252 this is C9 AE, which is valid UTF-8 for another character.
    QTest::newRow("Windows-1252 name that would read as UTF-8")
        << Rows{row("JOSÉ®")} << QByteArray("JOS\xC3\x89\xC2\xAE>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("JOSÉ®")};
    // These bytes are the Windows-1252 characters that fall in 0x80 to 0x9F, for example € as 0x80
    // and ™ as 0x99. The round trip must keep them.
    QTest::newRow("Windows-1252 characters from 0x80 to 0x9F")
        << Rows{row("€ „Œ“ Ÿ™")}
        << QByteArray("\x80 \x84\x8C\x93 \x9F\x99>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("€ „Œ“ Ÿ™")};
    // Ł has no Windows-1252 byte, so the file falls back to UTF-8, which gives C5 81.
    QTest::newRow("name outside Windows-1252 writes UTF-8")
        << Rows{row("Łukasz")} << QByteArray("\xC5\x81ukasz>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("Łukasz")};
    // The Chinese name is written as its three UTF-8 bytes, E7 8E 8B.
    QTest::newRow("Chinese name writes UTF-8")
        << Rows{row("王")} << QByteArray("\xE7\x8E\x8B>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("王")};
    // Both names must share one encoding, since the reader decides per file.
    QTest::newRow("one UTF-8 name makes the whole file UTF-8")
        << Rows{row("JOSÉ"), row("王")}
        << QByteArray("JOS\xC3\x89>M37>12-6>381> 13-0.3>397>12-6\r\n"
                      "\xE7\x8E\x8B>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("JOSÉ"), row("王")};
    // In Windows-1252 these would be the bytes C3 A9, which read as UTF-8 é.
    QTest::newRow("Windows-1252 bytes that look like UTF-8")
        << Rows{row("Ã©")} << QByteArray("\xC3\x83\xC2\xA9>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("Ã©")};
    // The file's own byte order mark goes; one that belongs to the name stays.
    QTest::newRow("name that begins with a byte order mark")
        << Rows{row(QChar(0xFEFF) + QStringLiteral("Ann"))}
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "Ann>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row(QChar(0xFEFF) + QStringLiteral("Ann"))};
    // A character outside the BMP where a cut at 60 once fell comes back whole.
    const QString emojiRecord = QString(59, QLatin1Char('X')) + QStringLiteral("\U0001F600O");
    // The emoji takes two UTF-16 units, at indexes 59 and 60. A cut at 60 units would split it,
    // and the record, 62 units long, must come back whole.
    QTest::newRow("record with a character outside the BMP at 60")
        << Rows{row("Ann", emojiRecord)}
        << QByteArray("Ann>M37>12-6>381> 13-0.3>397>") + emojiRecord.toUtf8() + "\r\n"
        << Rows{row("Ann", emojiRecord)};
}

void TestMeetFile::roundTrip()
{
    QFETCH(Rows, rows);
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, loaded);

    const QString path = m_dir.filePath(QStringLiteral("round.meet"));
    MeetSheet sheet;
    fillSheet(sheet, rows);
    // The save goes to an explicit path, so the dated path plays no part here.
    const FileResult saved = SaveMeet(sheet, path, QDate(2010, 12, 5));
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readBytes(path), bytes);
    // encodeSheet gives the same bytes the save wrote, which lets other tests check saves without
    // writing files.
    QCOMPARE(MeetFile::encodeSheet(sheet), bytes);

    MeetSheet again;
    // This sheet already holds three rows, so the load must replace rows, not add to them, for
    // verifyLoaded's count to match.
    fillSheet(again, {Bob, Bob, Bob});
    const FileResult read = LoadMeet(again, path);
    QVERIFY2(read.ok, qPrintable(read.error));
    verifyLoaded(again, loaded);
}

void TestMeetFile::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("loaded");

    QTest::newRow("lone LF line ends") << QByteArray("Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\n"
                                                     "Bob Hart>M30>12-6>381> 12-6>381>12-6\n")
                                       << Rows{Ann, Bob};
    QTest::newRow("mixed line ends, last line without one")
        << QByteArray("Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\n"
                      "Bob Hart>M30>12-6>381> 12-6>381>12-6")
        << Rows{Ann, Bob};
    // With too few separators, the last character of the line is dropped, so "M42" comes back as
    // "M4".
    QTest::newRow("too few separators")
        << QByteArray("Bob>M42\r\n") << Rows{{"Bob", "M4", "", "", "", "", ""}};
    // A single character with no separator is dropped too, which leaves even the name empty.
    QTest::newRow("single character") << QByteArray("A\r\n") << Rows{{"", "", "", "", "", "", ""}};
    QTest::newRow("empty line becomes an empty row")
        << QByteArray("Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n\r\n"
                      "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n")
        << Rows{Ann, {"", "", "", "", "", "", ""}, Bob};
    QTest::newRow("lone CR line ends, from another system")
        << QByteArray(
               "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\rBob Hart>M30>12-6>381> 12-6>381>12-6\r")
        << Rows{Ann, Bob};
    // The first CR ends the line, and the CR LF after it then ends an empty line.
    QTest::newRow("lone CR before CR LF is an empty line")
        << QByteArray("Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\r\n")
        << Rows{Ann, {"", "", "", "", "", "", ""}};
    // Byte 0x81 has no Windows-1252 character, and it comes back as U+0081.
    QTest::newRow("Windows-1252 file of an older program")
        << QByteArray("Jos\xE9 M\xFCller \x80\x81>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row(QStringLiteral("José Müller €") + QChar(0x81))};
    // The scan that finds no separator drops the last character: all of it, both
    // halves of one outside the BMP.
    QTest::newRow("short line ending in a character outside the BMP")
        << QByteArray("Q>M37\xF0\x9F\x98\x80\r\n") << Rows{{"Q", "M37", "", "", "", "", ""}};
    // The leading byte order mark marks the file as UTF-8 and does not become part of the name.
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBFJos\xC3\xA9>M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row("José")};

    // Cut to what a box of the window takes (the load says which line).
    const QString longName(40000, QLatin1Char('n'));
    // A 40000-character name is cut to MeetFile::LongestField, and the load still succeeds.
    QTest::newRow("field longer than a box takes")
        << (longName.toLatin1() + ">M37>12-6>381> 13-0.3>397>12-6\r\n")
        << Rows{row(longName.left(MeetFile::LongestField))};
}

// A line of more than seven fields would fold the next vaulters into a record
// (a ">" typed into a name, or lines run together): the file is refused, naming
// it, and the sheet stays as it was.
void TestMeetFile::crowdedLineRefusesTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("> inside a name")
        << QByteArray("Ann>Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n") << 1;
    QTest::newRow("two lines run together")
        << QByteArray("Cy>M40>12-6>381>>>\r\nAnn Lee>M37>12-6>381> 13-0.3>397>12-6XO"
                      "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n")
        << 2;
}

void TestMeetFile::crowdedLineRefusesTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const QString path = m_dir.filePath(QStringLiteral("crowded.meet"));
    QVERIFY(writeBytes(path, bytes));
    MeetSheet sheet;
    fillSheet(sheet, {Ann});
    const MeetLoad read = LoadMeet(sheet, path);
    QVERIFY(!read.ok);
    // The refusal comes before the sheet is touched, so Ann's row is still there, which the checks
    // below confirm.
    QVERIFY(!read.sheetReplaced);
    // Lines are counted from 1 in the message.
    QVERIFY2(read.error.contains(QStringLiteral("line %1 holds more than seven fields").arg(line)),
             qPrintable(read.error));
    QCOMPARE(sheet.vaulterCount(), 1);
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 0), QStringLiteral("Ann Lee"));
}

void TestMeetFile::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, loaded);

    const QString path = m_dir.filePath(QStringLiteral("load.meet"));
    QVERIFY(writeBytes(path, bytes));
    MeetSheet sheet;
    // The load goes into an empty sheet. On success it reports the sheet as replaced.
    const MeetLoad read = LoadMeet(sheet, path);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY(read.sheetReplaced);
    verifyLoaded(sheet, loaded);
}

void TestMeetFile::loadWithEmptyNameTouchesNothing()
{
    MeetSheet sheet;
    fillSheet(sheet, {Ann, Bob});
    // An empty path is not an error. It loads nothing and replaces nothing.
    const MeetLoad read = LoadMeet(sheet, QString());
    QVERIFY(read.ok);
    QVERIFY(!read.sheetReplaced);
    QCOMPARE(sheet.vaulterCount(), 2);
    // The number reads "2" without a leading blank, as fillSheet left it, which shows no load
    // renumbered the rows.
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, 1), QStringLiteral("2"));
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 1), QStringLiteral("Bob Hart"));
}

void TestMeetFile::loadOfMissingFileLeavesSheetAsItIs()
{
    const QString path = m_dir.filePath(QStringLiteral("absent.meet"));
    MeetSheet sheet;
    fillSheet(sheet, {Ann, Bob});
    QStringList before;
    // Every item of every column is taken as a snapshot, so any change a failed load made would
    // show.
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        before += sheet.items(MeetSheet::Column(c));
    const MeetLoad read = LoadMeet(sheet, path);
    QVERIFY(!read.ok);
    QVERIFY(!read.sheetReplaced);
    // The error names the missing file's path in native separators.
    QVERIFY2(read.error.contains(QDir::toNativeSeparators(path)), qPrintable(read.error));
    QStringList after;
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        after += sheet.items(MeetSheet::Column(c));
    QCOMPARE(after, before);
    QCOMPARE(sheet.vaulterCount(), 2);
}

void TestMeetFile::saveWithEmptyNameWritesDatedPath()
{
    // With an empty name, a save goes to vaultrix/yyyy-MM-dd.meet under the home set in
    // initTestCase.
    const QString expected = m_dir.path() + QStringLiteral("/vaultrix/2010-12-05.meet");
    QCOMPARE(DataLocation::datedMeetPath(QDate(2010, 12, 5)), expected);
    // The file must not exist beforehand, so the bytes read below can only come from this save.
    QVERIFY(!QFile::exists(expected));

    MeetSheet sheet;
    fillSheet(sheet, {Ann, Bob});
    const FileResult saved = SaveMeet(sheet, QString(), QDate(2010, 12, 5));
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readBytes(expected), ExampleBytes);
}

void TestMeetFile::loadKeepsAtMostMaxRows()
{
    QByteArray bytes;
    // This writes MaxRows + 1 lines, V1 to V32768, which is one more line than the sheet keeps.
    for (int i = 1; i <= MeetSheet::MaxRows + 1; ++i)
        bytes += "V" + QByteArray::number(i) + ">M30>12-6>381> 12-6>381>12-6\r\n";
    const QString path = m_dir.filePath(QStringLiteral("huge.meet"));
    QVERIFY(writeBytes(path, bytes));

    MeetSheet sheet;
    int resets = 0;
    // This counts the sheetReset signals. The failing load must reset the sheet exactly once.
    connect(&sheet, &MeetSheet::sheetReset, this, [&resets] { ++resets; });
    const MeetLoad read = LoadMeet(sheet, path);
    // The load fails, yet it still reports the sheet as replaced, because rows were put in before
    // the limit was reached.
    QVERIFY(!read.ok);
    // Part of the file is in the sheet: its rows were replaced all the same.
    QVERIFY(read.sheetReplaced);
    QVERIFY2(read.error.contains(QDir::toNativeSeparators(path)), qPrintable(read.error));
    QVERIFY2(read.error.contains(QStringLiteral("32767")), qPrintable(read.error));
    QCOMPARE(resets, 1);

    QCOMPARE(sheet.vaulterCount(), MeetSheet::MaxRows);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), MeetSheet::MaxRows);
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), MeetSheet::MaxRows * 200 + 200);
    }
    // The last row kept is V32767, and the line after it is dropped.
    QCOMPARE(sheet.item(MeetSheet::NameColumn, MeetSheet::MaxRows - 1), QStringLiteral("V32767"));
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, MeetSheet::MaxRows - 1), QStringLiteral(" 32767"));
}

// The cells of a load share storage; each must still act as a string of its own,
// and outlive the sheet and the next load.
void TestMeetFile::loadedCellsBehaveAsSeparateStrings()
{
    const QString path = m_dir.filePath(QStringLiteral("cells.meet"));
    QVERIFY(writeBytes(path, ExampleBytes));
    MeetSheet sheet;
    QVERIFY(LoadMeet(sheet, path).ok);

    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        for (const QString &cell : sheet.items(MeetSheet::Column(c)))
            QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(cell.utf16())), cell);
    }

    // The age code grows by eight characters and Bob's name becomes Rob, each through a copy of
    // the row that is then put back. No other cell may change.
    VaulterRow first = sheet.row(0);
    first.ageCode += QStringLiteral("XXXXXXXX");
    sheet.replaceRow(0, first);
    VaulterRow second = sheet.row(1);
    second.name.replace(0, 3, QStringLiteral("Rob"));
    sheet.replaceRow(1, second);
    verifyLoaded(sheet, {{"Ann Lee", "M37XXXXXXXX", "12-6", "381", " 13-0.3", "397", "12-6XO"},
                         {"Rob Hart", "M30", "12-6", "381", " 12-6", "381", "12-6"}});

    // The last cell left of a load, changed in place and grown past its block.
    QString kept = sheet.item(MeetSheet::RecordColumn, 0);
    // The sheet is cleared before kept is changed, so kept is the last string left from that load.
    sheet.ClearSheet();
    kept += QStringLiteral(" XXO");
    kept += QString(200, QLatin1Char('O'));
    kept.prepend(QLatin1Char('>'));
    // A new load after kept has grown must not disturb kept, and kept must not disturb the load.
    QVERIFY(LoadMeet(sheet, path).ok);
    verifyLoaded(sheet, {Ann, Bob});
    QCOMPARE(kept, QStringLiteral(">12-6XO XXO") + QString(200, QLatin1Char('O')));
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(kept.utf16())), kept);
}

// A copy of a cell, never changed, keeps its text after its sheet is gone and other
// meets have been loaded many times since.
void TestMeetFile::loadedCellsOutliveLaterLoads()
{
    const QString first = m_dir.filePath(QStringLiteral("first.meet"));
    QVERIFY(writeBytes(first, ExampleBytes));
    Rows kept;
    {
        MeetSheet sheet;
        QVERIFY(LoadMeet(sheet, first).ok);
        kept = SheetRows::rowsOf(sheet);
    }

    const QString other = m_dir.filePath(QStringLiteral("other.meet"));
    QVERIFY(writeBytes(other, "Kim Roe>W41>10-3>312> 11-9.9>361>10-3OO\r\n"
                              "Jon Dale>B16>11-0>335> 11-8>356>11-0\r\n"));
    const QString many = m_dir.filePath(QStringLiteral("many.meet"));
    // The 2000 rows use variant 1 letters, which gives many texts that differ from Ann's and
    // Bob's.
    QVERIFY(writeBytes(many, bytesOf(distinctRows(2000, 1))));
    // Three rounds of loading into new sheets happen while kept is still alive.
    for (int i = 0; i < 3; ++i) {
        MeetSheet sheet;
        QVERIFY(LoadMeet(sheet, other).ok);
        sheet.ClearSheet();
        QVERIFY(LoadMeet(sheet, many).ok);
    }

    QCOMPARE(kept, (Rows{Ann, Bob}));
    for (const QStringList &fields : kept) {
        for (const QString &cell : fields)
            QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(cell.utf16())), cell);
    }
}

// However many distinct and long texts the program meets, every cell reads back as
// its field, in the first load and in the next ones.
void TestMeetFile::loadOfManyDistinctTextsKeepsEveryCell()
{
    constexpr int RowCount = 7000;
    // The 7000 rows use variant 2, so their letters differ from those of variant 1.
    const Rows rows = distinctRows(RowCount, 2);
    const QString many = m_dir.filePath(QStringLiteral("many.meet"));
    QVERIFY(writeBytes(many, bytesOf(rows)));
    const QString example = m_dir.filePath(QStringLiteral("example.meet"));
    QVERIFY(writeBytes(example, ExampleBytes));

    MeetSheet sheet;
    // Two passes alternate the large file and the small one in the same sheet, so each load must
    // fully replace the one before.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(LoadMeet(sheet, many).ok);
        QCOMPARE(SheetRows::rowsOf(sheet), rows);
        // The last row number reads " 7000", with the leading blank that a load writes.
        QCOMPARE(sheet.item(MeetSheet::NumberColumn, RowCount - 1), QStringLiteral(" 7000"));
        QVERIFY(LoadMeet(sheet, example).ok);
        verifyLoaded(sheet, {Ann, Bob});
    }
}

// Each value names the change that savedBytesFollowEveryChange makes after a first encode. The
// data table carries it as an int.
enum SheetChange {
    SetOneItem,
    SetItemBeyondWindows1252,
    SetItemThatReadsAsUtf8,
    AppendUncountedRow,
    InsertRow,
    RemoveRow,
    ClearRows,
    ReplaceRow,
    ReplaceRowAfterSaveInBatch,
    SwapRows,
    FewerVaulters,
    FewerThenMoreVaulters,
    AppendOneRowEverywhere,
};

void TestMeetFile::savedBytesFollowEveryChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("one item") << int(SetOneItem);
    QTest::newRow("character beyond Windows-1252") << int(SetItemBeyondWindows1252);
    QTest::newRow("Windows-1252 bytes that read as UTF-8") << int(SetItemThatReadsAsUtf8);
    QTest::newRow("append a row not counted") << int(AppendUncountedRow);
    QTest::newRow("insert a row") << int(InsertRow);
    QTest::newRow("remove a row") << int(RemoveRow);
    QTest::newRow("clear the rows") << int(ClearRows);
    QTest::newRow("replace a row") << int(ReplaceRow);
    QTest::newRow("replace a row after a save in a batch") << int(ReplaceRowAfterSaveInBatch);
    QTest::newRow("swap rows") << int(SwapRows);
    QTest::newRow("fewer vaulters") << int(FewerVaulters);
    QTest::newRow("fewer, then more vaulters") << int(FewerThenMoreVaulters);
    QTest::newRow("one more row") << int(AppendOneRowEverywhere);
}

// A save after a change writes what the sheet holds then, however much of the
// sheet an earlier save had already encoded.
void TestMeetFile::savedBytesFollowEveryChange()
{
    QFETCH(int, change);
    MeetSheet sheet;
    fillNumbered(sheet, 200);
    // This first encode is the earlier save that the change must not leave stale.
    QCOMPARE(MeetFile::encodeSheet(sheet), freshBytes(sheet));

    switch (SheetChange(change)) {
    case SetOneItem:
        sheet.setItem(MeetSheet::RecordColumn, 130, QStringLiteral("130XXO"));
        break;
    case SetItemBeyondWindows1252:
        sheet.setItem(MeetSheet::NameColumn, 70, QStringLiteral("\u0141ukasz"));
        break;
    case SetItemThatReadsAsUtf8:
        sheet.setItem(MeetSheet::NameColumn, 199, QStringLiteral("\u00C3\u00A9"));
        break;
    case AppendUncountedRow:
        // appendRow does not change the vaulter count here, and the save must still equal
        // freshBytes.
        sheet.appendRow(SheetRows::vaulterRow({"Late"}));
        break;
    case InsertRow:
        sheet.insertRow(70, SheetRows::vaulterRow({"Late", "M40", "9", "274.32"}));
        // After the insert, the vaulter count is raised to 201 to take in the new row.
        sheet.setVaulterCount(201);
        break;
    case RemoveRow:
        sheet.removeRow(10);
        break;
    case ClearRows:
        sheet.clearRows();
        break;
    case ReplaceRow: {
        VaulterRow row = sheet.row(150);
        row.heightText = QStringLiteral("99");
        sheet.replaceRow(150, row);
        break;
    }
    case ReplaceRowAfterSaveInBatch: {
        // The Batch is destroyed at the break, before the checks after the switch. The encode
        // inside it sees the row before the change.
        MeetSheet::Batch batch(sheet);
        VaulterRow row = sheet.row(5);
        QCOMPARE(MeetFile::encodeSheet(sheet), freshBytes(sheet));
        row.heightText = QStringLiteral("98");
        sheet.replaceRow(5, row);
        break;
    }
    case SwapRows:
        // Rows 3 and 190 are exchanged through reorderRows, using the order that swapped builds.
        sheet.reorderRows(swapped(sheet.rowCount(), 3, 190));
        break;
    case FewerVaulters:
        sheet.setVaulterCount(130);
        break;
    case FewerThenMoreVaulters:
        sheet.setVaulterCount(100);
        // An encode at 100 vaulters comes before the count grows back to 200, so both the shrink
        // and the regrowth are checked.
        QCOMPARE(MeetFile::encodeSheet(sheet), freshBytes(sheet));
        sheet.setVaulterCount(200);
        break;
    case AppendOneRowEverywhere:
        sheet.appendRow(SheetRows::vaulterRow(QStringList(7, QStringLiteral("new"))));
        sheet.setVaulterCount(201);
        break;
    }
    // Encoding twice without a change between must give the same bytes both times.
    QCOMPARE(MeetFile::encodeSheet(sheet), freshBytes(sheet));
    QCOMPARE(MeetFile::encodeSheet(sheet), freshBytes(sheet));
}

void TestMeetFile::savedBytesFollowRandomChanges()
{
    MeetSheet sheet;
    fillNumbered(sheet, 300);
    // A fixed seed makes every run take the same 3000 steps, and a failure names its step.
    QRandomGenerator random(20261213);
    const QStringList texts = {"",
                               "O",
                               "12-6",
                               "M37",
                               "J\u00FCrgen",
                               "\u00C3\u00A9",
                               "\u20AC5",
                               "a much longer text than any cell usually holds"};
    for (int step = 0; step < 3000; ++step) {
        const MeetSheet::Column column = SheetRows::Fields[random.bounded(7)];
        // The count is raised to at least 1 because QRandomGenerator::bounded needs a positive
        // upper bound, even when the sheet is empty.
        const int rows = qMax(1, sheet.vaulterCount());
        const QString text = texts.at(random.bounded(int(texts.size())));
        // Cases 0 and 1 both set an item, so setting an item is twice as likely as each other
        // change.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            sheet.setItem(column, random.bounded(rows), text);
            break;
        case 2:
            // reorderRows is tried only when there are rows, since bounded(0) is not allowed.
            if (sheet.rowCount() > 0)
                sheet.reorderRows(swapped(sheet.rowCount(), random.bounded(sheet.rowCount()),
                                          random.bounded(sheet.rowCount())));
            break;
        case 3:
            sheet.removeRow(random.bounded(rows));
            break;
        case 4:
            // A bound of rows + 1 also allows an insert after the last row.
            sheet.insertRow(random.bounded(rows + 1), SheetRows::vaulterRow(QStringList(7, text)));
            break;
        case 5:
            // The count is drawn from 0 to rowCount + 1, so it can be one more than the rows the
            // sheet holds.
            sheet.setVaulterCount(random.bounded(sheet.rowCount() + 2));
            break;
        }
        QVERIFY2(MeetFile::encodeSheet(sheet) == freshBytes(sheet),
                 qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

// This declaration is needed again because this test builds as its own program, where HeightUnit
// is also a data column.
Q_DECLARE_METATYPE(HeightUnit)

void TestMeetFile::meetSettings_data()
{
    QTest::addColumn<HeightUnit>("unit");
    QTest::addColumn<QString>("plan"); // as the file keeps it; empty: none
    QTest::addColumn<QString>("bar");  // the bar that is up; empty: none
    QTest::addColumn<QByteArray>("line");

    // The settings line is one seven-field row: "Meet settings", "#meet", four empty fields, then
    // the settings as its record. With no plan, only the unit is written.
    QTest::newRow("metric, no plan") << HeightUnit::Metres << ""
                                     << "" << QByteArray("Meet settings>#meet>>>>>unit=m\r\n");
    QTest::newRow("metric with a plan and a bar")
        << HeightUnit::Metres << "2.00 +10 3.00 +5"
        << "3.20"
        << QByteArray("Meet settings>#meet>>>>>unit=m; plan=2.00 +10 3.00 +5; bar=3.20\r\n");
    QTest::newRow("feet and inches with a plan")
        << HeightUnit::FeetInches << "6-0 +6 10-0 +3"
        << "10-3"
        << QByteArray("Meet settings>#meet>>>>>unit=ft; plan=6-0 +6 10-0 +3; bar=10-3\r\n");
}

void TestMeetFile::meetSettings()
{
    QFETCH(HeightUnit, unit);
    QFETCH(QString, plan);
    QFETCH(QString, bar);
    QFETCH(QByteArray, line);

    const QStringList metric = {"Eva Lind", "W45", "3.20", "320", "3.61", "361", "3.20XO"};
    MeetSheet sheet;
    fillSheet(sheet, {metric, Bob});
    sheet.setHeightUnit(unit);
    // An empty plan text must still give a value, the empty plan, since the first row passes "".
    const std::optional<BarPlan> barPlan = BarPlan::fromText(plan, unit);
    QVERIFY(barPlan.has_value());
    sheet.setBarPlan(*barPlan);
    // stepsOf finds the bar from its text. An empty or unknown bar falls back to 0 through
    // value_or.
    sheet.setBarUp(barPlan->stepsOf(bar).value_or(0));

    const QString path = m_dir.filePath(QStringLiteral("settings.meet"));
    QVERIFY(SaveMeet(sheet, path, QDate(2010, 12, 5)).ok);
    // The rows exactly as ever, the settings after them.
    const QByteArray rows = "Eva Lind>W45>3.20>320>3.61>361>3.20XO\r\n"
                            "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";
    // The file holds the vaulter rows first and the settings line last.
    QCOMPARE(readBytes(path), rows + line);

    MeetSheet again;
    QVERIFY(LoadMeet(again, path).ok);
    verifyLoaded(again, {metric, Bob});
    QCOMPARE(again.heightUnit(), unit);
    QCOMPARE(again.barPlan(), *barPlan);
    QCOMPARE(again.barUp(), sheet.barUp());
    // Saved again unchanged, byte for byte.
    QCOMPARE(MeetFile::encodeSheet(again), rows + line);
}

void TestMeetFile::settingsLineKeptWhereAnOlderVersionLeftIt()
{
    // An older version keeps the line as a vaulter and adds the next ones after it.
    const QString path = m_dir.filePath(QStringLiteral("older.meet"));
    QVERIFY(writeBytes(path, "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n"
                             "Meet settings>#meet>>>>>unit=m; plan=2.00 +10; bar=2.10\r\n"
                             "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"));
    MeetSheet sheet;
    // The settings line is read even between vaulters, and it is not loaded as a vaulter, as the
    // two-row check shows.
    QVERIFY(LoadMeet(sheet, path).ok);
    verifyLoaded(sheet, {Ann, Bob});
    QCOMPARE(sheet.heightUnit(), HeightUnit::Metres);
    QCOMPARE(sheet.barPlan().toText(), QStringLiteral("2.00 +10"));
    QCOMPARE(sheet.barPlan().barText(sheet.barUp()), QStringLiteral("2.10"));

    // A line it cannot read gives a meet in feet and inches with no plan, as before.
    QVERIFY(writeBytes(path, "Meet settings>#meet>>>>>unit=furlongs; plan=x; bar=y\r\n"));
    // The same sheet, left metric with a plan by the load above, is reused, so the defaults must
    // replace those settings.
    QVERIFY(LoadMeet(sheet, path).ok);
    QCOMPARE(sheet.vaulterCount(), 0);
    QCOMPARE(sheet.heightUnit(), HeightUnit::FeetInches);
    QVERIFY(sheet.barPlan().isEmpty());
    QCOMPARE(sheet.barUp(), 0);
}

void TestMeetFile::feetAndInchesWithoutPlanIsRowsAlone()
{
    // A metric meet turned back before its first mark writes what any meet did.
    MeetSheet sheet;
    fillSheet(sheet, {Ann, Bob});
    sheet.setHeightUnit(HeightUnit::Metres);
    // After going to metres and back, the encode matches ExampleBytes exactly, with no settings
    // line.
    sheet.setHeightUnit(HeightUnit::FeetInches);
    QCOMPARE(MeetFile::encodeSheet(sheet), ExampleBytes);
    // A file without the line reads as a meet in feet and inches without a plan,
    // whatever the sheet was before.
    const QString path = m_dir.filePath(QStringLiteral("plain.meet"));
    QVERIFY(writeBytes(path, ExampleBytes));
    // The sheet is switched to metres first, so the load has to set it back to feet and inches.
    sheet.setHeightUnit(HeightUnit::Metres);
    QVERIFY(LoadMeet(sheet, path).ok);
    QCOMPARE(sheet.heightUnit(), HeightUnit::FeetInches);
    QVERIFY(sheet.barPlan().isEmpty());
}

QTEST_GUILESS_MAIN(TestMeetFile)
#include "tst_meetfile.moc"
