// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataLocation.h"
#include "sheet/MeetSheet.h"
#include "support/PdfText.h"
#include "support/TemporaryHome.h"
#include "support/VaulterRows.h"
#include "ui/ResultPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// One word as pdftotext places it: the page index from 0, its left and right edges, its top edge
// and its text, in the units pdftotext reports.
struct Word
{
    int page = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    QString text;
};

// pdfWords overwrites pageWidth at each page tag, so it holds the width of the last page read;
// zero means no page was read.
struct PdfWords
{
    double pageWidth = 0;
    QList<Word> words;

    // Matches the whole text exactly, so "12-6" does not match "12-6XO". Every match on every page
    // is returned, in document order, which lets callers check with a count that a word is printed
    // once.
    QList<Word> find(const QString &text) const
    {
        QList<Word> found;
        for (const Word &word : words) {
            if (word.text == text)
                found.append(word);
        }
        return found;
    }
};

// Centimetres are always 381 and the graded centimetres 397, whatever feet are passed; the list
// gives the sheet's fields as name, age, feet, cm, graded feet, graded cm, record.
void appendRow(MeetSheet &sheet, const QString &name, const QString &age, const QString &feet,
               const QString &record, const QString &gradedFeet)
{
    addVaulter(sheet,
               {name, age, feet, QStringLiteral("381"), gradedFeet, QStringLiteral("397"), record});
    sheet.SizeColumns();
}

// Long enough to push its row's age code past the first zone, which zonesStepEvenly relies on.
const QString LongName = QStringLiteral("Maximiliana Oberhofer-Lindqvist");
const QString LongRecord =
    QStringLiteral("9-6 (290) XO (295) XXO (300) O (305) XO (310) XXO (315) O (320) XO (325) XXX");
// As the sheet prints it: each group's bar as it was set, 290 cm as 9-6 (114
// inches are 289.56 cm), 295 as 9-8, 300 as 9-10 and so on by two inches.
const QString PrintedLongRecord = QStringLiteral(
    "9-6 (9-6) XO (9-8) XXO (9-10) O (10-0) XO (10-2) XXO (10-4) O (10-6) XO (10-8) XXX");

// Ann, Bob and the long name, in that order, so the printout numbers them 0, 1 and 2.
void fillThreeRows(MeetSheet &sheet)
{
    appendRow(sheet, "Ann Lee", "M37", "12-6", "12-6XO", " 13-0.25");
    appendRow(sheet, "Bob Hart", "M30", "12-6", "12-6", " 12-6");
    appendRow(sheet, LongName, "W42", "9-6", LongRecord, " 11-1.5");
}

// The tokens of a printed line, in order, with any run of blanks between them.
QRegularExpression linePattern(const QStringList &tokens)
{
    // For {"1", ".", "Bob"} the pattern is (^|\n)\s*1\s+\.\s+Bob\s*(\n|$): escaping keeps "."
    // literal, at least one blank must separate tokens, and the tokens must fill a whole line.
    QStringList escaped;
    for (const QString &token : tokens)
        escaped.append(QRegularExpression::escape(token));
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*") + escaped.join(QStringLiteral("\\s+")) +
                              QStringLiteral("\\s*(\\n|$)"));
}

} // namespace

// init gives each test a fresh TemporaryHome and cleanup drops it; the fixed date makes every
// expected name start 2010-12-05.
class TestPrintPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threeRowsReachThePdf();
    void nothingIsCutOffAtTheRightEdge_data();
    void nothingIsCutOffAtTheRightEdge();
    void zonesStepEvenly();
    void longSheetContinuesOnLaterPages();
    void withoutPrinterSavesTodaysPdfInTheDataDirectory();
    void withoutPrinterReplacesAnOlderPdf();
    void failingTwiceIsReported();

private:
    PdfWords pdfWords(const QString &pdf);
    QString printThreeRows();

    std::unique_ptr<TemporaryHome> m_home;
    const QDate m_today{2010, 12, 5};
};

void TestPrintPdf::initTestCase()
{
    // pdfWords runs pdftotext, so without it no test here can read a PDF and all of them are
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void TestPrintPdf::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestPrintPdf::cleanup()
{
    // Releases the home before the next test's init makes a new one.
    m_home.reset();
}

PdfWords TestPrintPdf::pdfWords(const QString &pdf)
{
    QProcess process;
    // -bbox makes pdftotext write each word with its box, and "-" sends that to standard output
    // instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A failed run or one longer than 60 seconds gives an empty result with pageWidth 0, which the
    // tests then catch.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    PdfWords result;
    // One pattern for both page and word tags keeps them in document order; groups are 1 page
    // width, 2 xMin, 3 yMin, 4 xMax, 5 text, and yMax is matched but not captured.
    static const QRegularExpression pageOrWord(QStringLiteral(
        R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    // Starts at -1 so the first page tag makes it 0.
    int page = -1;
    for (const QRegularExpressionMatch &match : pageOrWord.globalMatch(html)) {
        if (match.hasCaptured(1)) {
            ++page;
            result.pageWidth = match.captured(1).toDouble();
            continue;
        }
        QString text = match.captured(5);
        // Only &amp; is decoded; any other entity stays as pdftotext wrote it.
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        // The braces follow Word's field order (page, xMin, xMax, yMin, text), which is why group
        // 4 comes before group 3.
        result.words.append({page, match.captured(2).toDouble(), match.captured(4).toDouble(),
                             match.captured(3).toDouble(), text});
    }
    return result;
}

QString TestPrintPdf::printThreeRows()
{
    MeetSheet sheet;
    fillThreeRows(sheet);
    const QString pdf = m_home->filePath(QStringLiteral("results.pdf"));
    const PrintOutcome outcome = printResultsToPdf(sheet, m_today, pdf);
    // The empty path is what callers test with isEmpty; the printer's message goes to the log
    // first.
    if (!outcome.ok) {
        qWarning("%s", qPrintable(outcome.message));
        return QString();
    }
    return pdf;
}

void TestPrintPdf::threeRowsReachThePdf()
{
    const QString pdf = printThreeRows();
    QVERIFY(!pdf.isEmpty());
    // The printer's own file is gone once the PDF took its place.
    QCOMPARE(QDir(QFileInfo(pdf).path()).entryList({"*vaultrix-unsaved*"}, QDir::Files),
             QStringList());

    const QString text = pdfText(pdf);
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.contains(linePattern({"2010-12-05.meet"})), qPrintable(text));
    // The rule under the title is 116 "=" signs.
    QVERIFY2(text.contains(QString(116, QLatin1Char('='))), qPrintable(text));
    QVERIFY2(text.contains(linePattern({"Name", "Age", "Height", "record", "Age", "Graded"})),
             qPrintable(text));
    // Row numbers start at 0, and pdftotext gives the "." after them as a word of its own.
    QVERIFY2(
        text.contains(linePattern({"0", ".", "Ann", "Lee", "M37", "12-6", "12-6XO", "13-0.25"})),
        qPrintable(text));
    QVERIFY2(text.contains(linePattern({"1", ".", "Bob", "Hart", "M30", "12-6", "12-6", "12-6"})),
             qPrintable(text));
    QStringList third = {"2", ".", "Maximiliana", "Oberhofer-Lindqvist", "W42", "9-6"};
    // Split on blanks so each throw group and bar is its own token; the printed bars are in feet
    // although the sheet holds centimetres.
    third << PrintedLongRecord.split(QLatin1Char(' ')) << "11-1.5";
    QVERIFY2(text.contains(linePattern(third)), qPrintable(text));
}

void TestPrintPdf::nothingIsCutOffAtTheRightEdge_data()
{
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<QString>("lastWord");

    // The rule and the header alone are wider than a portrait page.
    QTest::newRow("three rows") << 0 << "11-1.5";
    // Wider than a landscape page too: the text has to shrink.
    QTest::newRow("very long record") << 400 << "14-2.5";
}

// With recordLength 400, a fourth row, Dee, gets a 400-character record, so its graded height
// 14-2.5 becomes the last word.
void TestPrintPdf::nothingIsCutOffAtTheRightEdge()
{
    QFETCH(int, recordLength);
    QFETCH(QString, lastWord);

    MeetSheet sheet;
    fillThreeRows(sheet);
    if (recordLength > 0)
        appendRow(sheet, "Dee", "W35", "11-0", QString(recordLength, QLatin1Char('X')), " 14-2.5");
    const QString pdf = m_home->filePath(QStringLiteral("wide.pdf"));
    const PrintOutcome outcome = printResultsToPdf(sheet, m_today, pdf);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));

    const PdfWords words = pdfWords(pdf);
    QVERIFY(words.pageWidth > 0);
    // "Graded" ends the header and lastWord ends the last row; each must appear exactly once and
    // end within the page width.
    for (const QString &last : {QStringLiteral("Graded"), lastWord}) {
        const QList<Word> found = words.find(last);
        QVERIFY2(found.size() == 1, qPrintable(last));
        QVERIFY2(found.first().xMax <= words.pageWidth,
                 qPrintable(QStringLiteral("%1 ends at %2 on a page %3 wide")
                                .arg(last)
                                .arg(found.first().xMax)
                                .arg(words.pageWidth)));
    }
}

void TestPrintPdf::zonesStepEvenly()
{
    const QString pdf = printThreeRows();
    QVERIFY(!pdf.isEmpty());
    const PdfWords words = pdfWords(pdf);

    // The title starts at the margin, column 0.
    const QList<Word> title = words.find(QStringLiteral("2010-12-05.meet"));
    QCOMPARE(title.size(), 1);
    // The title's left edge is taken as the margin.
    const double margin = title.first().xMin;

    const QList<Word> ann = words.find(QStringLiteral("M37"));
    const QList<Word> bob = words.find(QStringLiteral("M30"));
    const QList<Word> longNamed = words.find(QStringLiteral("W42"));
    QCOMPARE(ann.size(), 1);
    QCOMPARE(bob.size(), 1);
    QCOMPARE(longNamed.size(), 1);

    // Short names: the age code in the first zone, the height one zone further.
    const double zone = ann.first().xMin - margin;
    QVERIFY(zone > 0);
    QVERIFY(qAbs(bob.first().xMin - ann.first().xMin) < 0.5);
    QList<Word> feet = words.find(QStringLiteral("12-6"));
    QVERIFY(!feet.isEmpty());
    // The first "12-6" in the document is Ann's height, since title and header come before it; it
    // must sit two zones from the margin, within half a unit.
    QVERIFY(qAbs(feet.first().xMin - margin - 2 * zone) < 0.5);

    // The long name pushes its age code to a later zone boundary.
    const double steps = (longNamed.first().xMin - margin) / zone;
    QVERIFY2(steps > 1.5, qPrintable(QString::number(steps)));
    QVERIFY2(qAbs(steps - qRound(steps)) < 0.02, qPrintable(QString::number(steps)));
}

void TestPrintPdf::longSheetContinuesOnLaterPages()
{
    MeetSheet sheet;
    // 150 rows are more than one page holds, so the sheet has to continue.
    const int rows = 150;
    for (int row = 0; row < rows; ++row)
        appendRow(sheet, QStringLiteral("Vaulter%1").arg(row), "M30", "12-0", "12-0", " 12-0");
    const QString pdf = m_home->filePath(QStringLiteral("long.pdf"));
    const PrintOutcome outcome = printResultsToPdf(sheet, m_today, pdf);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));

    // pdfText separates pages with form feeds.
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QVERIFY(pages.first().contains(QLatin1String("2010-12-05.meet")));
    // The title and header are printed on the first page only.
    for (const QString &page : pages.mid(1)) {
        QVERIFY(!page.contains(QLatin1String("2010-12-05.meet")));
        QVERIFY(!page.contains(QLatin1String("Graded")));
    }
    const QString all = pages.join(QLatin1Char('\n'));
    // Every row must still appear, each with its own index as row number.
    for (int row = 0; row < rows; ++row) {
        const QRegularExpression line =
            linePattern({QString::number(row), ".", QStringLiteral("Vaulter%1").arg(row), "M30",
                         "12-0", "12-0", "12-0"});
        QVERIFY2(all.contains(line), qPrintable(QString::number(row)));
    }
}

void TestPrintPdf::withoutPrinterSavesTodaysPdfInTheDataDirectory()
{
    // Only runs where there is no default printer, so printResults has to fall back to a PDF.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this computer has a default printer");
    MeetSheet sheet;
    fillThreeRows(sheet);
    const QString folder = DataLocation::dataDirectory();
    // The data directory must not exist yet, so the test shows that printResults makes it.
    QVERIFY(!QFileInfo::exists(folder));

    const PrintOutcome outcome = printResults(sheet, m_today);

    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    const QString pdf = folder + QStringLiteral("/2010-12-05.pdf");
    QCOMPARE(outcome.message,
             QStringLiteral("No printer found; results saved as ") + QDir::toNativeSeparators(pdf));
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(pdfText(pdf).contains(
        linePattern({"0", ".", "Ann", "Lee", "M37", "12-6", "12-6XO", "13-0.25"})));
    // No file but the PDF is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"2010-12-05.pdf"});
}

// The older file holds text, not a PDF, so a "%PDF" start shows that it was replaced.
void TestPrintPdf::withoutPrinterReplacesAnOlderPdf()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this computer has a default printer");
    const QString folder = DataLocation::dataDirectory();
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/2010-12-05.pdf");
    QFile older(pdf);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older printout");
    older.close();

    MeetSheet sheet;
    fillThreeRows(sheet);
    const PrintOutcome outcome = printResults(sheet, m_today);

    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QFile replaced(pdf);
    QVERIFY(replaced.open(QIODevice::ReadOnly));
    QVERIFY(replaced.readAll().startsWith("%PDF"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"2010-12-05.pdf"});
}

void TestPrintPdf::failingTwiceIsReported()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this computer has a default printer");
    // A home that is a plain file: the data directory can never be made.
    const QString blocked = m_home->filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    useAsHome(blocked);

    MeetSheet sheet;
    fillThreeRows(sheet);
    const PrintOutcome outcome = printResults(sheet, m_today);

    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.startsWith(QLatin1String("Printing failed: ")),
             qPrintable(outcome.message));
    // The failure message names the PDF it tried to write.
    QVERIFY2(outcome.message.contains(QLatin1String("2010-12-05.pdf")),
             qPrintable(outcome.message));
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
