// SPDX-License-Identifier: GPL-3.0-or-later
// The meet day as officials meet it: entries typed the evening before offered at
// start-up, File > Open Recent, and Print of the results table.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/PdfText.h"
#include "support/TemporaryHome.h"
#include "ui/QuestionBar.h"
#include "ui/SheetColumnView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// A fixed meet day, 2010-12-05, that the window's clock returns in every test; the file ages and
// dated names below are counted from it.
const QDate MeetDay(2010, 12, 5);
// Three entries with no marks after their opening heights, so nobody has jumped yet.
const QByteArray Prepared = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6\r\n"
                            "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"
                            "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6\r\n";
// Ann's line with "XO" marked, which makes it a meet already begun.
const QByteArray Competed = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n";

// The path of a file named `name` in the data directory of the current temporary home.
QString dataFile(const QString &name)
{
    return DataLocation::dataDirectory() + QLatin1Char('/') + name;
}

} // namespace

// Each test builds its own window through openWindow, whose hooks read the member fields below at
// the moment they are called, so a test can set those fields before or after opening the window.
class TestMeetDay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void preparedEntriesOffered_data();
    void preparedEntriesOffered();
    void preparedEntriesTakenThenTheFirstClickSavesToday();
    void preparedEntriesDeclined();
    void typingNeverAnswersTheOffer();
    void openRecentListsTheLastFive();
    void printThroughTheDialog_data();
    void printThroughTheDialog();
    void printCancelledPrintsNothing();
    void printTheChosenPages();
    void noPrinterOffersThePdf();

private:
    std::unique_ptr<VaultrixWindow> openWindow(bool show = true);
    QuestionBar *offer(VaultrixWindow &window);

    // Replaced in init, so each test starts on a fresh data directory and a fresh recent-files
    // list.
    std::unique_ptr<TemporaryHome> m_home;
    // The path the open-file dialog hook returns.
    QString m_opened;
    QString m_printTo;
    bool m_printByDivision = false;
    // What the print dialog hook returns; false stands for Cancel.
    bool m_printAccepted = true;
    // A from-page of 0 leaves the printer's page range untouched.
    int m_fromPage = 0;
    int m_toPage = 0;
    // Records each hook call in order, e.g. "confirm No printer" or "print dialog".
    QStringList m_calls;
};

// Runs before every test function and before every data row.
void TestMeetDay::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // Files written before the window opens need the directory to exist already.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_opened.clear();
    m_printTo.clear();
    m_printByDivision = false;
    m_printAccepted = true;
    m_fromPage = m_toPage = 0;
    m_calls.clear();
}

std::unique_ptr<VaultrixWindow> TestMeetDay::openWindow(bool show)
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // The window never shows a real file dialog; it gets whatever m_opened holds at that moment.
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_opened; });
    // Every confirmation is recorded by its title and declined.
    window->setConfirmHook([this](const QString &, const QString &title) {
        m_calls << QStringLiteral("confirm ") + title;
        return false;
    });
    // Reports a printer as present, so Print goes straight to the print dialog.
    window->setPrinterCheckHook([] { return true; });
    // The print dialog, answered: the printer set to print into a PDF file, as a
    // printer chosen in the dialog would print on paper.
    window->setPrintDialogHook([this](QWidget *, QPrinter &printer, bool &byDivision) {
        m_calls << QStringLiteral("print dialog");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printTo);
        // Without this call the printer keeps its default range and the whole document prints.
        if (m_fromPage > 0)
            printer.setFromTo(m_fromPage, m_toPage);
        byDivision = m_printByDivision;
        return m_printAccepted;
    });
    // The window shows its start-up question once it is shown, so a hidden window never asks it.
    if (show)
        window->show();
    return window;
}

QuestionBar *TestMeetDay::offer(VaultrixWindow &window)
{
    // Asked once the window shows, without waiting on the question.
    QTest::qWait(50);
    // Null when the question was never asked or has already been answered and removed.
    return window.findChild<QuestionBar *>(QStringLiteral("preparedEntriesOffer"));
}

void TestMeetDay::preparedEntriesOffered_data()
{
    QTest::addColumn<QStringList>("files"); // "name=prepared|competed|empty[@days old]"
    QTest::addColumn<QString>("question");  // empty: no offer

    // The column holds the file as named plus the question expected in full, including its count
    // and its singular or plural "vaulter".
    QTest::newRow("yesterday's entries")
        << QStringList{"2010-12-04.meet=prepared"}
        << "Continue with the 3 vaulters entered in 2010-12-04.meet?";
    // Seven days old is still offered, while eight days old in the next row is not.
    QTest::newRow("a week ago") << QStringList{"2010-11-28.meet=prepared"}
                                << "Continue with the 3 vaulters entered in 2010-11-28.meet?";
    QTest::newRow("eight days ago") << QStringList{"2010-11-27.meet=prepared"} << "";
    QTest::newRow("a meet already begun") << QStringList{"2010-12-04.meet=competed"} << "";
    QTest::newRow("an empty file") << QStringList{"2010-12-04.meet=empty"} << "";
    // 2010-12-03 has marks and is skipped. 2010-12-02 holds one entry and is newer than
    // 2010-12-01, so it wins.
    QTest::newRow("the newest prepared wins")
        << QStringList{"2010-12-01.meet=prepared", "2010-12-03.meet=competed",
                       "2010-12-02.meet=one"}
        << "Continue with the 1 vaulter entered in 2010-12-02.meet?";
    // A meet saved under a name of its own counts by the day it was written.
    QTest::newRow("a named meet written yesterday")
        << QStringList{"Spring Masters PV.meet=prepared@1"}
        << "Continue with the 3 vaulters entered in Spring Masters PV.meet?";
    // Old.meet gets a modification time of 2010-11-05 20:00, which is too old to offer.
    QTest::newRow("a named meet written long ago") << QStringList{"Old.meet=prepared@30"} << "";
    // Once today's file exists, nothing is offered, even when yesterday's file is prepared.
    QTest::newRow("today's file is there")
        << QStringList{"2010-12-04.meet=prepared", "2010-12-05.meet=competed"} << "";
}

void TestMeetDay::preparedEntriesOffered()
{
    QFETCH(QStringList, files);
    QFETCH(QString, question);
    for (const QString &file : files) {
        // For "Old.meet=prepared@30" this gives the name "Old.meet".
        const QString name = file.section(QLatin1Char('='), 0, 0);
        // This takes the text after the first '=' and keeps what comes before '@', so the same
        // spec gives "prepared".
        const QString what = file.section(QLatin1Char('='), 1).section(QLatin1Char('@'), 0, 0);
        const QByteArray bytes = what == QLatin1String("prepared")   ? Prepared
                                 : what == QLatin1String("competed") ? Competed
                                 : what == QLatin1String("one")      ? Prepared.left(39)
                                                                     : QByteArray();
        QVERIFY(writeBytes(dataFile(name), bytes));
        // With no "@" the section is empty and toInt gives 0, so the file is dated the meet day
        // itself.
        const int daysOld = file.section(QLatin1Char('@'), 1).toInt();
        QFile written(dataFile(name));
        // QFileDevice::setFileTime works only on an open file.
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(QDateTime(MeetDay.addDays(-daysOld), QTime(20, 0)),
                                    QFileDevice::FileModificationTime));
    }
    // The window opens only after every file is written, so the start-up scan sees all of them.
    auto window = openWindow();
    QuestionBar *bar = offer(*window);
    if (question.isEmpty()) {
        QVERIFY(!bar);
        return;
    }
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->question(), question);
    // The test answers No so that the window closes with the offer settled.
    QTest::mouseClick(bar->noButton(), Qt::LeftButton);
}

void TestMeetDay::preparedEntriesTakenThenTheFirstClickSavesToday()
{
    QVERIFY(writeBytes(dataFile(QStringLiteral("2010-12-04.meet")), Prepared));
    auto window = openWindow();
    QuestionBar *bar = offer(*window);
    QVERIFY(bar);
    QTest::mouseClick(bar->yesButton(), Qt::LeftButton);
    // Yes loads all three prepared entries into the sheet.
    QCOMPARE(window->session().sheet().vaulterCount(), 3);
    // Taking the entries writes nothing yet; today's file appears only with the first mark.
    QVERIFY(!QFileInfo::exists(DataLocation::datedMeetPath(MeetDay)));

    // A make on Bob saves the meet into today's file; the prepared file stays.
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    // Row 1 is Bob, the second entry.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(1).center());
    // Today's file holds the prepared lines with "O" added to Bob's line only.
    QCOMPARE(
        readBytes(DataLocation::datedMeetPath(MeetDay)),
        Prepared.left(Prepared.indexOf("Bob")) +
            "Bob Hart>M30>12-6>381> 12-6>381>12-6O\r\nCy Dee>W72>9-6>289.56> 14-1.25>430>9-6\r\n");
    QCOMPARE(readBytes(dataFile(QStringLiteral("2010-12-04.meet"))), Prepared);
    // And the prepared file is one to come back to.
    QVERIFY(window->recentMenu()->isEnabled());
}

void TestMeetDay::preparedEntriesDeclined()
{
    QVERIFY(writeBytes(dataFile(QStringLiteral("2010-12-04.meet")), Prepared));
    auto window = openWindow();
    QuestionBar *bar = offer(*window);
    QVERIFY(bar);
    // Tab reaches the buttons; Space on Start Empty declines.
    bar->noButton()->setFocus(Qt::TabFocusReason);
    // Space activates the button that has focus.
    QTest::keyClick(bar->noButton(), Qt::Key_Space);
    // Gives the event loop time to act on the answer before the sheet is checked.
    QTest::qWait(20);
    QCOMPARE(window->session().sheet().vaulterCount(), 0);
    QVERIFY(!offer(*window));
    // Asked once only.
    window->hide();
    window->show();
    QVERIFY(!offer(*window) || !offer(*window)->isVisible());
}

// An official who starts typing the first name at once answers nothing: every
// keystroke goes into the name field, "N" and "Y" included.
void TestMeetDay::typingNeverAnswersTheOffer()
{
    QVERIFY(writeBytes(dataFile(QStringLiteral("2010-12-04.meet")), Prepared));
    auto window = openWindow();
    // Keystrokes reach the focus widget only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QuestionBar *bar = offer(*window);
    QVERIFY(bar);
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtName"));
    // The question bar does not take focus from the name field.
    QCOMPARE(QApplication::focusWidget(), name);
    // "Nu Yves" starts with N and holds a Y, yet neither letter answers the question.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nu Yves"));
    QCOMPARE(name->text(), QStringLiteral("Nu Yves"));
    QVERIFY(bar->isVisible());
    QVERIFY(bar->yesButton()->isVisible());
    QCOMPARE(window->session().sheet().vaulterCount(), 0);
    // The typing did not raise a confirmation either.
    QVERIFY(m_calls.isEmpty());

    // Alt with the underlined letter answers; what was typed stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(window->session().sheet().vaulterCount(), 3); // a button's click is shown first
    QVERIFY(!offer(*window));
    QCOMPARE(name->text(), QStringLiteral("Nu Yves"));
}

void TestMeetDay::openRecentListsTheLastFive()
{
    auto window = openWindow();
    // The menu stays disabled while no file has been opened.
    QVERIFY(!window->recentMenu()->isEnabled());
    QStringList names;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("meet %1.meet").arg(i);
        QVERIFY(writeBytes(m_home->filePath(name), "Vaulter " + QByteArray::number(i) +
                                                       ">M40>10-0>304.8> 10-0>305>10-0\r\n"));
        m_opened = m_home->filePath(name);
        window->menuBar()->findChild<QAction *>(QStringLiteral("actionOpenMeet"))->trigger();
        // `names` keeps the newest file first, as the menu should show it.
        names.prepend(name);
    }
    // Opening one already listed moves it first.
    m_opened = m_home->filePath(QStringLiteral("meet 3.meet"));
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionOpenMeet"))->trigger();
    names.removeAll(QStringLiteral("meet 3.meet"));
    names.prepend(QStringLiteral("meet 3.meet"));

    // The menu builds its actions on aboutToShow, so the signal is sent by hand before reading
    // them.
    emit window->recentMenu()->aboutToShow();
    QStringList listed;
    for (QAction *action : window->recentMenu()->actions())
        listed << action->text();
    // Only five entries are kept, so meet 1, the oldest of the six, drops out. Each entry carries
    // an accelerator "&1" to "&5".
    QCOMPARE(listed, (QStringList{"&1 meet 3.meet", "&2 meet 6.meet", "&3 meet 5.meet",
                                  "&4 meet 4.meet", "&5 meet 2.meet"}));

    // A new window (the next day's start) lists them too, and one opens the meet.
    window.reset();
    window = openWindow();
    window->session().newMeet();
    emit window->recentMenu()->aboutToShow();
    // Entry four is "&4 meet 4.meet", whose only vaulter is "Vaulter 4".
    window->recentMenu()->actions().at(3)->trigger();
    QCOMPARE(window->session().sheet().items(MeetSheet::NameColumn), QStringList{"Vaulter 4"});
    // A file gone from disk is left out.
    QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("meet 6.meet"))));
    emit window->recentMenu()->aboutToShow();
    QCOMPARE(window->recentMenu()->actions().size(), 4);
    QCOMPARE(window->recentMenu()->actions().at(0)->text(), QStringLiteral("&1 meet 4.meet"));
}

void TestMeetDay::printThroughTheDialog_data()
{
    QTest::addColumn<bool>("byDivision");
    QTest::newRow("overall") << false;
    QTest::newRow("by division") << true;
}

void TestMeetDay::printThroughTheDialog()
{
    // pdfText reads the printed PDF back, and it needs this tool.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(bool, byDivision);
    // Bob M36 and Ann M37 are in the same division at 12-6. Ann grades 397 against Bob's 396, and
    // Cy grades 430.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay),
                       Competed + "Bob Hart>M36>12-6>381> 13-0>396>12-6O\r\n"
                                  "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"));
    m_printTo = m_home->filePath(QStringLiteral("printer.pdf"));
    m_printByDivision = byDivision;
    auto window = openWindow();
    // The Print button, clicked.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    // Exactly one dialog was shown and nothing needed confirming.
    QCOMPARE(m_calls, QStringList{"print dialog"});
    const QString text = pdfText(m_printTo);
    QVERIFY2(text.contains(byDivision ? QStringLiteral("Results by division: 2010-12-05")
                                      : QStringLiteral("Results: 2010-12-05")),
             qPrintable(text));
    // Ann grades above Bob overall; within M35, at the same bar, Bob's first-time
    // clearance puts him first.
    const QRegularExpression bob(byDivision ? QStringLiteral(R"(\n\s*1\s+3\s+Bob Hart\s)")
                                            : QStringLiteral(R"(\n\s*3\s+1\s+Bob Hart\s)"));
    QVERIFY2(text.contains(bob), qPrintable(text));
    // Three vaulters fit on one page.
    QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
    // The status bar shows the output path with the platform's separators.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Results printed to %1").arg(QDir::toNativeSeparators(m_printTo)));
}

// Pages 2 to 3 of the dialog are pages 2 and 3 of the results, numbered as such.
void TestMeetDay::printTheChosenPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QByteArray meet;
    // Two hundred lines spread the results over at least four pages, so pages 2 to 3 is a true
    // subset.
    for (int i = 0; i < 200; ++i)
        meet += "Vaulter " + QByteArray::number(i) + ">M40>10-0>304.8> 10-9>329>10-0O\r\n";
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), meet));
    m_printTo = m_home->filePath(QStringLiteral("printer.pdf"));
    m_fromPage = 2;
    m_toPage = 3;
    auto window = openWindow();
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    // pdftotext ends each page with a form feed, which can leave an empty piece after the last
    // one.
    QStringList pages = pdfText(m_printTo).split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QCOMPARE(pages.size(), 2);
    // The page number and the total count the whole results, not just the pages printed.
    QVERIFY2(pages.at(0).contains(QRegularExpression(QStringLiteral("Page 2 of [4-9]"))),
             qPrintable(pages.at(0)));
    QVERIFY2(pages.at(1).contains(QRegularExpression(QStringLiteral("Page 3 of [4-9]"))),
             qPrintable(pages.at(1)));
}

void TestMeetDay::printCancelledPrintsNothing()
{
    m_printTo = m_home->filePath(QStringLiteral("printer.pdf"));
    m_printAccepted = false;
    auto window = openWindow();
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    QCOMPARE(m_calls, QStringList{"print dialog"});
    // A cancelled dialog leaves no output file behind.
    QVERIFY(!QFileInfo::exists(m_printTo));
}

void TestMeetDay::noPrinterOffersThePdf()
{
    auto window = openWindow();
    // The check is set after the window opens, so only later Print actions see no printer.
    window->setPrinterCheckHook([] { return false; });
    QString offered;
    window->setExportDialogHook(
        [&](QWidget *, const QString &start, const QString &filters, QString *) {
            offered = filters;
            m_calls << QStringLiteral("save ") + QFileInfo(start).fileName();
            // An empty path stands for a cancelled save, so no PDF is written.
            return QString();
        });
    // Declined: nothing more is asked.
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    // The confirm hook from openWindow declines, and the save dialog is never reached.
    QCOMPARE(m_calls, QStringList{"confirm No printer"});
    // Accepted: the save dialog offers the PDF, overall or by division.
    window->setConfirmHook([this](const QString &, const QString &title) {
        m_calls << QStringLiteral("confirm ") + title;
        return true;
    });
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    // On acceptance the save dialog opens, starting at a file named by the meet day.
    QCOMPARE(m_calls, (QStringList{"confirm No printer", "confirm No printer",
                                   "save 2010-12-05 results.pdf"}));
    // The two filters choose between overall results and results by division.
    QCOMPARE(offered, QStringLiteral("PDF document (*.pdf);;PDF document by division (*.pdf)"));
}

QTEST_MAIN(TestMeetDay)
#include "tst_meetday.moc"
