// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsExport.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "grading/GradeFactors.h"
#include "results/ResultsDocument.h"
#include "sheet/MeetSheet.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/TemporaryHome.h"
#include "support/VaulterRows.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

using Format = ResultsExport::Format;

namespace {

// A fixed time at UTC+1 (an offset of 3600 seconds), so documents and their generated stamp
// compare equal on every run.
QDateTime generatedAt()
{
    return QDateTime(QDate(2010, 12, 5), QTime(18, 30), QTimeZone(3600));
}

// The built-in factors, which fillDefaults supplies.
GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

// Names are numbered, the third value cycles through 380 to 399 every 20 rows, and every record is
// "12-6XO".
void fillSample(MeetSheet &sheet, int rows = 3)
{
    for (int k = 0; k < rows; ++k) {
        appendVaulter(sheet, QStringLiteral("Vaulter %1").arg(k), QStringLiteral("M37"),
                      QString::number(380 + k % 20), QStringLiteral("12-6XO"));
    }
}

// Graded with the default factors under a fixed file name and time.
ResultsDocument sampleDocument(int rows = 3)
{
    MeetSheet sheet;
    fillSample(sheet, rows);
    return makeResultsDocument(sheet, defaultFactors(), QStringLiteral("2010-12-05.meet"),
                               generatedAt());
}

// Hidden entries are listed too and sorted by name, so a leftover temporary file beside the target
// would show up in a comparison.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestResultsExport : public QObject
{
    Q_OBJECT

private slots:
    void formatForPath_data();
    void formatForPath();
    void writesEachTextFormat_data();
    void writesEachTextFormat();
    void refusals_data();
    void refusals();
    void fullDiskKeepsTheOldFile();
    void loadsAMeetFile();
    void loadUsesTheFactorFile();
    void loadFailures_data();
    void loadFailures();
};

// Only the suffix after the last dot of the file name counts, in any letter case. "meet.2010.json"
// is JSON, and a dot in a folder name does not count. ".txt" and a bare "csv" are Unknown, and
// ".pdf" is recognised even though refusals shows that exporting it fails.
void TestResultsExport::formatForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Format>("format");

    QTest::newRow("csv") << "/out/results.csv" << Format::Csv;
    QTest::newRow("upper case") << "RESULTS.CSV" << Format::Csv;
    QTest::newRow("html") << "results.html" << Format::Html;
    QTest::newRow("htm") << "results.Htm" << Format::Html;
    QTest::newRow("json") << "results.json" << Format::Json;
    QTest::newRow("pdf") << "results.pdf" << Format::Pdf;
    QTest::newRow("two dots") << "meet.2010.json" << Format::Json;
    QTest::newRow("text") << "results.txt" << Format::Unknown;
    QTest::newRow("no extension") << "results" << Format::Unknown;
    QTest::newRow("dot in the folder only") << "out.csv/results" << Format::Unknown;
    QTest::newRow("extension in the name") << "csv" << Format::Unknown;
}

void TestResultsExport::formatForPath()
{
    QFETCH(QString, path);
    QFETCH(Format, format);
    QCOMPARE(ResultsExport::formatForPath(path), format);
}

void TestResultsExport::writesEachTextFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Format>("format");

    QTest::newRow("csv") << "results.csv" << Format::Csv;
    QTest::newRow("html") << "results.html" << Format::Html;
    QTest::newRow("htm") << "RESULTS.HTM" << Format::Html;
    QTest::newRow("json") << "results.json" << Format::Json;
}

// Each target already holds an older file, and the export must replace it with exactly what encode
// gives for that format.
void TestResultsExport::writesEachTextFormat()
{
    QFETCH(QString, name);
    QFETCH(Format, format);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    QVERIFY(writeBytes(path, "an older export"));

    const ResultsDocument document = sampleDocument();
    const FileResult result = ResultsExport::exportResults(document, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray expected = ResultsExport::encode(document, format);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readBytes(path), expected);
    // Replaced in one step: nothing else is left beside it.
    QCOMPARE(entries(folder.path()), QStringList{name});
}

// Each reason is a phrase the error must contain. The cases are an unknown extension, no
// extension, the PDF format, a folder that does not exist, and a folder standing at the target
// name.
void TestResultsExport::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown extension") << "results.txt"
                                       << "unknown extension \".txt\"; use .csv";
    QTest::newRow("no extension") << "results"
                                  << "the name has no extension";
    QTest::newRow("pdf") << "results.pdf"
                         << "a PDF needs the PDF renderer";
    QTest::newRow("missing folder") << "no/such/folder/results.csv"
                                    << "Could not save";
    QTest::newRow("a folder by that name") << "taken.csv"
                                           << "it is a folder";
}

// The folder "taken.csv" is made for every case. A refused export must name the target by its
// native path on one line and leave the folder's entries as they were.
void TestResultsExport::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.csv")));
    const QStringList before = entries(folder.path());
    const QString path = folder.filePath(name);

    const FileResult result = ResultsExport::exportResults(sampleDocument(), path);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY(!result.error.contains(QLatin1Char('\n')));
    QCOMPARE(entries(folder.path()), before);
}

void TestResultsExport::fullDiskKeepsTheOldFile()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    SmallDisk disk;
    const QString folder = temporary.filePath(QStringLiteral("disk"));
    // The test is skipped wherever no small disk can be made.
    if (!disk.make(folder))
        QSKIP("No small disk here: neither a tmpfs nor the file layer's");
    const QString path = folder + QStringLiteral("/results.csv");
    QVERIFY(writeBytes(path, "the earlier results"));

    // A big meet does not fit on the 64 KB disk at all.
    const ResultsDocument document = sampleDocument(3000);
    // Three thousand rows must encode larger than the disk holds, so the write is sure to run out
    // of space.
    QVERIFY(ResultsExport::encode(document, Format::Csv).size() > SmallDisk::Capacity);
    const FileResult result = ResultsExport::exportResults(document, path);
    QVERIFY(!result.ok);
    // The error carries the system's text for ENOSPC, the earlier file keeps its bytes, and
    // nothing is left beside it.
    QVERIFY2(result.error.contains(qt_error_string(ENOSPC)), qPrintable(result.error));
    QCOMPARE(readBytes(path), QByteArray("the earlier results"));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("results.csv")});
}

// The meet is named by the file's base name and, since that name is a date, dated by it too.
// Standings run best graded first, so Ann leads Bob although she was added second.
void TestResultsExport::loadsAMeetFile()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Bob Hart"), QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    appendVaulter(sheet, QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("397"),
                  QStringLiteral("12-6XO"));
    const QString path = home.filePath(QStringLiteral("2010-12-04.meet"));
    QVERIFY(SaveMeet(sheet, path, QDate(2010, 12, 4)).ok);

    ResultsDocument document;
    const FileResult result = loadResultsDocument(path, generatedAt(), document);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(document.meet, QStringLiteral("2010-12-04"));
    QCOMPARE(document.date, QDate(2010, 12, 4));
    QCOMPARE(document.generated, generatedAt());
    QCOMPARE(document.factors, QStringLiteral("Factors: world masters 2023 by year of age"));
    QCOMPARE(document.standings.size(), 2);
    QCOMPARE(document.standings.at(0).name, QStringLiteral("Ann Lee"));
    QCOMPARE(document.standings.at(1).name, QStringLiteral("Bob Hart"));
    // No factor file: the 2023 table grades Ann (M37) by 1.0353, 394 cm, and Bob (M30)
    // needs 395 cm at 1 to lead.
    QCOMPARE(document.standings.at(0).graded.centimetres, std::optional<double>(394));
    QCOMPARE(document.standings.at(1).toLead->centimetres, std::optional<double>(395));
}

// An edited factor file in the data directory replaces the defaults. The name "club final" is not
// a date, so the document takes the day of generatedAt, 2010-12-05, instead of the date the meet
// was saved with.
void TestResultsExport::loadUsesTheFactorFile()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    GradeFactors factors = defaultFactors();
    factors.set(0, 2.0); // M30
    // The data directory has to exist before the factor file can be written into it.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(FactorFile::write(DataLocation::gradeFactorsPath(), factors).ok);

    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("397"),
                  QStringLiteral("12-6XO"));
    appendVaulter(sheet, QStringLiteral("Bob Hart"), QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    const QString path = home.filePath(QStringLiteral("club final.meet"));
    QVERIFY(SaveMeet(sheet, path, QDate(2010, 12, 4)).ok);

    ResultsDocument document;
    const FileResult result = loadResultsDocument(path, generatedAt(), document);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(document.meet, QStringLiteral("club final"));
    QCOMPARE(document.date, QDate(2010, 12, 5));
    QCOMPARE(document.factors, QStringLiteral("Factors: edited"));
    // Graded with the file's factors, not the ones stored with each line: Bob's 381 cm
    // at M30's 2.0 is 762 and leads.
    QCOMPARE(document.standings.at(0).name, QStringLiteral("Bob Hart"));
    QCOMPARE(document.standings.at(0).graded.centimetres, std::optional<double>(762));
    // 733 cm at M37's 1.041 grades 763 > 762; 732 cm grades 762.
    QCOMPARE(document.standings.at(1).toLead->centimetres, std::optional<double>(733));
}

// Each case names a file and a phrase its error must contain. An empty name passes an empty path.
void TestResultsExport::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "2010-12-05.meet"
                             << "There is no meet file";
    QTest::newRow("folder") << "folder.meet"
                            << "is a folder, not a meet file";
    QTest::newRow("more rows than a sheet holds") << "huge.meet"
                                                  << "holds more than 32767 rows";
    QTest::newRow("no name") << ""
                             << "No meet file was named";
}

// Every case sets up both the folder and the oversized file, but only the named file is loaded. On
// failure the document must keep its "untouched" meet name.
void TestResultsExport::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    TemporaryHome home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("folder.meet")));
    QByteArray huge;
    // The loop runs MaxRows + 1 times, one line more than a sheet holds.
    for (int k = 0; k <= MeetSheet::MaxRows; ++k)
        huge += "Ann>M30>12>365.76> 12-0>366>12O\r\n";
    QVERIFY(writeBytes(home.filePath(QStringLiteral("huge.meet")), huge));

    ResultsDocument document;
    document.meet = QStringLiteral("untouched");
    const QString path = name.isEmpty() ? QString() : home.filePath(name);
    const FileResult result = loadResultsDocument(path, generatedAt(), document);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY(!result.error.contains(QLatin1Char('\n')));
    QCOMPARE(document.meet, QStringLiteral("untouched"));
}

// No application object is created for these tests.
QTEST_APPLESS_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
