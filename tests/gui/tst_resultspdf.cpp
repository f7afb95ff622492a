// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsDocument.h"
#include "results/UnreadTextMark.h"
#include "resultspdf/ResultsFile.h"
#include "resultspdf/ResultsPdf.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// 15 mm in points, the margin on every side of the page.
constexpr double Margin = 15 / 25.4 * 72;

// Builds a placed row with every printed column filled from the arguments. Cleared and graded are
// each a pair of printed text and centimetres. toLead stays empty unless it is passed, so the
// leader's To lead cells print blank (Ann's line pattern has no tokens there). Factor and
// age-grade percent are not set here; sampleDocument sets them afterwards for the four placed
// rows.
StandingRow placedRow(int place, const QString &name, const QString &age, const QString &group,
                      const QString &cleared, double clearedCm, const QString &graded,
                      double gradedCm, int attempts, int misses, const QString &record,
                      std::optional<ResultHeight> toLead = std::nullopt)
{
    StandingRow row;
    row.place = place;
    row.divisionPlace = 1; // each vaulter of the sample leads a division of its own
    row.name = name;
    row.age = age;
    row.group = group;
    row.cleared = ResultHeight{cleared, clearedCm};
    row.graded = ResultHeight{graded, gradedCm};
    row.attemptsAtCleared = attempts;
    row.misses = misses;
    row.record = record;
    row.toLead = toLead;
    return row;
}

// The name is far wider than the Name column, and its only break points are spaces and hyphens.
// everyVaulterOnItsLine splits it on those same characters and checks that each piece survives the
// wrapping.
const QString LongName =
    QStringLiteral("Maximiliana Oberhofer-Lindqvist von Hohenberg-Wittelsbach");
// The record holds no blank at all and is too long for the Record column on either page size, so
// the writer must break it inside the text. It is compared against the extracted text with every
// blank removed, which shows that no character was lost or inserted at the breaks.
const QString LongRecord = QStringLiteral(
    "9-6XO(295)XXO(300)O(305)XO(310)XXO(315)O(320)XO(325)XXO(330)O(335)XO(340)XXO(345)O(350)"
    "XO(355)XXO(360)O(365)XO(370)XXO(375)O(380)XO(385)XXX");

// The sample has four placed vaulters in place order and one unplaced vaulter last. Meet name,
// date and generation time are fixed, so the header lines can be matched literally.
ResultsDocument sampleDocument()
{
    ResultsDocument document;
    document.meet = QStringLiteral("2010-12-05");
    document.date = QDate(2010, 12, 5);
    // The generation time has a fixed one-hour offset from UTC. everyVaulterOnItsLine expects it
    // printed as "2010-12-05 14:30", the clock time exactly as given here.
    document.generated = QDateTime(QDate(2010, 12, 5), QTime(14, 30), QTimeZone(3600));
    document.factors = QStringLiteral("Factors: issued");
    // The fourth name mixes accented, Nordic and CJK letters. The text extraction must give "Zoë"
    // and "Ørsted" back intact.
    document.standings = {
        placedRow(1, "Ann Lee", "M37", "M35", "12-6", 381, "13-0.25", 397, 2, 1, "12-6XO"),
        placedRow(2, "Bob Hart", "M30", "M30", "12-6", 381, "12-6", 381, 1, 0, "12-6",
                  ResultHeight{"13-0.25", 397}),
        placedRow(3, LongName, "W42", "W40", "9-6", 289.56, "11-1.5", 339.09, 3, 2, "9-6XXO",
                  ResultHeight{"10-2.8", 312}),
        placedRow(4, "Zoë Ørsted 山田", "G12", "G10", "8-0", 243.84, "8-0", 243.84, 1, 3,
                  LongRecord, ResultHeight{"13-1", 399}),
    };
    // Every column filled: the factor and percentage of each placed vaulter, the
    // widest forms the results print among them.
    const std::pair<double, double> grades[] = {
        {1.041, 64.0}, {1, 61.5}, {1.1711, 67.0}, {1, 48.2}};
    // The index follows the order of the four placed rows above. The unplaced row appended below
    // gets neither a factor nor a percentage.
    for (int i = 0; i < 4; ++i) {
        document.standings[i].factor = grades[i].first;
        document.standings[i].ageGradePercent = grades[i].second;
    }
    // No place is set on this row. The printed table is expected to show NH in both of its place
    // columns. Its misses and record are the only results on its line.
    StandingRow unplaced;
    unplaced.name = QStringLiteral("Cy Dee");
    unplaced.age = QStringLiteral("M50");
    unplaced.group = QStringLiteral("M50");
    // The graded height has empty text and no centimetres, so nothing graded is printed for this
    // vaulter.
    unplaced.graded = ResultHeight{QString(), std::nullopt};
    unplaced.misses = 3;
    unplaced.record = QStringLiteral("10-0XXX");
    document.standings.append(unplaced);
    return document;
}

// The tokens of a line of the text, in order, with any run of blanks between them.
QRegularExpression linePattern(const QStringList &tokens)
{
    // Each token is escaped so that "." and "*" match literally. For example, "12-6*" in
    // unreadTextIsMarked needs the star matched as a character.
    QStringList escaped;
    for (const QString &token : tokens)
        escaped.append(QRegularExpression::escape(token));
    // Tokens are joined by \s+ to absorb the column spacing of -layout. The anchors require a line
    // break or the ends of the text, so no other text may stand before the first token or after
    // the last on their lines. Because \s also matches a line break, the run between two tokens
    // may cross lines.
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*") + escaped.join(QStringLiteral("\\s+")) +
                              QStringLiteral("\\s*(\\n|$)"));
}

// The tokens at the start of a line, in order, with any run of blanks between them.
QRegularExpression lineStart(const QStringList &tokens)
{
    QStringList escaped;
    for (const QString &token : tokens)
        escaped.append(QRegularExpression::escape(token));
    // The pattern ends with one blank instead of an end of line, so the last token must end a word
    // and anything may follow it. For example, lineStart({"1"}) matches "1 Ann" but not "12".
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*") + escaped.join(QStringLiteral("\\s+")) +
                              QStringLiteral("\\s"));
}

// Runs pdftotext with "-" as its output, so the text is read from standard output. It waits at
// most 120000 ms. An empty string is returned if the process does not finish in time, cannot run,
// or exits with a nonzero code, and callers test for that emptiness.
QString runPdfToText(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Holds one word box from pdftotext -bbox, with its coordinates in points as that tool reports
// them. page is an index into Layout::pages.
struct Word
{
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct Page
{
    double width = 0, height = 0;
};

struct Layout
{
    QList<Page> pages;
    QList<Word> words;
};

// One regex with two alternatives scans the -bbox HTML in document order. A page tag appends a
// page, and each word after it is given the index of the most recent page, pages.size() - 1. The
// word text is kept exactly as written in the HTML.
Layout wordBoxes(const QString &pdf)
{
    const QString html = runPdfToText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pageOrWord(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    Layout layout;
    for (const QRegularExpressionMatch &match : pageOrWord.globalMatch(html)) {
        // Group 1 only takes part in the page alternative, so hasCaptured(1) tells a page tag from
        // a word.
        if (match.hasCaptured(1)) {
            layout.pages.append({match.captured(1).toDouble(), match.captured(2).toDouble()});
            continue;
        }
        layout.words.append({int(layout.pages.size()) - 1, match.captured(3).toDouble(),
                             match.captured(4).toDouble(), match.captured(5).toDouble(),
                             match.captured(6).toDouble(), match.captured(7)});
    }
    return layout;
}

// Removes every whitespace character, line breaks included. Text that was wrapped over lines or
// spread out by -layout can then be compared as one run.
QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

class TestResultsPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyVaulterOnItsLine_data();
    void everyVaulterOnItsLine();
    void nothingPastTheEdges_data();
    void nothingPastTheEdges();
    void manyRowsMakeNumberedPagesWithTheirHeading_data();
    void manyRowsMakeNumberedPagesWithTheirHeading();
    void noVaultersYet();
    void byDivisionOneTableEach();
    void unreadTextIsMarked();
    void formatFollowsTheExtension_data();
    void formatFollowsTheExtension();
    void failureIsToldAndNothingWritten_data();
    void failureIsToldAndNothingWritten();

private:
    QString writePdf(const ResultsDocument &document, QPageSize::PageSizeId size);

    std::unique_ptr<TemporaryHome> m_home;
};

// A QSKIP in initTestCase skips every test of the class, including those that never call
// pdftotext.
void TestResultsPdf::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

// init runs before each test and replaces the home directory. Files and folders made by one test
// therefore never reach the next, and the listing in formatFollowsTheExtension sees only what that
// test wrote.
void TestResultsPdf::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
}

// Always writes results.pdf in the current home and returns its path. On failure it logs the
// writer's error and returns an empty string, so the caller's isEmpty check fails with the reason
// already in the log.
QString TestResultsPdf::writePdf(const ResultsDocument &document, QPageSize::PageSizeId size)
{
    const QString path = m_home->filePath(QStringLiteral("results.pdf"));
    const FileResult written = ResultsPdf::write(document, path, QPageSize(size));
    if (!written.ok) {
        qWarning("%s", qPrintable(written.error));
        return QString();
    }
    return path;
}

void TestResultsPdf::everyVaulterOnItsLine_data()
{
    // A4 and Letter differ in both width and height, so the layout must come from the page size
    // and not from fixed positions.
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("Letter") << QPageSize::Letter;
}

// Short cells stand on one line, in the table's column order, both units beside
// each other; the long name and record wrap without losing a letter.
void TestResultsPdf::everyVaulterOnItsLine()
{
    QFETCH(QPageSize::PageSizeId, size);
    const QString pdf = writePdf(sampleDocument(), size);
    QVERIFY(!pdf.isEmpty());
    // -layout keeps the physical placement of the columns, so each table row comes out as one line
    // of text with blanks between its cells.
    const QString text = runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(!text.isEmpty());

    QVERIFY2(text.contains(linePattern({"Results:", "2010-12-05"})), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("5 December 2010")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("2010-12-05 14:30")), qPrintable(text));
    QVERIFY2(text.contains(linePattern({"Factors:", "issued"})), qPrintable(text));
    // Every heading whole on the heading line: none broken inside a word.
    QVERIFY2(text.contains(
                 linePattern({"Pl", "Div.", "Name", "Age", "Grp", "Cleared", "cm", "Graded", "cm",
                              "Fac.", "AG", "%", "Att.", "Miss.", "To", "lead", "cm", "Record"})),
             qPrintable(text));
    // Ann leads overall, so no To lead tokens stand between her misses and her record. Her factor
    // and percentage are printed as set, 1.041 and 64.0.
    QVERIFY2(text.contains(linePattern({"1", "1", "Ann", "Lee", "M37", "M35", "12-6", "381",
                                        "13-0.25", "397", "1.041", "64.0", "2", "1", "12-6XO"})),
             qPrintable(text));
    QVERIFY2(
        text.contains(linePattern({"2", "1", "Bob", "Hart", "M30", "M30", "12-6", "381", "12-6",
                                   "381", "1", "61.5", "1", "0", "13-0.25", "397", "12-6"})),
        qPrintable(text));
    // Cy's cleared, graded, factor, percentage and To lead cells are all blank. The pattern
    // therefore goes straight from his group to his misses and record.
    QVERIFY2(text.contains(linePattern({"NH", "NH", "Cy", "Dee", "M50", "M50", "3", "10-0XXX"})),
             qPrintable(text));
    // The first line of a wrapped row holds its other cells.
    QVERIFY2(text.contains(QRegularExpression(
                 QStringLiteral(R"((^|\n)\s*4\s+1\s+Zo\S*\s.*G12\s+G10\s+8-0\s+243\.84\s+8-0\s+)"
                                R"(243\.84\s+1\s+48\.2\s+1\s+3\s+13-1\s+399\s+9-6)"))),
             qPrintable(text));
    // The "." in ".*" does not match a line break here. The rest of the long name may therefore
    // fill the gap on this first line, but every other cell of the row must follow on that same
    // line, in column order.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 R"((^|\n)\s*3\s+1\s+Maximiliana\s.*W42\s+W40\s+9-6\s+289\.56\s+11-1\.5\s+339\.09)"
                 R"(\s+1\.1711\s+67\.0\s+3\s+2\s+10-2\.8\s+312\s+9-6XXO)"))),
             qPrintable(text));
    // A long name breaks between its words or after a hyphen.
    for (const QString &word : LongName.split(QRegularExpression(QStringLiteral("[ -]"))))
        QVERIFY2(text.contains(word), qPrintable(word + QLatin1Char('\n') + text));
    // Zoë's row pattern only matches "Zo\S*" at its start, so her two names are checked here on
    // their own.
    QVERIFY2(text.contains(QStringLiteral("Zoë")) && text.contains(QStringLiteral("Ørsted")),
             qPrintable(text));
    // The record's pieces end their lines one after the other, nothing between.
    QVERIFY2(withoutBlanks(text).contains(LongRecord), qPrintable(text));
}

void TestResultsPdf::nothingPastTheEdges_data()
{
    everyVaulterOnItsLine_data();
}

// A 120-letter name with no break point and a long age code force the writer to break inside
// words. Every page must then have the requested size, and every word box must lie within the
// margin.
void TestResultsPdf::nothingPastTheEdges()
{
    QFETCH(QPageSize::PageSizeId, size);
    ResultsDocument document = sampleDocument();
    // Wider than any page, in words and without a break.
    document.standings[1].name = QString(120, QLatin1Char('W'));
    document.standings[2].age = QStringLiteral("M37-and-a-very-long-age-code-typed-by-mistake");
    const QString pdf = writePdf(document, size);
    QVERIFY(!pdf.isEmpty());

    const Layout layout = wordBoxes(pdf);
    QVERIFY(!layout.pages.isEmpty());
    // Requiring more than 50 words makes sure the parse found the words. Otherwise the edge checks
    // below would pass over an empty list.
    QVERIFY(layout.words.size() > 50);
    const QSizeF expected = QPageSize(size).size(QPageSize::Point);
    for (const Page &page : layout.pages) {
        // pdftotext prints sizes with decimals, so both sides are rounded to whole points; A4's
        // 595.28 pt becomes 595.
        QCOMPARE(qRound(page.width), qRound(expected.width()));
        QCOMPARE(qRound(page.height), qRound(expected.height()));
    }
    for (const Word &word : layout.words) {
        const Page &page = layout.pages.at(word.page);
        const QString where = QStringLiteral("\"%1\" at %2-%3 on a page %4 wide")
                                  .arg(word.text)
                                  .arg(word.xMin)
                                  .arg(word.xMax)
                                  .arg(page.width);
        // Each edge has 1 pt of slack beyond the margin. Margin is 15 / 25.4 × 72 ≈ 42.52 pt, so
        // on A4 a word may reach about 595.28 − 42.52 + 1 ≈ 553.76 pt.
        QVERIFY2(word.xMin >= Margin - 1, qPrintable(where));
        QVERIFY2(word.xMax <= page.width - Margin + 1, qPrintable(where));
        QVERIFY2(word.yMin >= Margin - 1, qPrintable(where));
        QVERIFY2(word.yMax <= page.height - Margin + 1, qPrintable(where));
    }
    // Every letter of the long name is there, broken over lines.
    int letters = 0;
    for (const Word &word : layout.words) {
        // Only words made entirely of W are counted. Their letters must add up to the 120 of the
        // planted name: the name broken into pieces, with nothing clipped.
        if (QRegularExpression(QStringLiteral("^W+$")).match(word.text).hasMatch())
            letters += int(word.text.size());
    }
    QCOMPARE(letters, 120);
}

void TestResultsPdf::manyRowsMakeNumberedPagesWithTheirHeading_data()
{
    everyVaulterOnItsLine_data();
}

void TestResultsPdf::manyRowsMakeNumberedPagesWithTheirHeading()
{
    QFETCH(QPageSize::PageSizeId, size);
    // 300 rows must fill at least three pages on both sizes, which is asserted after the split.
    constexpr int Rows = 300;
    ResultsDocument document = sampleDocument();
    document.standings.clear();
    for (int i = 0; i < Rows; ++i) {
        document.standings.append(placedRow(
            i + 1, QStringLiteral("Vaulter%1").arg(i, 3, 10, QLatin1Char('0')), "M40", "M40",
            "12-0", 365.76, "12-0", 365.76, 1, 0, "12-0O", ResultHeight{"13-0", 397}));
    }
    const QString pdf = writePdf(document, size);
    QVERIFY(!pdf.isEmpty());
    const QString text = runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece, which is
    // dropped. The pieces that remain correspond to the pages.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));

    int next = 0;
    // Every page must repeat the title line, the column heading, and "Page p of n", where n is the
    // number of pages extracted. The zero-padded numbers must then run 000, 001, … across page
    // boundaries with no gap or repeat, and the check after the loop requires all 300.
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        QVERIFY2(page.contains(linePattern({"Results:", "2010-12-05"})), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression(
                     QStringLiteral(R"(\bPl\s+Div\.\s+Name\s+Age\s+Grp\s+Cleared)"))),
                 qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())),
                 qPrintable(page));
        // The vaulters of each page follow on from the last page's, in order.
        static const QRegularExpression vaulter(QStringLiteral(R"(\bVaulter(\d{3})\b)"));
        for (const QRegularExpressionMatch &match : vaulter.globalMatch(page)) {
            QCOMPARE(match.captured(1).toInt(), next);
            ++next;
        }
    }
    QCOMPARE(next, Rows);
}

// An empty standings list still produces a single numbered page, with a message in place of the
// table.
void TestResultsPdf::noVaultersYet()
{
    ResultsDocument document = sampleDocument();
    document.standings.clear();
    const QString pdf = writePdf(document, QPageSize::A4);
    QVERIFY(!pdf.isEmpty());
    const QString text = runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("No vaulters yet.")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
}

// A vaulter graded from a text that does not read plainly: the graded height marked,
// the note under the name, and the legend above the table.
void TestResultsPdf::unreadTextIsMarked()
{
    // Only Bob gets a reading note. Both of his place cells must print "-", and his graded height
    // must gain a "*".
    ResultsDocument document = sampleDocument();
    document.standings[1].readingNote = QStringLiteral("No age group matches X9: not graded");
    const QString pdf = writePdf(document, QPageSize::A4);
    QVERIFY(!pdf.isEmpty());
    const QString text = runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A line whose texts do not read is never shown with a place, overall or in
    // its division.
    QVERIFY2(
        text.contains(linePattern({"-", "-", "Bob", "Hart", "M30", "M30", "12-6", "381", "12-6*",
                                   "381", "1", "61.5", "1", "0", "13-0.25", "397", "12-6"})),
        qPrintable(text));
    // The note may wrap under the name, so it is compared with all blanks removed, and so is the
    // legend.
    QVERIFY2(withoutBlanks(text).contains(QStringLiteral("*NoagegroupmatchesX9:notgraded")),
             qPrintable(text));
    QVERIFY2(withoutBlanks(text).contains(withoutBlanks(UnreadTextMark::legend())),
             qPrintable(text));
    // Only the marked line carries the mark.
    QCOMPARE(text.count(QLatin1Char('*')), 3);
}

void TestResultsPdf::formatFollowsTheExtension_data()
{
    // The format is chosen from the extension regardless of case ("RESULTS.PDF"). CSV must start
    // with the UTF-8 byte order mark and then its header.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("pdf") << "results.pdf" << QByteArray("%PDF-");
    QTest::newRow("PDF in capitals") << "RESULTS.PDF" << QByteArray("%PDF-");
    QTest::newRow("csv") << "results.csv" << QByteArray("\xEF\xBB\xBFPlace,Name,");
    QTest::newRow("html") << "results.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("htm") << "results.htm" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("json") << "results.json" << QByteArray("{");
}

// After the write, the home must list exactly the one named file, hidden entries included, so
// nothing made while writing may remain beside it.
void TestResultsPdf::formatFollowsTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    const QString path = m_home->filePath(name);
    const FileResult written = ResultsFile::write(sampleDocument(), path);
    QVERIFY2(written.ok, qPrintable(written.error));
    const QByteArray bytes = readBytes(path);
    QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    // Nothing of the writing is left beside it.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// Each row gives a file name and a piece of text that the error message must contain.
void TestResultsPdf::failureIsToldAndNothingWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown extension") << "results.txt"
                                       << "unknown extension \".txt\"";
    QTest::newRow("no extension") << "results"
                                  << "the name has no extension";
    QTest::newRow("pdf in a missing folder") << "missing/results.pdf"
                                             << "Could not save";
    QTest::newRow("pdf over a folder") << "folder.pdf"
                                       << "it is a folder";
    QTest::newRow("csv over a folder") << "folder.csv"
                                       << "it is a folder";
}

// The folders folder.pdf and folder.csv are made first, so writing to those names must fail. The
// error must show the path in native separators along with the reason. Afterwards no regular file
// may stand at the path.
void TestResultsPdf::failureIsToldAndNothingWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("folder.pdf")));
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("folder.csv")));
    const QString path = m_home->filePath(name);
    const FileResult written = ResultsFile::write(sampleDocument(), path);
    QVERIFY(!written.ok);
    QVERIFY2(written.error.contains(QDir::toNativeSeparators(path)), qPrintable(written.error));
    QVERIFY2(written.error.contains(reason), qPrintable(written.error));
    QVERIFY(!QFileInfo(path).isFile());
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
// byDivisionOneTableEach is defined after QTEST_MAIN, but it still runs, since its slot is
// declared in the class.
QTEST_MAIN(TestResultsPdf)
#include "tst_resultspdf.moc"

// One table per division under its title, in the order of the groups, each led by
// the division place with the overall place beside it; a division that runs onto
// the next page has its title and heading there again.
void TestResultsPdf::byDivisionOneTableEach()
{
    // 120 M35 rows are added behind Ann: division places 2 to 121 and overall places 10 to 129.
    // That is enough for M35 to run onto a second page.
    ResultsDocument document = sampleDocument();
    for (int i = 0; i < 120; ++i) {
        StandingRow row =
            placedRow(10 + i, QStringLiteral("Mvaulter%1").arg(i, 3, 10, QLatin1Char('0')), "M36",
                      "M35", "11-0", 335.28, "11-6", 350, 1, 0, "11-0O");
        row.divisionPlace = 2 + i;
        document.standings.append(row);
    }
    // With byDivision set, the title reads "Results by division:". The heading's second column
    // becomes Overall, and Pl holds the division place.
    document.byDivision = true;
    const QString pdf = writePdf(document, QPageSize::A4);
    QVERIFY(!pdf.isEmpty());
    const QString text = runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(linePattern({"Results", "by", "division:", "2010-12-05"})),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(
                 QStringLiteral(R"(\bPl\s+Overall\s+Name\s+Age\s+Grp\s+Cleared\s+cm\s+)"
                                R"(Graded\s+cm\s+Fac\.\s+AG %\s+Att\.\s+Miss\.\s+To lead\s+cm\s+)"
                                R"(Record\n)"))),
             qPrintable(text));
    // Every value whole on its vaulter's line in a division's table too.
    QVERIFY2(text.contains(linePattern({"1", "1", "Ann", "Lee", "M37", "M35", "12-6", "381",
                                        "13-0.25", "397", "1.041", "64.0", "2", "1", "12-6XO"})),
             qPrintable(text));
    // Titles in the order of the groups: men, women, girls, then no group at all.
    QStringList titles;
    // With MultilineOption, ^ and $ match at every line. A title line must hold nothing but a
    // group name, optionally followed by " (continued)", so the Grp cells of table rows are not
    // counted.
    const QRegularExpression title(
        QStringLiteral(R"(^\s*(M30|M35|M50|W40|G10)( \(continued\))?\s*$)"),
        QRegularExpression::MultilineOption);
    for (auto it = title.globalMatch(text); it.hasNext();)
        titles << it.next().captured(0).trimmed();
    // The sample has five groups (M30, M35, M50, W40, G10), and at least one continuation title is
    // needed as well, which makes at least six.
    QVERIFY2(titles.size() >= 6, qPrintable(titles.join(QLatin1Char('|'))));
    QCOMPARE(titles.first(), QStringLiteral("M30"));
    QCOMPARE(titles.at(1), QStringLiteral("M35"));
    QVERIFY(titles.contains(QStringLiteral("M35 (continued)")));
    // Cy's M50 table comes among the men, before W40 and G10, even though all of its rows are
    // unplaced.
    QCOMPARE(titles.mid(titles.size() - 3), (QStringList{"M50", "W40", "G10"}));
    // Ann leads M35 and is first overall; the unplaced Cy has NH in both.
    QVERIFY2(text.contains(lineStart({"1", "1", "Ann", "Lee", "M37", "M35"})), qPrintable(text));
    // The last added row, i = 119, has division place 2 + 119 = 121 and overall place 10 + 119 =
    // 129, so its line starts "121 129".
    QVERIFY2(text.contains(lineStart({"121", "129", "Mvaulter119"})), qPrintable(text));
    QVERIFY2(text.contains(lineStart({"NH", "NH", "Cy", "Dee", "M50"})), qPrintable(text));
}
