// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/SingleInstance.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "sheet/MeetSheet.h"
#include "support/BoundaryGrades.h"
#include "support/FileBytes.h"
#include "support/HostileFiles.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"
#include "ui/VaultrixWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <memory>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

// This fixed day is handed to each window as its clock, so the dated meet path it reads is the
// same on every run.
const QDate MeetDay(2010, 12, 5);

// There is one vaulter, with fields separated by '>' and the line ended by CR LF, as the program's
// own meet files are.
const QByteArray TodaysMeet = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n";
// Two vaulters serve as the file named on the command line and as the export input. The second row
// has fewer trailing fields than the first.
const QByteArray ClubFinal = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"
                             "Di Eve>G12>8-0>243.84> 11-0.5>336>8-0\r\n";

// Runs the installed-style program as a user would, without any display.
struct Run
{
    // The value stays -1 when the process timed out or did not exit normally, so a comparison with
    // any expected exit code fails.
    int exitCode = -1;
    QString out;
    QString err;
};

// The display variables are removed so the program cannot reach a window system, which shows that
// these paths need none. The call waits up to 30 seconds.
Run runProgram(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VAULTRIX_PROGRAM), arguments);
    Run run;
    // On a timeout or a crash, the run comes back with exit code -1 and no output read.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
#ifdef Q_OS_WIN
    // The console's text mode ends lines with CR LF there.
    run.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return run;
}

// The program with its window, offscreen.
void startWindowed(QProcess &process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VAULTRIX_PROGRAM), QStringList());
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies named rows, which the test of the
// same name reads with QFETCH.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void interpret_data();
    void interpret();
    void withoutDisplay_data();
    void withoutDisplay();
    void meetFileIsTheOneShown_data();
    void meetFileIsTheOneShown();
    void missingMeetFileKeepsTodaysMeet();
    void interpretExport_data();
    void interpretExport();
    void exportWritesEachFormat_data();
    void exportWritesEachFormat();
    void exportReadsTodaysMeetByDefault();
    void exportGradesEveryBoundary_data();
    void exportGradesEveryBoundary();
    void exportFailures_data();
    void exportFailures();
    void exportHostileFiles_data();
    void exportHostileFiles();
    void secondCopyOnTheSameDataEnds();

private:
    // init replaces this before each test function, so resetting the unique_ptr destroys the
    // previous home and every test starts with a new one.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestCommandLine::init()
{
    // A home that failed to set up stops the test here, before anything is written into it.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
}

void TestCommandLine::interpret_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("meetFile");
    QTest::addColumn<QString>("error");

    using A = CommandLine::Action;
    // Relative names are resolved against the working folder when the command line is read. For
    // example, "meets/club.meet" becomes cwd + "/meets/club.meet".
    const QString cwd = QDir::currentPath();
    // An absolute path of the system: "/meets/..." or "C:/meets/...".
    const QString absolute = QDir::rootPath() + QStringLiteral("meets/club.meet");
    // With no arguments the window opens on today's meet, so meetFile is empty.
    QTest::newRow("nothing") << QStringList{} << A::OpenWindow << QString() << QString();
    QTest::newRow("--help") << QStringList{"--help"} << A::ShowHelp << QString() << QString();
    QTest::newRow("-h") << QStringList{"-h"} << A::ShowHelp << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << A::ShowVersion << QString() << QString();
    QTest::newRow("absolute file")
        << QStringList{absolute} << A::OpenWindow << absolute << QString();
    QTest::newRow("relative file")
        << QStringList{"meets/club.meet"} << A::OpenWindow << cwd + "/meets/club.meet" << QString();
    // After "--", an argument beginning with a dash is taken as a file name and resolved like any
    // other.
    QTest::newRow("dashed file after --")
        << QStringList{"--", "-odd.meet"} << A::OpenWindow << cwd + "/-odd.meet" << QString();
    // "--" as the value of a toolkit option ends nothing.
    QTest::newRow("toolkit option's value --") << QStringList{"-style", "--", "--fast"} << A::Refuse
                                               << QString() << "Unknown option 'fast'.";
    // The toolkit's own options, and the values they take, are passed over; only a.meet is taken
    // as the meet file.
    QTest::newRow("toolkit options pass to Qt")
        << QStringList{"-platform", "offscreen", "-style=fusion", "--reverse", "a.meet"}
        << A::OpenWindow << cwd + "/a.meet" << QString();
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << A::Refuse << QString() << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << A::Refuse << QString() << "Unknown option 'x'.";
    QTest::newRow("unknown option beside a file")
        << QStringList{"a.meet", "--fast"} << A::Refuse << QString() << "Unknown option 'fast'.";
    // Help wins over a refusal, yet the unknown option is still recorded in errorText.
    QTest::newRow("help beside an unknown option")
        << QStringList{"--bogus", "--help"} << A::ShowHelp << QString()
        << "Unknown option 'bogus'.";
    QTest::newRow("value given to --version") << QStringList{"--version=2"} << A::Refuse
                                              << QString() << "Unexpected value after '--version'.";
    // The message gives both the count and the names, in the order they were given.
    QTest::newRow("two files") << QStringList{"a.meet", "b.meet"} << A::Refuse << QString()
                               << "One meet file at a time: 2 were given (a.meet, b.meet).";
    // An empty argument is refused rather than resolved to the working folder.
    QTest::newRow("empty file name")
        << QStringList{""} << A::Refuse << QString() << "The meet file's name is empty.";
}

void TestCommandLine::interpret()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, meetFile);
    QFETCH(QString, error);

    // The program name is put first, as it would be in the argument list of a real start.
    const CommandLine commandLine(QStringList{QStringLiteral("vaultrix")} + arguments);
    QCOMPARE(commandLine.action(), action);
    // In every row here, opensWindow is true exactly when the action is OpenWindow.
    QCOMPARE(commandLine.opensWindow(), action == CommandLine::Action::OpenWindow);
    QCOMPARE(commandLine.meetFile(), meetFile);
    QCOMPARE(commandLine.errorText(), error);
}

void TestCommandLine::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The out and err columns are regular expressions, so the version is matched by its digit
    // pattern and "^$" requires an empty stream.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << R"(^vaultrix \d+\.\d+\.\d+\n$)"
                               << "^$";
    // "xcb" is read as the value of -platform, and the -v after it is still recognised. The
    // version prints with no display to connect to.
    QTest::newRow("-v after a toolkit option")
        << QStringList{"-platform", "xcb", "-v"} << 0 << R"(^vaultrix \d+\.\d+\.\d+\n$)"
        << "^$";
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << R"(^Usage: vaultrix \[options\] \[FILE\]\n(.|\n)*)"
                               R"(-h, --help(.|\n)*-v, --version(.|\n)*FILE  +A meet file)"
                            << "^$";
    // A usage error exits with 2 and writes nothing on standard output. It writes two lines on
    // standard error: the reason and a pointer to --help.
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << "^$"
        << R"(^vaultrix: Unknown option 'bogus'\.\nTry 'vaultrix --help' for the options\.\n$)";
    // Only the start of the message is matched here. The file names that follow are checked in
    // interpret.
    QTest::newRow("two files") << QStringList{"a.meet", "b.meet"} << 2 << "^$"
                               << R"(^vaultrix: One meet file at a time: 2 were given)";
}

void TestCommandLine::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // On a failure the message shown is the output actually printed.
    QVERIFY2(QRegularExpression(out).match(run.out).hasMatch(), qPrintable(run.out));
    QVERIFY2(QRegularExpression(err).match(run.err).hasMatch(), qPrintable(run.err));
}

void TestCommandLine::meetFileIsTheOneShown_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("path relative to the working folder") << true;
}

// Today's meet is there, and the file named on the command line replaces it on the
// sheet, as Open Meet would; today's file itself is left alone.
void TestCommandLine::meetFileIsTheOneShown()
{
    QFETCH(bool, relative);

    // Today's meet is written at the dated path for MeetDay, which is the file the window reads at
    // start.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TodaysMeet));
    const QString folder = m_home->filePath(QStringLiteral("club"));
    QVERIFY(QDir().mkpath(folder));
    const QString finalPath = folder + QStringLiteral("/final.meet");
    QVERIFY(writeBytes(finalPath, ClubFinal));

    const QString previous = QDir::currentPath();
    // In the relative row the working folder becomes the club folder, so "final.meet" resolves
    // there.
    if (relative)
        QVERIFY(QDir::setCurrent(folder));
    const CommandLine commandLine(
        {QStringLiteral("vaultrix"), relative ? QStringLiteral("final.meet") : finalPath});
    // The working folder is restored straight after construction, so the window must still find
    // the file. That shows the path was made absolute when the command line was read.
    QDir::setCurrent(previous);
    QVERIFY(commandLine.opensWindow());

    // The clock returns MeetDay, so the window first loads TodaysMeet from its dated path.
    VaultrixWindow window([] { return MeetDay; });
    commandLine.applyTo(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const MeetSheet &sheet = window.session().sheet();
    // Fields are kept exactly as read, including the leading space in " 14-1.25".
    const SheetRows::Rows expected = {
        {"Cy Dee", "W72", "9-6", "289.56", " 14-1.25", "430", "9-6XXO"},
        {"Di Eve", "G12", "8-0", "243.84", " 11-0.5", "336", "8-0"},
    };
    QCOMPARE(SheetRows::rowsOf(sheet), expected);
    // Row index 1, the second vaulter, is numbered " 2", with its leading space.
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, 1), QStringLiteral(" 2"));
    // The columns on screen are sized for the two rows read.
    QCOMPARE(window.columnView(MeetSheet::NameColumn)->height(), qRound((2 * 200 + 200) / 15.0));
    // The status bar names the file opened, with the system's separators.
    QVERIFY2(window.statusBar()->currentMessage().contains(QDir::toNativeSeparators(finalPath)),
             qPrintable(window.statusBar()->currentMessage()));
    // Today's file is unchanged byte for byte, because opening another file does not save over it.
    QCOMPARE(readBytes(DataLocation::datedMeetPath(MeetDay)), TodaysMeet);
}

// A file that cannot be opened is reported on the window, which keeps today's meet.
void TestCommandLine::missingMeetFileKeepsTodaysMeet()
{
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TodaysMeet));
    const QString missing = m_home->filePath(QStringLiteral("no such.meet"));

    const CommandLine commandLine({QStringLiteral("vaultrix"), missing});
    VaultrixWindow window([] { return MeetDay; });
    commandLine.applyTo(window);

    // The window is never shown here, and today's single row (Ann Lee) is still on the sheet after
    // applyTo fails to open the named file.
    QCOMPARE(window.session().sheet().vaulterCount(), 1);
    QCOMPARE(window.session().sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Ann Lee"));
    const QString message = window.statusBar()->currentMessage();
    // The report names the path that could not be opened, in native form.
    QVERIFY2(message.contains(QDir::toNativeSeparators(missing)), qPrintable(message));
}

void TestCommandLine::interpretExport_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("exportFile");
    QTest::addColumn<QString>("meetFile");
    QTest::addColumn<QString>("error");

    using A = CommandLine::Action;
    const QString cwd = QDir::currentPath();
    // With no meet file given, meetFile stays empty and the export falls back to today's dated
    // file, which is checked below.
    QTest::newRow("today's meet") << QStringList{"--export", "out.csv"} << A::Export
                                  << cwd + "/out.csv" << QString() << QString();
    const QString absolute = QDir::rootPath() + QStringLiteral("tmp/out.pdf");
    // An absolute results path is kept as given, while the meet file is resolved against the
    // working folder.
    QTest::newRow("a meet file") << QStringList{"--export", absolute, "club.meet"} << A::Export
                                 << absolute << cwd + "/club.meet" << QString();
    // The meet file may come before the option, and the "--export=value" form takes its value
    // after the '='.
    QTest::newRow("meet file first, value after =")
        << QStringList{"club.meet", "--export=out.json"} << A::Export << cwd + "/out.json"
        << cwd + "/club.meet" << QString();
    // Help wins over an export, and every other field is left empty.
    QTest::newRow("help wins") << QStringList{"--export", "out.csv", "--help"} << A::ShowHelp
                               << QString() << QString() << QString();
    QTest::newRow("no value") << QStringList{"--export"} << A::Refuse << QString() << QString()
                              << "Missing value after '--export'.";
    QTest::newRow("empty value") << QStringList{"--export", ""} << A::Refuse << QString()
                                 << QString() << "The results file's name is empty.";
    QTest::newRow("twice") << QStringList{"--export", "a.csv", "--export", "b.csv"} << A::Refuse
                           << QString() << QString()
                           << "One results file at a time: --export was given 2 times.";
    // The results path is already set when the second meet file is refused, so exportFile still
    // holds cwd/a.csv.
    QTest::newRow("two meet files")
        << QStringList{"--export", "a.csv", "a.meet", "b.meet"} << A::Refuse << cwd + "/a.csv"
        << QString() << "One meet file at a time: 2 were given (a.meet, b.meet).";
    QTest::newRow("by division") << QStringList{"--export", "out.pdf", "--by-division"} << A::Export
                                 << cwd + "/out.pdf" << QString() << QString();
    // --by-division is refused unless --export is also given.
    QTest::newRow("by division without an export")
        << QStringList{"--by-division", "club.meet"} << A::Refuse << QString() << QString()
        << "--by-division goes with --export OUT.";
}

void TestCommandLine::interpretExport()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, exportFile);
    QFETCH(QString, meetFile);
    QFETCH(QString, error);

    const CommandLine commandLine(QStringList{QStringLiteral("vaultrix")} + arguments);
    QCOMPARE(commandLine.action(), action);
    // None of these rows opens a window, including the ones with help and the refusals.
    QVERIFY(!commandLine.opensWindow());
    QCOMPARE(commandLine.exportFile(), exportFile);
    QCOMPARE(commandLine.meetFile(), meetFile);
    QCOMPARE(commandLine.errorText(), error);
    if (action == CommandLine::Action::Export) {
        // exportedMeetFile returns meetFile, or the dated path for the given day when no meet file
        // was named.
        QCOMPARE(commandLine.exportedMeetFile(MeetDay),
                 meetFile.isEmpty() ? DataLocation::datedMeetPath(MeetDay) : meetFile);
    }
}

void TestCommandLine::exportWritesEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("holds");
    // The CSV row holds the start of the header and all of Cy Dee's line with its CR LF ends, then
    // the start of Di Eve's line.
    QTest::newRow("csv")
        << "final.csv" << QByteArray("\xEF\xBB\xBFPlace,Name,Age,")
        << QByteArray("\r\n1,Cy Dee,W72,W70,9-6,289.56,14-1.25,430,3,2,9-6XXO,,,1.48456,85.0\r\n"
                      "NH,Di Eve,G12,");
    QTest::newRow("html") << "final.html" << QByteArray("<!DOCTYPE html>") << QByteArray("Di Eve");
    QTest::newRow("htm") << "final.htm" << QByteArray("<!DOCTYPE html>") << QByteArray("Di Eve");
    QTest::newRow("json") << "final.json" << QByteArray("{") << QByteArray("\"meet\": \"final\"");
    // An empty QByteArray is contained in any bytes, so for a PDF only the start is checked.
    QTest::newRow("pdf, no display") << "final.pdf" << QByteArray("%PDF-") << QByteArray();
    // The extension is matched regardless of case, so .JSON still writes JSON.
    QTest::newRow("extension in capitals")
        << "FINAL.JSON" << QByteArray("{") << QByteArray("Cy Dee");
    // In the page by division, each division has its own heading with an id.
    QTest::newRow("html by division") << "final by division.html" << QByteArray("<!DOCTYPE html>")
                                      << QByteArray("<h2 id=\"division-W70\">W70</h2>");
    QTest::newRow("pdf by division, no display")
        << "final by division.pdf" << QByteArray("%PDF-") << QByteArray();
}

// Each extension gives its format, with no display and nothing on the terminal.
void TestCommandLine::exportWritesEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, holds);

    const QString meet = m_home->filePath(QStringLiteral("final.meet"));
    QVERIFY(writeBytes(meet, ClubFinal));
    const QString out = m_home->filePath(name);
    QStringList arguments = {QStringLiteral("--export"), out, meet};
    // The row name decides whether the flag is passed, so the by-division rows get --by-division.
    if (name.contains(QLatin1String("by division")))
        arguments.append(QStringLiteral("--by-division"));
    const Run run = runProgram(arguments);
    // A successful export prints nothing on either stream.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);
    const QByteArray bytes = readBytes(out);
    QVERIFY2(bytes.startsWith(start), bytes.left(60).constData());
    QVERIFY2(bytes.contains(holds), bytes.left(400).constData());
    // The meet file is only read.
    QCOMPARE(readBytes(meet), ClubFinal);
}

void TestCommandLine::exportReadsTodaysMeetByDefault()
{
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    // The spawned program reads the real clock, so today's file is written at the dated path for
    // the current date rather than MeetDay.
    QVERIFY(writeBytes(DataLocation::datedMeetPath(QDate::currentDate()), TodaysMeet));
    // Removing the factor file kept by init makes the program grade by its built-in table.
    QVERIFY(QFile::remove(DataLocation::gradeFactorsPath()));
    const QString out = m_home->filePath(QStringLiteral("today.csv"));
    // No meet file is named, so the export must read today's dated file.
    const Run run = runProgram({QStringLiteral("--export"), out});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // No factor file: the 2023 table grades M37 by 1.0353 (394.45 cm, 12-11.25).
    QVERIFY2(readBytes(out).contains(
                 "\r\n1,Ann Lee,M37,M35,12-6,381,12-11.25,394,2,1,12-6XO,,,1.0353,63.6\r\n"),
             readBytes(out).constData());
}

void TestCommandLine::exportGradesEveryBoundary_data()
{
    QTest::addColumn<QString>("table");
    // Each row picks the BoundaryGrades entries whose table matches the row, and the factor file
    // that goes with them.
    QTest::newRow("2023 by year of age") << "2023";
    QTest::newRow("custom") << "custom";
    QTest::newRow("issued") << "issued";
}

// The hand-worked grades at every group boundary, through --export: one vaulter a
// code, each cleared 10-0, the meet file holding no grades.
void TestCommandLine::exportGradesEveryBoundary()
{
    QFETCH(QString, table);
    QByteArray meet;
    // Each vaulter is named by its code, so its results line can be found by the Name column.
    for (const BoundaryGrades::Grade &grade : BoundaryGrades::Grades) {
        if (table == grade.table)
            meet += QByteArray(grade.code) + '>' + grade.code + ">10-0>304.8>>>10-0O\r\n";
    }
    const QString meetPath = m_home->filePath(QStringLiteral("boundaries.meet"));
    QVERIFY(writeBytes(meetPath, meet));
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    // The 2023 table is what a start without a factor file grades by.
    QVERIFY(QFile::remove(DataLocation::gradeFactorsPath()));
    // The custom and issued tables are written as the factor file. The 2023 row keeps the file
    // removed.
    if (table != "2023")
        QVERIFY(
            FactorFile::write(DataLocation::gradeFactorsPath(), BoundaryGrades::factorsOf(table))
                .ok);
    const QString out = m_home->filePath(QStringLiteral("boundaries.csv"));
    const Run run = runProgram({QStringLiteral("--export"), out, meetPath});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // Lines are split at '\n' and trimmed, which drops the CR. Only 15-field lines are kept, so
    // the empty piece after the last line end is skipped. A repeated name overwrites the earlier
    // line.
    QHash<QString, QStringList> byName;
    const QList<QByteArray> lines = readBytes(out).split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromUtf8(line.trimmed()).split(',');
        if (fields.size() == 15)
            byName.insert(fields.at(1), fields);
    }
    for (const BoundaryGrades::Grade &grade : BoundaryGrades::Grades) {
        if (table != grade.table)
            continue;
        // A code with no line gives an empty list, and the size check then fails naming that code.
        const QStringList fields = byName.value(grade.code);
        QVERIFY2(fields.size() == 15, grade.code);
        const QString graded = QString::fromLatin1(grade.height).trimmed();
        // The columns are counted from 0. In the default-table row of
        // exportReadsTodaysMeetByDefault, index 6 holds 12-11.25, 7 holds 394, 13 holds 1.0353 and
        // 14 holds 63.6. A grade with no height must show "*".
        QCOMPARE(fields.at(6), graded.isEmpty() ? QStringLiteral("*") : graded);
        QCOMPARE(fields.at(7), QString::fromLatin1(grade.centimetres));
        QCOMPARE(fields.at(13), QString::fromLatin1(grade.factor));
        QCOMPARE(fields.at(14), QString::fromLatin1(grade.percent));
        // Placed by the grade, or "-" and not placed without one.
        QCOMPARE(fields.at(0) == "-", graded.isEmpty());
    }
}

void TestCommandLine::exportFailures_data()
{
    QTest::addColumn<QString>("out");  // in the home folder
    QTest::addColumn<QString>("meet"); // in the home folder; empty: today's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the one line, after "vaultrix: "

    // The rows show exit code 2 when the results name or the options cannot be used, and 1 when a
    // file cannot be read or written.
    QTest::newRow("unknown extension")
        << "results.txt"
        << "final.meet" << 2
        << R"(Cannot export to \S*/results\.txt: unknown extension "\.txt"; use \.csv, \.html, \.json or \.pdf\.)";
    QTest::newRow("no extension") << "results"
                                  << "final.meet" << 2
                                  << R"(Cannot export to \S*/results: the name has no extension; )";
    QTest::newRow("missing meet file")
        << "results.csv"
        << "gone.meet" << 1 << R"(There is no meet file \S*/gone\.meet$)";
    // An empty meet column names no file, so the program looks for today's dated file. The pattern
    // accepts any date.
    QTest::newRow("no meet today")
        << "results.csv"
        << "" << 1 << R"(There is no meet file \S*/vaultrix/\d{4}-\d\d-\d\d\.meet$)";
    QTest::newRow("meet file is a folder")
        << "results.json"
        << "folder" << 1 << R"(\S*/folder is a folder, not a meet file$)";
    QTest::newRow("unreadable meet file")
        << "results.html"
        << "locked.meet" << 1 << R"(Could not open \S*/locked\.meet: )";
    // The file is written with 32768 rows, one more than the limit the message names.
    QTest::newRow("meet file too long to read whole")
        << "results.csv"
        << "huge.meet" << 1 << R"(\S*/huge\.meet holds more than 32767 rows)";
    QTest::newRow("results in a missing folder")
        << "gone/results.csv"
        << "final.meet" << 1 << R"(Could not save \S*/gone/results\.csv: )";
    QTest::newRow("PDF in a missing folder")
        << "gone/results.pdf"
        << "final.meet" << 1 << R"(Could not save \S*/gone/results\.pdf: )";
    // The out column carries " --by-division" as a suffix, which the test splits off into its own
    // argument.
    QTest::newRow("CSV by division")
        << "results.csv --by-division"
        << "final.meet" << 2
        << R"(Cannot export \S*/results\.csv by division: the results by division are an HTML page or a PDF)";
    // folder.csv is made as a folder, so writing the results over it must fail.
    QTest::newRow("results over a folder")
        << "folder.csv"
        << "final.meet" << 1 << R"(Could not export \S*/folder\.csv: it is a folder$)";
}

// Every failure: its exit status, one line on standard error, no results file.
void TestCommandLine::exportFailures()
{
    QFETCH(QString, out);
    QFETCH(QString, meet);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // Every row gets the same files, whichever one it names.
    QVERIFY(writeBytes(m_home->filePath(QStringLiteral("final.meet")), ClubFinal));
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("folder")));
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("folder.csv")));
    const QString locked = m_home->filePath(QStringLiteral("locked.meet"));
    QVERIFY(writeBytes(locked, ClubFinal));
    // Windows has no permission that keeps its owner from reading a file.
    if (!QFile::setPermissions(locked, QFileDevice::Permissions()) &&
        meet == QLatin1String("locked.meet"))
        QSKIP("Files here cannot be made unreadable");
    // If the locked file still opens for this user, the unreadable case cannot be shown.
    if (meet == QLatin1String("locked.meet") && QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("This user reads files whatever their permissions");
    // 32768 copies of a one-row line are written to go past the row limit.
    if (meet == QLatin1String("huge.meet"))
        QVERIFY(writeBytes(m_home->filePath(meet),
                           QByteArray("A>M30>1>30.48> 1>30>1O\r\n").repeated(32768)));

    const bool byDivision = out.endsWith(QLatin1String(" --by-division"));
    if (byDivision)
        out.chop(int(qstrlen(" --by-division")));
    QStringList arguments = {QStringLiteral("--export"), m_home->filePath(out)};
    if (byDivision)
        arguments.append(QStringLiteral("--by-division"));
    if (!meet.isEmpty())
        arguments.append(m_home->filePath(meet));
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    // Exactly one newline, at the end, means exactly one line was written.
    QVERIFY2(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(run.err));
    const QRegularExpression expected(QStringLiteral("^vaultrix: ") + message);
    // Paths are shown with the system's separators; the patterns use "/".
    const QString told = QDir::fromNativeSeparators(run.err.trimmed());
    QVERIFY2(expected.match(told).hasMatch(), qPrintable(run.err));
    // isFile is false for a folder, so the folder.csv row passes as long as no file replaced it.
    QVERIFY(!QFileInfo(m_home->filePath(out)).isFile());
}

void TestCommandLine::exportHostileFiles_data()
{
    QTest::addColumn<QString>("kind");   // HostileFiles::make
    QTest::addColumn<bool>("asFactors"); // as the factor file, beside a meet of two
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("vaulters"); // in the results written
    QTest::addColumn<QString>("told"); // on standard error after "vaultrix: "; empty: nothing

    // The pipe and the endless device share this message.
    const QString notPlain =
        QStringLiteral(R"(\S*/f is not a meet file but a device or a pipe, which is never read$)");
    // An empty meet file exports cleanly: exit 0, no vaulters and nothing said.
    QTest::newRow("empty") << "empty" << false << 0 << 0 << QString();
    const QString notText = QStringLiteral(
        R"(\S*/f is not a meet file: it holds bytes that no text file holds \(is it a picture\?\)$)");
    // A vaulters value of -1 means that no results file may be written.
    QTest::newRow("binary") << "binary" << false << 1 << -1 << notText;
    QTest::newRow("NUL bytes") << "NUL bytes" << false << 1 << -1 << notText;
    QTest::newRow("random bytes") << "random bytes" << false << 1 << -1 << notText;
    QTest::newRow("folder") << "folder" << false << 1 << -1
                            << R"(\S*/f is a folder, not a meet file$)";
    QTest::newRow("3 GB sparse")
        << "3 GB sparse" << false << 1 << -1
        << R"(\S*/f is too large for a meet file: 3072 MB, where a meet file holds at most 64 MB$)";
    QTest::newRow("pipe") << "pipe" << false << 1 << -1 << notPlain;
    QTest::newRow("endless device") << "endless device" << false << 1 << -1 << notPlain;
    // These ends are expected to give both vaulters, with exit 0 and nothing on standard error.
    QTest::newRow("CR line ends") << "CR line ends" << false << 0 << 2 << QString();
    QTest::newRow("crowded line")
        << "crowded line" << false << 1 << -1
        << R"(\S*/f is not a meet file as Vaultrix writes it: line 2 holds more than seven fields separated by ">"$)";
    // An oversized field is cut to length with a warning, and the export still succeeds with its
    // one vaulter.
    QTest::newRow("50 MB name")
        << "50 MB name" << false << 0 << 1
        << R"(Line 1 of \S*/f holds a field longer than 32767 characters, more than a box takes: it was cut to that length\.$)";
    // In the factor rows the meet is ClubFinal and the factor file is the hostile one. Both
    // vaulters are still exported with exit 0, since a bad factor falls back to the built-in value
    // with a warning.
    QTest::newRow("factors -5")
        << "factor -5" << true << 0 << 2
        << R"(Line 1 of \S*/gradeFactors\.txt holds -5, which is no factor \(a number above 0 and at most 100\): \S+ keeps its built-in value, and 40 more lines as well\.$)";
    QTest::newRow("factors 1e308")
        << "factor 1e308" << true << 0 << 2
        << R"(Line 2 of \S*/gradeFactors\.txt holds 1e308, which is no factor)";
    QTest::newRow("factors a pipe")
        << "pipe" << true << 0 << 2
        << R"(\S*/gradeFactors\.txt is not a factor file but a device or a pipe, which is never read; the factors from there on are the built-in ones\.$)";
    QTest::newRow("factors endless")
        << "endless device" << true << 0 << 2
        << R"(\S*/gradeFactors\.txt is not a factor file but a device or a pipe)";
    // An 8 GB sparse file is refused by its size, which the message gives in MB.
    QTest::newRow("factors 8 GB sparse")
        << "8 GB sparse" << true << 0 << 2
        << R"(\S*/gradeFactors\.txt is too large for a factor file: 8192 MB, where a factor file holds at most 0\.1 MB)";
}

// Each file: its exit status and its one line, within a bounded time and memory,
// and the results of a meet read whole or none at all.
void TestCommandLine::exportHostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, asFactors);
    QFETCH(int, exitCode);
    QFETCH(int, vaulters);
    QFETCH(QString, told);

    // The meet is either the good final.meet or the hostile file named f.
    const QString meet = asFactors ? m_home->filePath(QStringLiteral("final.meet"))
                                   : m_home->filePath(QStringLiteral("f"));
    if (asFactors) {
        QVERIFY(writeBytes(meet, ClubFinal));
        QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    }
    // make returns false when this system cannot produce that kind of file, and the row is
    // skipped.
    if (!HostileFiles::make(kind, asFactors ? DataLocation::gradeFactorsPath() : meet))
        QSKIP("This system cannot make such a file");
    const QString out = m_home->filePath(QStringLiteral("results.json"));
    QElapsedTimer timer;
    timer.start();
    const Run run = runProgram({QStringLiteral("--export"), out, meet});
    // The bound covers pipes and endless devices, which must not be read until they end.
    QVERIFY2(timer.elapsed() < 20000, "the export took its time");
    QCOMPARE(run.exitCode, exitCode);
    const QString said = QDir::fromNativeSeparators(run.err.trimmed());
    // An empty told column requires standard error to be empty.
    if (told.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(QRegularExpression(QStringLiteral("^vaultrix: ") + told).match(said).hasMatch(),
                 qPrintable(run.err));
    if (vaulters < 0) {
        QVERIFY(!QFileInfo::exists(out));
    } else {
        // The results file is JSON, and its standings array gives the number of vaulters exported.
        const QJsonObject results = QJsonDocument::fromJson(readBytes(out)).object();
        QCOMPARE(results.value(QStringLiteral("standings")).toArray().size(), vaulters);
    }
#ifndef _WIN32
    // The largest of every export so far: a long name once took 1.8 GB.
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    // On Linux ru_maxrss is in kilobytes, so the bound there is 512 MB.
    QVERIFY2(children.ru_maxrss < 512 * 1024, qPrintable(QString::number(children.ru_maxrss)));
#endif
}

// Two copies on one data directory once saved into the same day's file in turn,
// each keeping the other's meet aside, until neither file held the meet.
void TestCommandLine::secondCopyOnTheSameDataEnds()
{
    // The lock path is derived from both the data directory and the runtime directory.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    const QString lock =
        SingleInstance::lockPath(DataLocation::dataDirectory(), DataLocation::runtimeDirectory());
    // The listing includes hidden entries, so a hidden lock left in the data directory would also
    // show up.
    const auto dataEntries = [] {
        return QDir(DataLocation::dataDirectory())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // This snapshot is taken before any copy starts, to compare against while the first one runs.
    const QStringList officialsFiles = dataEntries();
    QProcess first;
    startWindowed(first);
    QVERIFY(first.waitForStarted());
    // The lock appearing is the sign that the first copy holds the data directory. The check waits
    // up to 20 seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);
    // The data directory holds the official's files alone: the lock and the request
    // file are in the user's runtime folder.
    QCOMPARE(dataEntries(), officialsFiles);
    QVERIFY(QFile::exists(SingleInstance::requestPath(DataLocation::dataDirectory(),
                                                      DataLocation::runtimeDirectory())));
    // Another data directory has a lock of its own.
    QVERIFY(lock !=
            SingleInstance::lockPath(m_home->filePath("other"), DataLocation::runtimeDirectory()));

    QProcess second;
    startWindowed(second);
    QVERIFY(second.waitForFinished(20000));
    // A second copy ends with exit 0 rather than as an error, after passing its turn to the first
    // copy.
    QCOMPARE(second.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(err.contains("Vaultrix is already running on " +
                          QDir::toNativeSeparators(DataLocation::dataDirectory()) +
                          ": its window is brought to the front"),
             qPrintable(err));
    // The first copy is still running after the second one has ended.
    QCOMPARE(first.state(), QProcess::Running);

    // A copy that was killed leaves its lock behind; the next copy takes it over.
    first.kill();
    QVERIFY(first.waitForFinished());
    QProcess third;
    startWindowed(third);
    QVERIFY(third.waitForStarted());
    // The third copy still running after 2 seconds shows that it took the stale lock instead of
    // ending as a second copy. On a failure its standard error is shown.
    QVERIFY2(!third.waitForFinished(2000), third.readAllStandardError().constData());
    // The third copy is killed so no window is left running after the test.
    third.kill();
    QVERIFY(third.waitForFinished());
}

// QTEST_MAIN supplies main(), creating the application object that the windows in these tests
// need.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
