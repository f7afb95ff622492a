// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/EntryCsv.h"
#include "support/HostileFiles.h"

#include <QTest>

namespace {

// "line name|age|height" for each entry, "line: reason" for each refusal.
QStringList outcome(const EntryImport &import)
{
    // Accepted entries are listed before any refusal, whatever their line order, so an expected
    // list puts refusals last even when they come from earlier lines (the quoted line break row
    // expects "8 Kim" before "6: …").
    QStringList lines;
    for (const ImportedEntry &entry : import.entries)
        lines << QStringLiteral("%1 %2|%3|%4")
                     .arg(entry.line)
                     .arg(entry.name, entry.age, entry.height);
    for (const RefusedEntry &refused : import.refused)
        lines << QStringLiteral("%1: %2").arg(refused.line).arg(refused.reason);
    return lines;
}

} // namespace

// Each private slot is a QtTest case; a slot ending in _data fills the table of rows that the slot
// of the same name runs once per row.
class TestEntryCsv : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void headerMustNameTheColumns_data();
    void headerMustNameTheColumns();
    void readsAFile();
    void pipeIsRefused();
};

// Each row gives the raw file bytes, the outcome strings as built by outcome(), and the encoding
// name the reader must report.
void TestEntryCsv::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("comma, UTF-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBFName,Age code,Height\r\nAnn Lee,M37,12-6\r\n"
                      "Zo\xC3\xAB \xC3\x98rsted,W42,9-6\r\n")
        << QStringList{"2 Ann Lee|M37|12-6", "3 Zo\u00eb \u00d8rsted|W42|9-6"} << "UTF-8";
    // Spreadsheets in many languages save with semicolons; the columns come in any
    // order and case, other columns are ignored.
    QTest::newRow("semicolons, columns in another order")
        << QByteArray("CLUB;HEIGHT;name;AGE\nPV Club;11-0;Bob Hart;M30\n;10-6;Cy Dee;w50\n")
        << QStringList{"2 Bob Hart|M30|11-0", "3 Cy Dee|w50|10-6"} << "UTF-8";
    // Separate first and last name columns are joined with one space, and the blanks around each
    // piece are trimmed, so "  Tom " and " Berg " give "Tom Berg".
    QTest::newRow("tabs, first and last name joined")
        << QByteArray("First name\tLast name\tCategory\tOpening height\n"
                      "Mia\tRossi\tG12\t8-0\n  Tom \t Berg \tB15\t10-0\n")
        << QStringList{"2 Mia Rossi|G12|8-0", "3 Tom Berg|B15|10-0"} << "UTF-8";
    // These bytes are not valid UTF-8, and the reader must report Windows-1252. "\x93" is closed
    // off as its own literal because the following F is a hex digit and would otherwise extend the
    // escape.
    QTest::newRow("Windows-1252") << QByteArray(
                                         "Name;Age;Height\r\nRen\xE9\x20M\xFCller;M45;12-0\r\n"
                                         "\x93"
                                         "Flash\x94 Gordon;M50;11-6\r\n")
                                  << QStringList{"2 Ren\u00e9 M\u00fcller|M45|12-0",
                                                 "3 \u201cFlash\u201d Gordon|M50|11-6"}
                                  << "Windows-1252";
    // Quoted fields keep their separators, doubled quotes and blanks inside.
    QTest::newRow("quoted names with commas")
        << QByteArray("Name,Age code,Height\n\"Rossi, Mia\",W40,\"10-0\"\n"
                      "\"Ann \"\"Ace\"\" Lee\",M37,12-6\n\"Dee; Cy\",M50,9-0\n")
        << QStringList{"2 Rossi, Mia|W40|10-0", "3 Ann \"Ace\" Lee|M37|12-6", "4 Dee; Cy|M50|9-0"}
        << "UTF-8";
    QTest::newRow("refused lines, each with its reason")
        << QByteArray("Name,Age,Height\nAnn,M37,12-6\nBob,X9,12-0\nCid,M30,twelve\n"
                      "Dan>Eve,M40,11-0\n,M35,10-0\nGus,,10-0\nHal,M35,\nIvy,W100,9-0\n")
        << QStringList{"2 Ann|M37|12-6",
                       "3: The age code X9 matches no age group.",
                       "4: The height twelve does not read as feet and inches (12-6).",
                       "5: The name holds \">\", which a meet file cannot keep.",
                       "6: No name.",
                       "7: No age code.",
                       "8: No height.",
                       "9: The age code W100 matches no age group."}
        << "UTF-8";
    // Blank lines add nobody and refuse nothing; a line break inside quotes keeps
    // the line count of what follows.
    QTest::newRow("blank lines and a quoted line break")
        << QByteArray("\n\nName,Age,Height\n\n,,\n\"Jo\nAnn\",M35,11-0\nKim,M36,11-6\n")
        << QStringList{"8 Kim|M36|11-6",
                       "6: The name holds a line break, which a meet file cannot keep."}
        << "UTF-8";
    QTest::newRow("short lines, lone CR, no last line end")
        << QByteArray("Name,Age,Height\rLee,M40\rMo,M41,12-0")
        << QStringList{"3 Mo|M41|12-0", "2: No height."} << "UTF-8";
    // A header with no data is a successful import with no entries and no refusals, unlike an
    // empty file, which fails.
    QTest::newRow("header only") << QByteArray("name,age code,height\r\n") << QStringList{}
                                 << "UTF-8";
}

void TestEntryCsv::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QString, encoding);
    // Every row here must import without a file-level error; on failure, that error is printed.
    const EntryImport import = EntryCsv::read(bytes);
    QVERIFY2(import.ok(), qPrintable(import.error));
    QCOMPARE(outcome(import), expected);
    QCOMPARE(import.encoding, encoding);
}

// Each row must fail as a whole, and the error text must contain the phrase naming what is
// missing.
void TestEntryCsv::headerMustNameTheColumns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("missing");
    QTest::newRow("empty") << QByteArray() << "no lines";
    QTest::newRow("no height") << QByteArray("Name,Age\nAnn,M37\n") << "the height";
    // "First name" without "Last name" does not supply the name column.
    QTest::newRow("first name alone")
        << QByteArray("First name,Age,Height\nAnn,M37,12-6\n") << "the name";
    // With no header, the first data line is read as the header, so no column is called name.
    QTest::newRow("data, no header") << QByteArray("Ann Lee,M37,12-6\n") << "the name";
}

void TestEntryCsv::headerMustNameTheColumns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, missing);
    const EntryImport import = EntryCsv::read(bytes);
    QVERIFY(!import.ok());
    QVERIFY2(import.error.contains(missing), qPrintable(import.error));
    // A failed import carries no entries.
    QVERIFY(import.entries.isEmpty());
}

void TestEntryCsv::readsAFile()
{
    // The folder and the file written into it are deleted when the QTemporaryDir goes out of
    // scope.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("entries.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name;Age;Height\r\nAnn;M37;12-6\r\n");
    file.close();
    QCOMPARE(outcome(EntryCsv::readFile(path)), QStringList{"2 Ann|M37|12-6"});
    // A path that does not exist fails with an error starting "Could not open".
    const EntryImport missing = EntryCsv::readFile(folder.filePath(QStringLiteral("none.csv")));
    QVERIFY(!missing.ok());
    QVERIFY2(missing.error.startsWith(QStringLiteral("Could not open")), qPrintable(missing.error));
}

// A pipe is refused before it is opened: opening one waits for a writer.
void TestEntryCsv::pipeIsRefused()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("entries.csv"));
    // The pipe is made through a helper that reports false where it cannot make one, and the test
    // is then skipped rather than failed.
    if (!HostileFiles::make(QStringLiteral("pipe"), path))
        QSKIP("This system has no named pipes");
    const EntryImport import = EntryCsv::readFile(path);
    QVERIFY(!import.ok());
    QVERIFY2(
        import.error.contains(QStringLiteral("is not a list of entries but a device or a pipe")),
        qPrintable(import.error));
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestEntryCsv)
#include "tst_entrycsv.moc"
