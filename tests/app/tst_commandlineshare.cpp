// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "support/RawHttp.h"
#include "support/TemporaryHome.h"
#include "ui/LiveResultsSharing.h"
#include "ui/VaultrixWindow.h"

#include <QAction>
#include <QFile>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The libraries of sharing that this process has loaded so far, and the one that
// holds the server: on Windows the server library and libqrencode are linked into
// the sharing module itself.
#ifdef Q_OS_WIN
const QLatin1String ServerLibrary("vaultrix-live.dll");

// GetModuleHandleW returns a handle only for a module already mapped into this process, so the
// check loads nothing itself; each name that has a handle is reported.
QStringList sharingLibrariesLoaded()
{
    QStringList found;
    for (const wchar_t *name : {L"vaultrix-live.dll", L"Qt6Network.dll"}) {
        if (GetModuleHandleW(name))
            found.append(QString::fromWCharArray(name));
    }
    return found;
}
#else
// Matched as a substring of the maps text below, so a versioned file name that starts with it also
// counts as loaded.
const QLatin1String ServerLibrary("libmicrohttpd");

QStringList sharingLibrariesLoaded()
{
    // /proc/self/maps lists every file mapped into this process, and each library name is looked
    // for anywhere in its text. If the file cannot be read, the one-entry list that comes back
    // makes any comparison with an empty list fail rather than pass unnoticed.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    const QByteArray all = maps.readAll();
    QStringList found;
    for (const char *name :
         {"libmicrohttpd", "libgnutls", "libQt6Network", "libqrencode", "vaultrix-live"}) {
        if (all.contains(name))
            found.append(QString::fromLatin1(name));
    }
    return found;
}
#endif

} // namespace

// --share [PORT]: an option whose value may be left out.
class TestCommandLineShare : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs private slots in the order they are declared, so this one must stay first: any
    // test that shares before it would already have loaded the server libraries.
    void startWithoutSharingLoadsNoServer();
    void parses_data();
    void parses();
    void sharesAtStartUp();
    void onAgainKeepsThePort();
};

// First, while nothing in this process has shared yet.
void TestCommandLineShare::startWithoutSharingLoadsNoServer()
{
    TemporaryHome home;
    VaultrixWindow window([] { return QDate(2010, 12, 5); });
    CommandLine(QStringList{QStringLiteral("vaultrix")}).applyTo(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An empty list means that starting, parsing a plain command line and showing the window
    // mapped none of the sharing libraries.
    QCOMPARE(sharingLibrariesLoaded(), QStringList());

    // Loopback only, with port 0 so that the system picks a free port. The server library
    // appearing afterwards shows that the check above would have seen it.
    window.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    QVERIFY(window.shareLiveResults().ok);
    QVERIFY(sharingLibrariesLoaded().contains(ServerLibrary));
}

void TestCommandLineShare::parses_data()
{
    // The action is stored as an int so the enum can be compared with QCOMPARE without registering
    // it as a metatype.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("shares");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("meetFile"); // file name only; empty: none

    using A = CommandLine::Action;
    QTest::newRow("not asked") << QStringList{} << int(A::OpenWindow) << false << 0 << QString();
    QTest::newRow("alone") << QStringList{"--share"} << int(A::OpenWindow) << true << 0
                           << QString();
    QTest::newRow("with a port") << QStringList{"--share", "8085"} << int(A::OpenWindow) << true
                                 << 8085 << QString();
    QTest::newRow("port after equals")
        << QStringList{"--share=9000"} << int(A::OpenWindow) << true << 9000 << QString();
    // A value after a bare --share that is not a number is not taken as the port: it becomes the
    // meet file, and the port stays 0, meaning none was given.
    QTest::newRow("then a meet file") << QStringList{"--share", "meet.meet"} << int(A::OpenWindow)
                                      << true << 0 << QStringLiteral("meet.meet");
    QTest::newRow("port and meet file")
        << QStringList{"--share", "8081", "meet.meet"} << int(A::OpenWindow) << true << 8081
        << QStringLiteral("meet.meet");
    QTest::newRow("meet file first") << QStringList{"meet.meet", "--share"} << int(A::OpenWindow)
                                     << true << 0 << QStringLiteral("meet.meet");
    // An explicit 0 is refused, as is 65536 below, so a port given by number must lie from 1 to
    // 65535.
    QTest::newRow("port 0") << QStringList{"--share", "0"} << int(A::Refuse) << false << 0
                            << QString();
    QTest::newRow("port too high")
        << QStringList{"--share=65536"} << int(A::Refuse) << false << 0 << QString();
    // With an equals sign the value must be a port, so text there is refused rather than read as a
    // file name.
    QTest::newRow("not a number") << QStringList{"--share=eighty"} << int(A::Refuse) << false << 0
                                  << QString();
    QTest::newRow("empty") << QStringList{"--share="} << int(A::Refuse) << false << 0 << QString();
    // After -- every argument is a file name, even one that looks like --share; in the next row
    // 8085 becomes the meet file and the port stays unset.
    QTest::newRow("after --") << QStringList{"--", "--share"} << int(A::OpenWindow) << false << 0
                              << QStringLiteral("--share");
    QTest::newRow("no port after --") << QStringList{"--share", "--", "8085"} << int(A::OpenWindow)
                                      << true << 0 << QStringLiteral("8085");
}

void TestCommandLineShare::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(bool, shares);
    QFETCH(int, port);
    QFETCH(QString, meetFile);

    // The program name is prepended because CommandLine takes the whole argument list, including
    // argv[0].
    const CommandLine commandLine(QStringList{QStringLiteral("vaultrix")} + arguments);
    QCOMPARE(int(commandLine.action()), action);
    // For a refused command line only the error text is checked: it must name --share, and the
    // other fields are not compared.
    if (commandLine.action() == CommandLine::Action::Refuse) {
        QVERIFY2(commandLine.errorText().contains(QLatin1String("--share")),
                 qPrintable(commandLine.errorText()));
        return;
    }
    QCOMPARE(commandLine.sharesLiveResults(), shares);
    QCOMPARE(commandLine.sharePort(), port);
    // Only the file name is compared, so the directory part of the meet path does not matter. An
    // empty expected name matches when no meet file was given.
    QCOMPARE(QFileInfo(commandLine.meetFile()).fileName(), meetFile);
}

void TestCommandLineShare::sharesAtStartUp()
{
    TemporaryHome home;
    VaultrixWindow window([] { return QDate(2010, 12, 5); });
    // Loopback only: a port chosen by the system, then that port asked for by number.
    window.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    // The listen address is set before applyTo, so --share without a port starts on loopback with
    // a port the system chose.
    CommandLine(QStringList{QStringLiteral("vaultrix"), QStringLiteral("--share")}).applyTo(window);
    QVERIFY(window.liveResults().isSharing());
    const int port = window.liveResults().port();
    QCOMPARE(RawHttp::get(port, "/").status, 200);
    // Stopping frees the port so that the second start can bind the same number again.
    window.stopSharingLiveResults();

    CommandLine(
        QStringList{QStringLiteral("vaultrix"), QStringLiteral("--share"), QString::number(port)})
        .applyTo(window);
    QVERIFY(window.liveResults().isSharing());
    QCOMPARE(window.liveResults().port(), port);
}

// After --share PORT, View > Share Live Results off and on again comes back on
// PORT: phones that scanned its address keep following.
void TestCommandLineShare::onAgainKeepsThePort()
{
    TemporaryHome home;
    VaultrixWindow window([] { return QDate(2010, 12, 5); });
    window.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    // A port the system has free, then given by number as --share takes it.
    VaultrixWindow probe([] { return QDate(2010, 12, 5); });
    probe.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    QVERIFY(probe.shareLiveResults().ok);
    const int port = probe.liveResults().port();
    probe.stopSharingLiveResults();

    CommandLine(
        QStringList{QStringLiteral("vaultrix"), QStringLiteral("--share"), QString::number(port)})
        .applyTo(window);
    // The window listens on the given port, not on one the system picks, even though its own
    // listen port was set to 0 above.
    QCOMPARE(window.liveResults().port(), port);
    auto *share = window.findChild<QAction *>(QStringLiteral("actionShareLiveResults"));
    // The menu action is found by its object name; being checked shows that sharing started from
    // the command line is reflected in the menu.
    QVERIFY(share && share->isChecked());
    share->trigger();
    QVERIFY(!window.liveResults().isSharing());
    share->trigger();
    QVERIFY(window.liveResults().isSharing());
    // Turning sharing back on from the menu reuses the --share port, and the server answers there
    // as before.
    QCOMPARE(window.liveResults().port(), port);
    QCOMPARE(RawHttp::get(port, "/").status, 200);
    window.stopSharingLiveResults();
}

QTEST_MAIN(TestCommandLineShare)
#include "tst_commandlineshare.moc"
