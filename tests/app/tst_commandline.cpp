// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "files/DataLocation.h"
#include "sheet/MeetSheet.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"
#include "ui/VaultrixWindow.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

const QByteArray TodaysMeet = "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n";
const QByteArray ClubFinal = "Cy Dee>W72>9-6>289.56> 14-1.29>430>9-6XXO\r\n"
                             "Di Eve>G12>8-0>243.84> 8-0>243.84>8-0\r\n";

// Runs the installed-style program as a user would, without any display.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VAULTRIX_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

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

private:
    std::unique_ptr<TemporaryHome> m_home;
};

void TestCommandLine::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestCommandLine::interpret_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("meetFile");
    QTest::addColumn<QString>("error");

    using A = CommandLine::Action;
    const QString cwd = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{} << A::OpenWindow << QString() << QString();
    QTest::newRow("--help") << QStringList{"--help"} << A::ShowHelp << QString() << QString();
    QTest::newRow("-h") << QStringList{"-h"} << A::ShowHelp << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << A::ShowVersion << QString() << QString();
    QTest::newRow("absolute file")
        << QStringList{"/meets/club.meet"} << A::OpenWindow << "/meets/club.meet" << QString();
    QTest::newRow("relative file")
        << QStringList{"meets/club.meet"} << A::OpenWindow << cwd + "/meets/club.meet" << QString();
    QTest::newRow("dashed file after --")
        << QStringList{"--", "-odd.meet"} << A::OpenWindow << cwd + "/-odd.meet" << QString();
    QTest::newRow("toolkit options pass to Qt")
        << QStringList{"-platform", "offscreen", "-style=fusion", "--reverse", "a.meet"}
        << A::OpenWindow << cwd + "/a.meet" << QString();
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << A::Refuse << QString() << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << A::Refuse << QString() << "Unknown option 'x'.";
    QTest::newRow("unknown option beside a file")
        << QStringList{"a.meet", "--fast"} << A::Refuse << QString() << "Unknown option 'fast'.";
    QTest::newRow("help beside an unknown option")
        << QStringList{"--bogus", "--help"} << A::ShowHelp << QString()
        << "Unknown option 'bogus'.";
    QTest::newRow("value given to --version") << QStringList{"--version=2"} << A::Refuse
                                              << QString() << "Unexpected value after '--version'.";
    QTest::newRow("two files") << QStringList{"a.meet", "b.meet"} << A::Refuse << QString()
                               << "One meet file at a time: 2 were given (a.meet, b.meet).";
    QTest::newRow("empty file name")
        << QStringList{""} << A::Refuse << QString() << "The meet file's name is empty.";
}

void TestCommandLine::interpret()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, meetFile);
    QFETCH(QString, error);

    const CommandLine commandLine(QStringList{QStringLiteral("vaultrix")} + arguments);
    QCOMPARE(commandLine.action(), action);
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

    QTest::newRow("--version") << QStringList{"--version"} << 0 << R"(^vaultrix \d+\.\d+\.\d+\n$)"
                               << "^$";
    QTest::newRow("-v after a toolkit option")
        << QStringList{"-platform", "xcb", "-v"} << 0 << R"(^vaultrix \d+\.\d+\.\d+\n$)"
        << "^$";
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << R"(^Usage: vaultrix \[options\] \[FILE\]\n(.|\n)*)"
                               R"(-h, --help(.|\n)*-v, --version(.|\n)*FILE  +A meet file)"
                            << "^$";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << "^$"
        << R"(^vaultrix: Unknown option 'bogus'\.\nTry 'vaultrix --help' for the options\.\n$)";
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

    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TodaysMeet));
    const QString folder = m_home->filePath(QStringLiteral("club"));
    QVERIFY(QDir().mkpath(folder));
    const QString finalPath = folder + QStringLiteral("/final.meet");
    QVERIFY(writeBytes(finalPath, ClubFinal));

    const QString previous = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(folder));
    const CommandLine commandLine(
        {QStringLiteral("vaultrix"), relative ? QStringLiteral("final.meet") : finalPath});
    QDir::setCurrent(previous);
    QVERIFY(commandLine.opensWindow());

    VaultrixWindow window([] { return MeetDay; });
    commandLine.applyTo(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const MeetSheet &sheet = window.session().sheet();
    const SheetRows::Rows expected = {
        {"Cy Dee", "W72", "9-6", "289.56", " 14-1.29", "430", "9-6XXO"},
        {"Di Eve", "G12", "8-0", "243.84", " 8-0", "243.84", "8-0"},
    };
    QCOMPARE(SheetRows::rowsOf(sheet), expected);
    QCOMPARE(sheet.item(MeetSheet::lstNumbers, 1), QStringLiteral(" 2"));
    // The columns on screen are sized for the two rows read.
    QCOMPARE(window.columnView(MeetSheet::lstName)->height(), qRound((2 * 200 + 200) / 15.0));
    QVERIFY2(window.statusBar()->currentMessage().contains(QDir::toNativeSeparators(finalPath)),
             qPrintable(window.statusBar()->currentMessage()));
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

    QCOMPARE(window.session().sheet().vaulterCount(), 1);
    QCOMPARE(window.session().sheet().item(MeetSheet::lstName, 0), QStringLiteral("Ann Lee"));
    const QString message = window.statusBar()->currentMessage();
    QVERIFY2(message.contains(QDir::toNativeSeparators(missing)), qPrintable(message));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
