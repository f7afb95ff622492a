// SPDX-License-Identifier: GPL-3.0-or-later
// Every number an official types, right and wrong, typed into the real window: a
// height, an age code, a factor. Each is either refused with a message or taken as
// exactly the number a person reads from it, and the graded height that follows is
// the one worked out by hand, the same in the preview, the sheet, the meet file and
// the results.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "grading/HeightConversion.h"
#include "results/ResultsCsv.h"
#include "results/ResultsDocument.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "text/TextConventions.h"
#include "ui/SheetColumnView.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// Drives the main window with simulated key clicks, mouse clicks and clipboard pastes to check
// that heights, age codes, factors and centimetres an official types are either taken exactly or
// refused with a status-bar message. Each test slot opens a fresh window over the temporary home
// that init sets up and enters vaulters with Tab, Tab, Return. It marks clearances in the make
// column, then compares the sheet's columns, the meet file's '>'-separated fields and the results
// CSV with grades worked out by hand. Several slots close and reopen the window to show that the
// grade and the factor come back from the files. The typing helpers send keys to whichever widget
// holds focus, so each step depends on the step before it leaving focus in the right box.
const QDate MeetDay(2010, 12, 5);

// Key and paste events go to the application's focus widget, so the tests move focus by Tab or by
// clicking before they type.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Typed key by key; what no key gives (a no-break space, other digits) is pasted,
// as it comes from a spreadsheet.
void type(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(focused(), c.toLatin1());
        } else {
            QGuiApplication::clipboard()->setText(QString(c));
            QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
        }
    }
}

void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// The line of the results CSV for one vaulter's name.
QByteArray csvLine(const MeetSession &session, const QString &name)
{
    // The document is built from the live session with the meet file path for MeetDay and a fixed
    // noon timestamp, so its text matches what the export would write for that day.
    const ResultsDocument document =
        makeResultsDocument(session.sheet(), session.factors(),
                            DataLocation::datedMeetPath(MeetDay), QDateTime(MeetDay, QTime(12, 0)));
    // The line is split on plain commas and its second field is compared with the name, so only
    // names without a comma can be found; every name used here has none.
    for (const QByteArray &line : ResultsCsv::encode(document).split('\n')) {
        if (line.split(',').value(1) == name.toUtf8())
            return line.trimmed();
    }
    // An empty array means the name was not found, and every caller's contains check then fails.
    return {};
}

} // namespace

// QtTest runs init before every slot and before each data row, so every case starts from an empty
// sheet in a fresh temporary home.
class TestTypedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entryTakesWhatIsTypedOrRefusesIt_data();
    void entryTakesWhatIsTypedOrRefusesIt();
    void raisingTheBarKeepsTheGradeOfTheBarCleared();
    void factorBoxTakesWhatIsTypedOrRefusesIt_data();
    void factorBoxTakesWhatIsTypedOrRefusesIt();
    void groupBoundariesUnderEachFactorTable();
    void heightEditedInPlaceAfterMarks_data();
    void heightEditedInPlaceAfterMarks();
    void ageCodeCorrectedInPlace_data();
    void ageCodeCorrectedInPlace();
    void centimetresOvertyped_data();
    void centimetresOvertyped();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    // Path of the meet file the window writes for MeetDay; the tests read it back, or check that
    // it was not created after a refusal.
    QString todays() const { return DataLocation::datedMeetPath(MeetDay); }
    void enter(const QString &name, const QString &age, const QString &height);
    void editHeight(VaultrixWindow &window, int row, const QString &height);
    // Owned here and replaced in init, which destroys the previous home before the next case
    // begins.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestTypedNumbers::init()
{
    // Replacing the home gives each case its own data location, so files written by one data row
    // are not read by the next.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // The data directory exists before any window opens.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
}

std::unique_ptr<VaultrixWindow> TestTypedNumbers::openWindow()
{
    // The window takes its date from this lambda, so every file it writes is the one todays()
    // returns.
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // Every confirmation question is answered yes, so no modal dialog stalls the key clicks.
    window->setConfirmHook([](const QString &, const QString &) { return true; });
    window->show();
    // Key clicks reach nothing until the window is active. The null return lets each caller's
    // QVERIFY stop the case.
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// Name, Tab, age code, Tab, height, Enter: the way an official enters a vaulter.
void TestTypedNumbers::enter(const QString &name, const QString &age, const QString &height)
{
    // Callers that enter several vaulters in a row, as in the group boundary case, rely on Return
    // leaving focus back in the name box.
    type(name);
    press(Qt::Key_Tab);
    type(age);
    press(Qt::Key_Tab);
    type(height);
    press(Qt::Key_Return);
}

// A click on the vaulter's name, the height typed over the editor's, Enter.
void TestTypedNumbers::editHeight(VaultrixWindow &window, int row, const QString &height)
{
    // A click on the name cell opens the in-place height editor. The QCOMPARE stops the case
    // before anything is typed if focus did not land there.
    SheetColumnView *names = window.columnView(MeetSheet::NameColumn);
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(row).center());
    auto *editor = window.findChild<QLineEdit *>("txtChangeHeight");
    QCOMPARE(focused(), editor);
    // Selecting everything first makes the typed height replace the old one instead of being added
    // to it.
    editor->selectAll();
    type(height);
    press(Qt::Key_Return);
}

// The first two columns are typed; the other three are the expected preview and sheet values.
void TestTypedNumbers::entryTakesWhatIsTypedOrRefusesIt_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    // Empty when the entry must be refused.
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("gradedCentimetres");
    QTest::addColumn<QString>("gradedHeight");

    // Worked by hand with the issued factors: M37 1.041, M34 1.01344, M35 1.0168,
    // B9 2.2, B10 1.5, G12 1.38, G26 1.0, W30 1.0.
    QTest::newRow("12-6") << "M37"
                          << "12-6"
                          << "381"
                          << "397"
                          << " 13-0.25";
    // Worked for M37: 150 in x 2.54 = 381 cm, and 381 x 1.041 = 396.62, shown as 397. Then 396.62
    // / 2.54 = 156.15 in, nearest quarter 156.25, so 13-0.25, with the graded height's leading
    // blank.
    QTest::newRow("12-06") << "M37"
                           << "12-06"
                           << "381"
                           << "397"
                           << " 13-0.25";
    QTest::newRow("12'6\"") << "M37"
                            << "12'6\""
                            << "381"
                            << "397"
                            << " 13-0.25";
    // A blank between feet and inches is taken like the dash.
    QTest::newRow("12 6") << "M37"
                          << "12 6"
                          << "381"
                          << "397"
                          << " 13-0.25";
    // A trailing blank is accepted, while the leading blank in a later row is refused.
    QTest::newRow("12-6 and a blank") << "M37"
                                      << "12-6 "
                                      << "381"
                                      << "397"
                                      << " 13-0.25";
    // Half inches are accepted in the foot-and-quote form: 150.5 in = 382.27 cm, x 1.041 = 397.94,
    // so 398; 397.94 / 2.54 = 156.67 in, nearest quarter 156.75, so 13-0.75.
    QTest::newRow("12'6.5\"") << "M37"
                              << "12'6.5\""
                              << "382.27"
                              << "398"
                              << " 13-0.75";
    // Twelve inches carry into the feet: 156 in = 396.24 cm, x 1.041 = 412.49, so 412, and 162.40
    // in rounds to 162.5, so 13-6.5.
    QTest::newRow("12-12 is 13 feet") << "M37"
                                      << "12-12"
                                      << "396.24"
                                      << "412"
                                      << " 13-6.5";
    // Every row from here to minus inches is refused: a decimal after a dash, a dangling dash, a
    // bare metric number, a leading blank, comma separators, non-ASCII digits, a no-break space,
    // an en dash, and a minus before the inches.
    QTest::newRow("12-6.5") << "M37"
                            << "12-6.5"
                            << ""
                            << ""
                            << "";
    QTest::newRow("12-") << "M37"
                         << "12-"
                         << ""
                         << ""
                         << "";
    QTest::newRow("9-11.75") << "M37"
                             << "9-11.75"
                             << ""
                             << ""
                             << "";
    QTest::newRow("3.81 metres") << "M37"
                                 << "3.81"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("blank and 12-6") << "M37"
                                    << " 12-6"
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("comma decimal") << "M37"
                                   << "12-6,5"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("comma inches") << "M37"
                                  << "12,6"
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("Arabic-Indic digits") << "M37" << QString::fromUtf8("١٢-٦") << ""
                                         << ""
                                         << "";
    QTest::newRow("full-width digits") << "M37" << QString::fromUtf8("１２-６") << ""
                                       << ""
                                       << "";
    QTest::newRow("no-break space") << "M37" << QString::fromUtf8("12\u00a06") << ""
                                    << ""
                                    << "";
    QTest::newRow("en dash") << "M37" << QString::fromUtf8("12\u20136") << ""
                             << ""
                             << "";
    QTest::newRow("minus inches") << "M37"
                                  << "12 -6"
                                  << ""
                                  << ""
                                  << "";

    // A lower-case sex letter and a trailing blank on the age code both grade as M37.
    QTest::newRow("m37") << "m37"
                         << "12-6"
                         << "381"
                         << "397"
                         << " 13-0.25";
    QTest::newRow("M37 and a blank") << "M37 "
                                     << "12-6"
                                     << "381"
                                     << "397"
                                     << " 13-0.25";
    // M34: 381 x 1.01344 = 386.12, so 386; 152.02 in rounds to 152, so 12-8.
    QTest::newRow("M34") << "M34"
                         << "12-6"
                         << "381"
                         << "386"
                         << " 12-8";
    // M35: 381 x 1.0168 = 387.40, so 387; 152.52 in rounds to 152.5, so 12-8.5.
    QTest::newRow("M35") << "M35"
                         << "12-6"
                         << "381"
                         << "387"
                         << " 12-8.5";
    // B9: 381 x 2.2 = 838.2, so 838, which is exactly 330 in, 27-6.
    QTest::newRow("B9") << "B9"
                        << "12-6"
                        << "381"
                        << "838"
                        << " 27-6";
    // B10: 381 x 1.5 = 571.5, shown as 572; 225 in is 18-9.
    QTest::newRow("B10") << "B10"
                         << "12-6"
                         << "381"
                         << "572"
                         << " 18-9";
    // G12: 381 x 1.38 = 525.78, so 526; 207 in is 17-3.
    QTest::newRow("G12") << "G12"
                         << "12-6"
                         << "381"
                         << "526"
                         << " 17-3";
    // A factor of 1 leaves the graded values equal to the height itself.
    QTest::newRow("G26") << "G26"
                         << "12-6"
                         << "381"
                         << "381"
                         << " 12-6";
    QTest::newRow("W30") << "W30"
                         << "12-6"
                         << "381"
                         << "381"
                         << " 12-6";
    // A blank inside the code is refused. So are the out-of-range and malformed codes in the rows
    // that follow, each with a status message and no row added.
    QTest::newRow("W 45") << "W 45"
                          << "12-6"
                          << ""
                          << ""
                          << "";
    QTest::newRow("M100") << "M100"
                          << "12-6"
                          << ""
                          << ""
                          << "";
    // An adult under 30, graded as the group of that age (a factor of 1).
    QTest::newRow("M29") << "M29"
                         << "12-6"
                         << "381"
                         << "381"
                         << " 12-6";
    // An adult under 30, graded as the group of that age (a factor of 1).
    QTest::newRow("W29") << "W29"
                         << "12-6"
                         << "381"
                         << "381"
                         << " 12-6";
    QTest::newRow("W101") << "W101"
                          << "12-6"
                          << ""
                          << ""
                          << "";
    QTest::newRow("B4") << "B4"
                        << "12-6"
                        << ""
                        << ""
                        << "";
    // The letter O in place of a zero is not read as a digit.
    QTest::newRow("M3O, letter O") << "M3O"
                                   << "12-6"
                                   << ""
                                   << ""
                                   << "";
    // Each sorts between a group's bounds as text; B50 would have graded at B5's
    // five times the height and led the meet.
    QTest::newRow("B50") << "B50"
                         << "12-6"
                         << ""
                         << ""
                         << "";
    // A fractional age is refused, and so are full-width digits in the next row.
    QTest::newRow("M37.5") << "M37.5"
                           << "12-6"
                           << ""
                           << ""
                           << "";
    QTest::newRow("full-width age") << QString::fromUtf8("M３７") << "12-6"
                                    << ""
                                    << ""
                                    << "";
    // Pasted from a spreadsheet: the code reads M37 to anyone who looks at it.
    QTest::newRow("M37 and a no-break space") << QString::fromUtf8("M37\u00a0") << "12-6"
                                              << "381"
                                              << "397"
                                              << " 13-0.25";
}

void TestTypedNumbers::entryTakesWhatIsTypedOrRefusesIt()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, centimetres);
    QFETCH(QString, gradedCentimetres);
    QFETCH(QString, gradedHeight);
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();

    type(QStringLiteral("Ann Lee"));
    press(Qt::Key_Tab);
    type(age);
    press(Qt::Key_Tab);
    type(height);
    // Whether a row expects the entry taken is decided only by its centimetres being non-empty.
    const bool taken = !centimetres.isEmpty();
    if (taken) {
        // The preview is what the row will hold.
        QCOMPARE(window->findChild<QLineEdit *>("txtMeters")->text(), centimetres);
        QCOMPARE(window->findChild<QLabel *>("lblAgeMeters")->text(), gradedCentimetres);
        QCOMPARE(window->findChild<QLabel *>("lblHeight")->text(), gradedHeight);
    }
    // Return comes only after the preview checks, so the preview and the stored row are held to
    // the same numbers.
    press(Qt::Key_Return);

    if (!taken) {
        // A refused entry leaves no vaulter, shows a status-bar message, and writes no meet file
        // for the day.
        QCOMPARE(sheet.vaulterCount(), 0);
        QVERIFY2(!window->statusBar()->currentMessage().isEmpty(), "refused without a word");
        QVERIFY(!QFile::exists(todays()));
        return;
    }
    QCOMPARE(sheet.vaulterCount(), 1);
    // The height cell keeps the text exactly as typed, quote marks and trailing blank included,
    // while the other three cells hold derived numbers.
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), height);
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), centimetres);
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), gradedCentimetres);
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), gradedHeight);
    // The meet file holds centimetres, graded height and graded centimetres side by side,
    // '>'-separated, in that order. On failure the whole file is printed.
    const QByteArray line = readBytes(todays());
    QVERIFY2(line.contains(">" + centimetres.toUtf8() + ">" + gradedHeight.toUtf8() + ">" +
                           gradedCentimetres.toUtf8() + ">"),
             line.constData());

    // The first clearance grades the bar cleared: the same number.
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    // A click in the make column records a clearance at the current bar for row 0.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), gradedCentimetres);
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), gradedHeight);
    const QByteArray csv = csvLine(window->session(), QStringLiteral("Ann Lee"));
    // Ann is the only vaulter, so she is first. The CSV holds the graded height without its
    // leading blank, followed by the graded centimetres.
    QVERIFY2(csv.startsWith("1,Ann Lee,"), csv.constData());
    QVERIFY2(csv.contains("," + gradedHeight.trimmed().toUtf8() + "," + gradedCentimetres.toUtf8() +
                          ","),
             csv.constData());
}

// A vaulter clears 12-0, the bar goes to 12-9 and is cleared, then the bar goes to
// 13-0: the grade is still that of 12-9 (388.62 cm, M35 1.0168: 395.15, so 395).
void TestTypedNumbers::raisingTheBarKeepsTheGradeOfTheBarCleared()
{
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    enter(QStringLiteral("Ann Lee"), QStringLiteral("M35"), QStringLiteral("12-0"));
    QCOMPARE(sheet.vaulterCount(), 1);
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);

    // First clearance, at 12-0, which is 365.76 cm.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    // The bar is raised in place to 153 in.
    editHeight(*window, 0, QStringLiteral("12-9"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("388.62"));
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    // The record keeps the clearance at 12-0, then the new bar with its rounded centimetres in
    // brackets, then its clearance.
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-0O (389) O"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("395"));
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), QStringLiteral(" 12-11.5"));

    // At 13-0 the bar's centimetres become 156 in, 396.24 cm, but the grade stays with the last
    // bar cleared.
    editHeight(*window, 0, QStringLiteral("13-0"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("396.24"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("395"));
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), QStringLiteral(" 12-11.5"));
    // The meet file holds the new bar and its centimetres beside the grade of 12-9.
    QVERIFY(readBytes(todays()).contains(">13-0>396.24> 12-11.5>395>"));
    QVERIFY(csvLine(window->session(), QStringLiteral("Ann Lee")).contains(",12-11.5,395,"));

    // A miss at 13-0 changes nothing of it either, nor does opening the file again.
    SheetColumnView *miss = window->columnView(MeetSheet::MissColumn);
    QTest::mouseClick(miss, Qt::LeftButton, {}, miss->rowRect(0).center());
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("395"));
    // The window is destroyed before a new one opens, so the sheet the second window shows is read
    // back from the meet file.
    window.reset();
    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->session().sheet().item(MeetSheet::GradedCentimetresColumn, 0),
             QStringLiteral("395"));
}

void TestTypedNumbers::factorBoxTakesWhatIsTypedOrRefusesIt_data()
{
    QTest::addColumn<QString>("typed");
    // The M35 factor in force afterwards, and the graded centimetres of the four
    // vaulters at 12-6: M37, M34 (which rises towards M35), M35 and M40.
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QStringList>("graded");
    // Grades with the issued factors, in the order M37, M34, M35, M40; every refused row expects
    // these.
    const QStringList issued = {"397", "386", "387", "410"};
    QTest::newRow("1.0168") << "1.0168"
                            << "1.0168" << issued;
    QTest::newRow("1.05") << "1.05"
                          << "1.05" << QStringList({"404", "396", "400", "410"});
    // .9 is accepted and written back as 0.9; M35 then grades 381 x 0.9 = 342.9, so 343.
    QTest::newRow(".9") << ".9"
                        << "0.9" << QStringList({"370", "351", "343", "410"});
    // The exponent form is taken as 100, so M35 grades 38100. M40 keeps 410 in every row.
    QTest::newRow("1e2") << "1e2"
                         << "100" << QStringList({"23024", "30556", "38100", "410"});
    // A comma decimal, zero, a negative value and an emptied box are all refused and leave 1.0168
    // in force.
    QTest::newRow("1,0168") << "1,0168"
                            << "1.0168" << issued;
    QTest::newRow("0") << "0"
                       << "1.0168" << issued;
    QTest::newRow("-1") << "-1"
                        << "1.0168" << issued;
    QTest::newRow("emptied") << ""
                             << "1.0168" << issued;
}

void TestTypedNumbers::factorBoxTakesWhatIsTypedOrRefusesIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, factor);
    QFETCH(QStringList, graded);
    auto window = openWindow();
    QVERIFY(window);
    MeetSession &session = window->session();
    // Four vaulters at 12-6. The M40 row shows a grade the M35 box does not move.
    enter(QStringLiteral("Ann"), QStringLiteral("M37"), QStringLiteral("12-6"));
    enter(QStringLiteral("Bob"), QStringLiteral("M34"), QStringLiteral("12-6"));
    enter(QStringLiteral("Cy"), QStringLiteral("M35"), QStringLiteral("12-6"));
    enter(QStringLiteral("Di"), QStringLiteral("M40"), QStringLiteral("12-6"));
    QCOMPARE(session.sheet().vaulterCount(), 4);
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    // Only Ann's clearance is marked; the other rows are compared with the grades their entries
    // gave.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());

    // Box index 1 is compared with factors().at(1), the M35 factor.
    auto *box = window->findChild<QLineEdit *>("txtAgeValue_1");
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    // Backspace after selectAll empties the box, so the emptied row leaves it blank.
    press(Qt::Key_Backspace);
    type(typed);
    // Leaving the box with Tab is what triggers taking or refusing the typed factor.
    press(Qt::Key_Tab);

    // The factor is compared as text through numberToText, so 1e2 must have become exactly 100.
    QCOMPARE(Text::numberToText(session.factors().at(1)), factor);
    // A refused or emptied box shows the factor in force again once it is left.
    const bool refused = factor == QLatin1String("1.0168") && typed != factor;
    QCOMPARE(Text::trimBlanks(box->text()), refused ? factor : typed);
    // For an emptied box the message is not checked.
    if (refused && !typed.isEmpty())
        QVERIFY(window->statusBar()->currentMessage().contains(typed));
    QCOMPARE(session.sheet().items(MeetSheet::GradedCentimetresColumn), graded);
    // Each row's graded feet and graded centimetres must appear next to each other in the meet
    // file.
    const QByteArray file = readBytes(todays());
    for (int row = 0; row < 4; ++row) {
        const QString feet = session.sheet().item(MeetSheet::GradedHeightColumn, row);
        QVERIFY2(file.contains(">" + feet.toUtf8() + ">" + graded.at(row).toUtf8() + ">"),
                 file.constData());
    }
    QVERIFY(csvLine(session, QStringLiteral("Ann")).contains("," + graded.at(0).toUtf8() + ","));
    // The factor file reads back as the factor in force.
    const QByteArray factors = readBytes(DataLocation::gradeFactorsPath());
    // The factor file need not exist. When it does, its second line must read back as the M35
    // factor in force.
    if (QFile::exists(DataLocation::gradeFactorsPath()))
        QCOMPARE(Text::textToNumber(QString::fromLatin1(factors.split('\n').value(1))),
                 session.factors().at(1));

    // The entry row previews with the factor in force.
    QTest::mouseClick(window->findChild<QLineEdit *>("txtName"), Qt::LeftButton);
    // Ed is M37 at 12-6 like Ann, so his grade must match hers under whatever factor is in force.
    enter(QStringLiteral("Ed"), QStringLiteral("M37"), QStringLiteral("12-6"));
    QCOMPARE(session.sheet().item(MeetSheet::GradedCentimetresColumn, 4), graded.at(0));

    // A new start reads the same factor and grades the same.
    const double inForce = session.factors().at(1);
    window.reset();
    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->session().factors().at(1), inForce);
    // The restarted sheet holds the four vaulters and then Ed, in entry order.
    QCOMPARE(window->session().sheet().items(MeetSheet::GradedCentimetresColumn),
             graded + QStringList{graded.at(0)});
}

// Both sides of each group boundary, graded by the issued factors, then by the world
// masters 2023 table put in force after the marks, then read back from the files
// by a new start and by the command line's export. Worked by hand.
void TestTypedNumbers::groupBoundariesUnderEachFactorTable()
{
    // The codes come in pairs on either side of a group boundary. M99 and B9 sit next to codes the
    // entry cases refuse.
    const QStringList codes = {"M34", "M35", "M37", "M99", "W30", "W34",
                               "B9",  "B10", "B14", "B15", "G12", "G26"};
    // W34 rises towards W35's 1.82, as issued.
    const QStringList issued = {"386", "387", "397", "1466", "381", "631",
                                "838", "572", "480", "457",  "526", "381"};
    // By the table's factor for each year of age: M34 1.002, M35 1.0129, M37 1.0353,
    // M99 4.0268, W30 and W34 1, B14 1.2403, B15 1.1732, G26 1. The table has no
    // factor for B9, B10 or G12, so they are not graded.
    const QStringList worldMasters = {"382", "386", "394", "1534", "381", "381",
                                      "",    "",    "473", "447",  "",    "381"};
    // Feet and inches from the exact product, to the nearest quarter inch.
    const QStringList worldMastersFeet = {" 12-6.25", " 12-8", " 12-11.25", " 50-4",
                                          " 12-6",    " 12-6", "",          "",
                                          " 15-6",    " 14-8", "",          " 12-6"};
    auto window = openWindow();
    QVERIFY(window);
    // Each code is used as both name and age code, so CSV lines and exported standings can be
    // traced back to their index in codes.
    for (const QString &code : codes)
        enter(code, code, QStringLiteral("12-6"));
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), int(codes.size()));
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    // Every row gets a clearance at 12-6, so each has a mark to grade.
    for (int row = 0; row < codes.size(); ++row)
        QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(row).center());
    QCOMPARE(sheet.items(MeetSheet::GradedCentimetresColumn), issued);

    QAction *table = nullptr;
    // The table is found in the factors menu by its action text. If no action carries that text,
    // QVERIFY stops the case.
    for (QAction *action : window->findChild<QMenu *>("factorsMenu")->actions()) {
        if (action->text() == QLatin1String("World masters 2023 (pole vault)"))
            table = action;
    }
    QVERIFY(table);
    // Triggering the action regrades the marks already on the sheet.
    table->trigger();
    QCOMPARE(sheet.items(MeetSheet::GradedCentimetresColumn), worldMasters);
    for (int row = 0; row < codes.size(); ++row) {
        // M99 under the table: 381 x 4.0268 = 1534.21, so 1534, and 604.02 in rounds to 604, so
        // 50-4.
        QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, row), worldMastersFeet.at(row));
        // Ungraded rows have no number to look for in the CSV, so they are skipped there.
        if (worldMasters.at(row).isEmpty())
            continue;
        const QByteArray csv = csvLine(window->session(), codes.at(row));
        QVERIFY2(csv.contains("," + worldMasters.at(row).toUtf8() + ","), csv.constData());
    }

    window.reset();
    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->session().sheet().items(MeetSheet::GradedCentimetresColumn), worldMasters);
    ResultsDocument exported;
    // The export loads the meet file directly with the same noon timestamp; ok reports whether it
    // was read.
    QVERIFY(loadResultsDocument(todays(), QDateTime(MeetDay, QTime(12, 0)), exported).ok);
    for (const StandingRow &standing : exported.standings) {
        const int row = int(codes.indexOf(standing.name));
        const std::optional<double> graded = standing.graded.centimetres;
        // An absent graded value becomes an empty string, which must match the empty expectation
        // for B9, B10 and G12.
        QCOMPARE(graded ? Text::numberToText(*graded) : QString(), worldMasters.at(row));
    }
}

void TestTypedNumbers::heightEditedInPlaceAfterMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("feet"); // empty when refused
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("gradedAtIt"); // M37, 1.041, once cleared
    // The same grade in feet and inches, from the product to the nearest quarter inch.
    QTest::addColumn<QString>("gradedFeet");
    // 13-0 and 12-12 are the same 156 in, 396.24 cm, and the height column keeps each as typed.
    QTest::newRow("13-0") << "13-0"
                          << "13-0"
                          << "396.24"
                          << "412"
                          << " 13-6.5";
    QTest::newRow("12-12") << "12-12"
                           << "12-12"
                           << "396.24"
                           << "412"
                           << " 13-6.5";
    QTest::newRow("12'6.5\"") << "12'6.5\""
                              << "12'6.5\""
                              << "382.27"
                              << "398"
                              << " 13-0.75";
    // Quarter inches: 153.25 in x 2.54 = 389.255 cm, kept to three decimals.
    QTest::newRow("12'9.25\"") << "12'9.25\""
                               << "12'9.25\""
                               << "389.255"
                               << "405"
                               << " 13-3.25";
    // Refused edits leave the bar at 12-0, 365.76 cm.
    QTest::newRow("12-6.5") << "12-6.5"
                            << ""
                            << ""
                            << ""
                            << "";
    QTest::newRow("3.81") << "3.81"
                          << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("no-break space") << QString::fromUtf8("13\u00a00") << ""
                                    << ""
                                    << ""
                                    << "";
}

// Ann clears 12-0 and misses once at it; then her bar is set again in place. Her
// grade stays that of 12-0 until she clears the new bar, then it is the new bar's,
// and stays so when the bar goes on to 14-0.
void TestTypedNumbers::heightEditedInPlaceAfterMarks()
{
    QFETCH(QString, typed);
    QFETCH(QString, feet);
    QFETCH(QString, centimetres);
    QFETCH(QString, gradedAtIt);
    QFETCH(QString, gradedFeet);
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    enter(QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("12-0"));
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    // 365.76 x 1.041 = 380.76
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("381"));

    editHeight(*window, 0, typed);
    // A refusal leaves the bar and its centimetres unchanged and shows a message. Escape is sent
    // to the editor before the case returns.
    if (feet.isEmpty()) {
        QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("12-0"));
        QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("365.76"));
        QVERIFY(!window->statusBar()->currentMessage().isEmpty());
        press(Qt::Key_Escape);
        return;
    }
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), feet);
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), centimetres);
    // Before a clearance at the new bar, the grade is still the one from 12-0.
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("381"));

    // The clearance at the new bar moves the grade to that bar.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), gradedAtIt);
    // Going on to 14-0 without a mark keeps the grade of the bar just cleared.
    editHeight(*window, 0, QStringLiteral("14-0"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), gradedAtIt);
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), gradedFeet);
    QVERIFY(csvLine(window->session(), QStringLiteral("Ann Lee"))
                .contains("," + gradedAtIt.toUtf8() + ","));
}

void TestTypedNumbers::ageCodeCorrectedInPlace_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // M37 kept when refused
    QTest::addColumn<QString>("graded");
    // The same grade in feet and inches, from the product to the nearest quarter inch.
    QTest::addColumn<QString>("gradedFeet");
    QTest::newRow("M35") << "M35"
                         << "M35"
                         << "387"
                         << " 12-8.5";
    // A lower-case code is stored as typed and graded as M34, 386.
    QTest::newRow("m34") << "m34"
                         << "m34"
                         << "386"
                         << " 12-8";
    QTest::newRow("B9") << "B9"
                        << "B9"
                        << "838"
                        << " 27-6";
    // Refused codes leave M37 and its 397 in place.
    QTest::newRow("W 45") << "W 45"
                          << "M37"
                          << "397"
                          << " 13-0.25";
    QTest::newRow("M100") << "M100"
                          << "M37"
                          << "397"
                          << " 13-0.25";
    QTest::newRow("M3O") << "M3O"
                         << "M37"
                         << "397"
                         << " 13-0.25";
    QTest::newRow("B50") << "B50"
                         << "M37"
                         << "397"
                         << " 13-0.25";
    // The no-break space stays in the stored code, yet the code still grades as M38.
    QTest::newRow("M38 and a no-break space")
        << QString::fromUtf8("M38\u00a0") << QString::fromUtf8("M38\u00a0") << "401"
        << " 13-2";
}

// Ann (M37, 12-6, cleared) had her age code wrong: F2 on it, the code, Enter.
void TestTypedNumbers::ageCodeCorrectedInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, graded);
    QFETCH(QString, gradedFeet);
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    enter(QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("12-6"));
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    // Ann's clearance at 12-6 gives the record text 12-6O, which ends her line in the meet file.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    SheetColumnView *ages = window->columnView(MeetSheet::AgeColumn);
    QTest::mouseClick(ages, Qt::LeftButton, {}, ages->rowRect(0).center());
    // F2 goes to the focused widget, so focus is placed on the age column explicitly after the
    // click.
    ages->setFocus();
    press(Qt::Key_F2);
    type(typed);
    press(Qt::Key_Return);
    QCOMPARE(sheet.item(MeetSheet::AgeColumn, 0), stored);
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), graded);
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 0), gradedFeet);
    // The graded centimetres are the field just before the record, and the line ends in CRLF.
    QVERIFY(readBytes(todays()).contains(">" + graded.toUtf8() + ">12-6O\r\n"));
    QVERIFY(csvLine(window->session(), QStringLiteral("Ann Lee"))
                .contains("," + graded.toUtf8() + ","));
}

void TestTypedNumbers::centimetresOvertyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("graded"); // empty when refused
    // Typing 381 over the 381 that the height already gave still grades 397 at M37.
    QTest::newRow("381") << "381"
                         << "397";
    // A comma decimal is refused here as well, and so is an emptied box in the next row.
    QTest::newRow("381,0") << "381,0"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

// The official types 12-6, then overtypes the centimetres box.
void TestTypedNumbers::centimetresOvertyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, graded);
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    type(QStringLiteral("Ann Lee"));
    press(Qt::Key_Tab);
    type(QStringLiteral("M37"));
    press(Qt::Key_Tab);
    type(QStringLiteral("12-6"));
    // The centimetres box was filled from the typed height before it is overtyped.
    auto *meters = window->findChild<QLineEdit *>("txtMeters");
    QTest::mouseClick(meters, Qt::LeftButton);
    meters->selectAll();
    press(Qt::Key_Backspace);
    type(typed);
    // The entry is submitted with the add button instead of Return.
    QTest::mouseClick(window->findChild<QWidget *>("cmdAdd"), Qt::LeftButton);
    if (graded.isEmpty()) {
        QCOMPARE(sheet.vaulterCount(), 0);
        QVERIFY(!window->statusBar()->currentMessage().isEmpty());
        return;
    }
    QCOMPARE(sheet.vaulterCount(), 1);
    // The stored centimetres are the typed text, 381, with no reformatting.
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), typed);
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), graded);
}

// QTEST_MAIN creates the QApplication that the focus, clipboard and window calls need.
QTEST_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"
