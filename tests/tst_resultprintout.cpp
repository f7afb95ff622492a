// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "results/ResultPrintout.h"
#include "sheet/MeetSheet.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "support/TextPrinterOps.h"
#include "support/VaulterRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// A run of count spaces, used to spell out the expected gaps.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The rule printed above and below the header is 116 "=" signs, shorter than the 175-character
// header itself.
const QString Rule(116, QLatin1Char('='));

// Written out word by word so that a slip in the program's own header shows.
QString expectedHeader()
{
    // The words start at 0, 4 + 37 = 41, 41 + 3 + 13 = 57, 57 + 6 + 14 = 77 and 77 + 6 + 82 = 165,
    // and the line ends at 175. These are the positions headerWordsStandAtTheirColumns checks.
    return QStringLiteral("Name") + blanks(37) + QStringLiteral("Age") + blanks(13) +
           QStringLiteral("Height") + blanks(14) + QStringLiteral("record") + blanks(82) +
           QStringLiteral("Age Graded");
}

// Title, rule, header and rule make four lines, so the first vaulter line is at index 4.
QStringList headingLines(const QString &title)
{
    return {title, Rule, expectedHeader(), Rule};
}

// Centimetres are fixed at 381 whatever the feet. The record goes last, as the sheet stores it.
void appendRow(MeetSheet &sheet, const QString &name, const QString &age, const QString &feet,
               const QString &record, const QString &gradedFeet,
               const QString &gradedMetric = QStringLiteral("381"))
{
    addVaulter(sheet, {name, age, feet, QStringLiteral("381"), gradedFeet, gradedMetric, record});
    sheet.SizeColumns();
}

// Fails the operation with the given index within a document (startDocument is
// operation 0) as often as failuresLeft allows; -1 fails every time.
class FailingPrinter : public TextPrinterOps
{
public:
    FailingPrinter(int failAt, int failures) : m_failAt(failAt), m_failuresLeft(failures) {}

    // The counter restarts with each document, so a retry counts from 0 again. The base call comes
    // first, so a failure at operation 0 still counts as a started document.
    bool startDocument() override
    {
        m_operation = 0;
        return TextPrinterOps::startDocument() && pass();
    }
    // The check comes first, so a failed operation prints nothing.
    bool printText(const QString &text, PrintEnding ending) override
    {
        return pass() && TextPrinterOps::printText(text, ending);
    }
    bool printBlanks(int count) override { return pass() && TextPrinterOps::printBlanks(count); }
    bool endDocument() override { return pass() && TextPrinterOps::endDocument(); }

private:
    // The index is taken before the increment. Zero failures left means the operation never fails,
    // and a negative count never reaches zero, so then the operation fails in every document.
    bool pass()
    {
        const int operation = m_operation++;
        if (operation != m_failAt || m_failuresLeft == 0)
            return true;
        if (m_failuresLeft > 0)
            --m_failuresLeft;
        // This message is what printResultSheet hands back in its error, as
        // secondFailureIsReturned checks.
        setErrorString(QStringLiteral("The printer is out of paper."));
        return false;
    }

    int m_failAt;
    int m_failuresLeft;
    int m_operation = 0;
};

} // namespace

class TestResultPrintout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptySheetPrintsHeadingOnly();
    void headerWordsStandAtTheirColumns();
    void rowLine_data();
    void rowLine();
    void rowsAreNumberedFromZero();
    void titleIsTodaysFileWhateverWasOpened();
    void printsRowsInTheSheetsOrder();
    void firstFailureCreatesDirectoryAndPrintsAgain_data();
    void firstFailureCreatesDirectoryAndPrintsAgain();
    void secondFailureIsReturned();

private:
    std::unique_ptr<TemporaryHome> m_home;
    // This day gives the title "2010-12-05.meet".
    const QDate m_today{2010, 12, 5};
};

void TestResultPrintout::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

// The home is removed at the end of each test, rather than only when the next init replaces it.
void TestResultPrintout::cleanup()
{
    m_home.reset();
}

// An empty sheet still yields a whole document: four heading lines, one start and one end, and no
// text left on a pending line.
void TestResultPrintout::emptySheetPrintsHeadingOnly()
{
    MeetSheet sheet;
    TextPrinterOps printer;

    const FileResult result = printResultSheet(sheet, m_today, printer);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(printer.lines(), headingLines(QStringLiteral("2010-12-05.meet")));
    QCOMPARE(printer.documentsStarted(), 1);
    QCOMPARE(printer.documentsEnded(), 1);
    QVERIFY(printer.pendingLine().isEmpty());
}

void TestResultPrintout::headerWordsStandAtTheirColumns()
{
    MeetSheet sheet;
    TextPrinterOps printer;
    QVERIFY(printResultSheet(sheet, m_today, printer).ok);

    const QString header = printer.lines().value(2);
    QCOMPARE(header.size(), 175);
    QCOMPARE(header.indexOf(QLatin1String("Name")), 0);
    QCOMPARE(header.indexOf(QLatin1String("Age")), 41);
    QCOMPARE(header.indexOf(QLatin1String("Height")), 57);
    QCOMPARE(header.indexOf(QLatin1String("record")), 77);
    QCOMPARE(header.indexOf(QLatin1String("Age Graded")), 165);
}

// Each of name, age and height is followed by blanks up to the next multiple of 14 strictly past
// its end. The record is padded to 60 places, and the graded height follows it with no gap. In the
// worked example, " 0 . Ann Lee" ends at 12 and takes 2 blanks to 14, "M37" ends at 17 and takes
// 11 to 28, and "12-6" ends at 32 and takes 10 to 42.
void TestResultPrintout::rowLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("gradedFeet");
    QTest::addColumn<QString>("expected");

    // Zones start at columns 14, 28, 42; the record then fills 60 places.
    QTest::newRow("worked example") << "Ann Lee"
                                    << "M37"
                                    << "12-6"
                                    << "12-6XO"
                                    << " 13-0.3"
                                    << " 0 . Ann Lee" + blanks(2) + "M37" + blanks(11) + "12-6" +
                                           blanks(10) + "12-6XO" + blanks(54) + " 13-0.3";

    // The group's bar as officials set it, 396 cm as 13-0; the header cut short
    // stays as it is.
    QTest::newRow("record of 21 shown gets 39 blanks")
        << "Bob Hart"
        << "M30"
        << "12-6"
        << "12-6XO (396) XXO (40"
        << " 12-6"
        << " 0 . Bob Hart" + blanks(1) + "M30" + blanks(11) + "12-6" + blanks(10) +
               "12-6XO (13-0) XXO (40" + blanks(39) + " 12-6";

    // Sixty marks fill the record's width exactly and seventy overflow it. Neither is cut, and the
    // graded height follows at once.
    const QString record60 = QString(60, QLatin1Char('X'));
    QTest::newRow("record of 60 gets none")
        << "Cy"
        << "B12"
        << "8-0" << record60 << " 9-1.5"
        << " 0 . Cy" + blanks(7) + "B12" + blanks(11) + "8-0" + blanks(11) + record60 + " 9-1.5";

    const QString record70 = QString(35, QLatin1Char('O')) + QString(35, QLatin1Char('X'));
    QTest::newRow("record of 70 gets none")
        << "Cy"
        << "B12"
        << "8-0" << record70 << " 9-1.5"
        << " 0 . Cy" + blanks(7) + "B12" + blanks(11) + "8-0" + blanks(11) + record70 + " 9-1.5";

    // " 0 . " and 20 letters end at column 25: the age moves on to the zone at 28.
    QTest::newRow("long name pushes the age to a later zone")
        << "Maximilian Oberhofer"
        << "M42"
        << "11-0"
        << "11-0"
        << " 12-2"
        << " 0 . Maximilian Oberhofer" + blanks(3) + "M42" + blanks(11) + "11-0" + blanks(10) +
               "11-0" + blanks(56) + " 12-2";

    // The age "M37 veteran class" runs from 14 to 31, so the height starts at the zone at 42.
    // Ending at 46, the height is padded to 56.
    QTest::newRow("long age code pushes the height along")
        << "Ann"
        << "M37 veteran class"
        << "12-6"
        << "12-6"
        << " 13-0.3"
        << " 0 . Ann" + blanks(6) + "M37 veteran class" + blanks(11) + "12-6" + blanks(10) +
               "12-6" + blanks(56) + " 13-0.3";

    // A name that ends right on a zone start still moves on to the next zone.
    QTest::newRow("name filling its zone exactly")
        << "Annabelle"
        << "W40"
        << "9-6"
        << "9-6"
        << " 11-4"
        << " 0 . Annabelle" + blanks(14) + "W40" + blanks(11) + "9-6" + blanks(11) + "9-6" +
               blanks(57) + " 11-4";

    // Empty cells still take a full zone each. The prefix ends at 5 and goes on to 14, the empty
    // age at 14 goes on to 28 and the height to 42, and the empty record fills 60 places.
    QTest::newRow("empty cells keep the zones")
        << ""
        << ""
        << ""
        << ""
        << ""
        << " 0 . " + blanks(9) + blanks(14) + blanks(14) + blanks(60);
}

void TestResultPrintout::rowLine()
{
    QFETCH(QString, name);
    QFETCH(QString, age);
    QFETCH(QString, feet);
    QFETCH(QString, record);
    QFETCH(QString, gradedFeet);
    QFETCH(QString, expected);

    MeetSheet sheet;
    appendRow(sheet, name, age, feet, record, gradedFeet);
    TextPrinterOps printer;

    QVERIFY(printResultSheet(sheet, m_today, printer).ok);

    // The printout holds four heading lines and one vaulter line.
    QCOMPARE(printer.lines().size(), 5);
    QCOMPARE(printer.lines().at(4), expected);
}

// Each line carries the row's index unpadded, so " 10 . " is one character wider than " 9 . ".
void TestResultPrintout::rowsAreNumberedFromZero()
{
    MeetSheet sheet;
    for (int row = 0; row < 12; ++row)
        appendRow(sheet, QStringLiteral("V%1").arg(row), "M30", "12-0", "12-0", " 12-0");
    // The sheet's own number column plays no part in the printout.
    sheet.setItem(MeetSheet::NumberColumn, 0, QStringLiteral("7"));
    TextPrinterOps printer;

    QVERIFY(printResultSheet(sheet, m_today, printer).ok);

    const QStringList lines = printer.lines();
    QCOMPARE(lines.size(), 4 + 12);
    QVERIFY2(lines.at(4).startsWith(" 0 . V0 "), qPrintable(lines.at(4)));
    QVERIFY2(lines.at(5).startsWith(" 1 . V1 "), qPrintable(lines.at(5)));
    QVERIFY2(lines.at(14).startsWith(" 10 . V10 "), qPrintable(lines.at(14)));
    QVERIFY2(lines.at(15).startsWith(" 11 . V11 "), qPrintable(lines.at(15)));
}

void TestResultPrintout::titleIsTodaysFileWhateverWasOpened()
{
    // An earlier day's meet file, opened as Open Meet would.
    const QString folder = DataLocation::dataDirectory();
    QVERIFY(QDir().mkpath(folder));
    const QString earlier = folder + QStringLiteral("/2010-11-28.meet");
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A single vaulter line, with fields separated by ">" and ended by CRLF, in the sheet's column
    // order.
    file.write("Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n");
    file.close();

    MeetSheet sheet;
    QVERIFY(LoadMeet(sheet, earlier).ok);
    QCOMPARE(sheet.vaulterCount(), 1);

    TextPrinterOps printer;
    // The sheet is printed for a later day: the title follows the date passed in, not the name of
    // the file that was loaded.
    QVERIFY(printResultSheet(sheet, QDate(2011, 1, 2), printer).ok);

    QCOMPARE(printer.lines().value(0), QStringLiteral("2011-01-02.meet"));
    QVERIFY(printer.lines().value(4).startsWith(" 0 . Ann Lee"));
}

void TestResultPrintout::printsRowsInTheSheetsOrder()
{
    MeetSheet sheet;
    appendRow(sheet, "Cy", "M50", "10-0", "10-0", " 12-1", "369");
    appendRow(sheet, "Ann", "M37", "12-6", "12-6", " 13-0.3", "397");
    appendRow(sheet, "Bob", "M30", "12-6", "12-6", " 12-6", "381");

    // Takes each vaulter line after its " N . " prefix, which is five characters while N has one
    // digit, up to the first blank. A failed print gives an empty list, so the comparison fails.
    auto printedNames = [&sheet, this] {
        TextPrinterOps printer;
        const FileResult result = printResultSheet(sheet, m_today, printer);
        QStringList names;
        for (const QString &line : printer.lines().mid(4))
            names.append(line.mid(5).section(QLatin1Char(' '), 0, 0));
        return result.ok ? names : QStringList();
    };

    QCOMPARE(printedNames(), QStringList({"Cy", "Ann", "Bob"}));

    // Ranked by graded height, the way the sort exchanges rows.
    SheetRows::swap(sheet, 0, 1);
    SheetRows::swap(sheet, 1, 2);
    QCOMPARE(printedNames(), QStringList({"Ann", "Bob", "Cy"}));
}

void TestResultPrintout::firstFailureCreatesDirectoryAndPrintsAgain_data()
{
    QTest::addColumn<int>("failAt");

    // Operations: 0 start, 1-4 the heading lines, 5-12 the first row, 13 the end.
    QTest::newRow("starting the document") << 0;
    QTest::newRow("the title") << 1;
    QTest::newRow("inside a row") << 9;
    QTest::newRow("ending the document") << 13;
}

// A single failure occurs at the given operation. The printout must then make the data directory,
// which does not exist beforehand, and print the whole sheet a second time. Two documents start
// but only the second ends, because a failing endDocument fails before the base call.
void TestResultPrintout::firstFailureCreatesDirectoryAndPrintsAgain()
{
    QFETCH(int, failAt);

    MeetSheet sheet;
    appendRow(sheet, "Ann Lee", "M37", "12-6", "12-6XO", " 13-0.3");
    FailingPrinter printer(failAt, 1);
    QVERIFY(!QFileInfo::exists(DataLocation::dataDirectory()));

    const FileResult result = printResultSheet(sheet, m_today, printer);

    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(QFileInfo(DataLocation::dataDirectory()).isDir());
    QCOMPARE(printer.documentsStarted(), 2);
    QCOMPARE(printer.documentsEnded(), 1);
    // The second pass starts again from the title; nothing of the first is left.
    const QStringList expected = headingLines(QStringLiteral("2010-12-05.meet"))
                                 << " 0 . Ann Lee" + blanks(2) + "M37" + blanks(11) + "12-6" +
                                        blanks(10) + "12-6XO" + blanks(54) + " 13-0.3";
    QCOMPARE(printer.lines(), expected);
}

// Operation 3, the header line, fails in both passes. The second failure is returned with the
// printer's message, neither document ends, and the data directory is still made.
void TestResultPrintout::secondFailureIsReturned()
{
    MeetSheet sheet;
    appendRow(sheet, "Ann Lee", "M37", "12-6", "12-6XO", " 13-0.3");
    FailingPrinter printer(3, -1);

    const FileResult result = printResultSheet(sheet, m_today, printer);

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains("out of paper"), qPrintable(result.error));
    QCOMPARE(printer.documentsStarted(), 2);
    QCOMPARE(printer.documentsEnded(), 0);
    QVERIFY(QFileInfo(DataLocation::dataDirectory()).isDir());
}

QTEST_GUILESS_MAIN(TestResultPrintout)
#include "tst_resultprintout.moc"
