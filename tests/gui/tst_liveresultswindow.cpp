// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/EnteredVaulters.h"
#include "support/RawHttp.h"
#include "support/TemporaryHome.h"
#include "ui/LiveResultsAddressesDialog.h"
#include "ui/LiveResultsSharing.h"
#include "ui/QrCodeImage.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

namespace {

// The window's clock always returns this day, so pages served before the meet is saved show it
// both as 2010-12-05 and as "5 December 2010".
const QDate MeetDay(2010, 12, 5);

// Clears the bar at a new height, as an official does: the height into the feet
// cell's editor, then a click on Make.
void makeAt(MeetSession &session, int row, const QString &height)
{
    // Clicking the height cell makes this row current, and applyHeight writes to the current row;
    // without the click the height would go to whichever row was current before.
    session.clickColumn(MeetSheet::HeightColumn, row);
    session.sheet().applyHeight(session.sheet().currentRow(), height);
    session.clickColumn(MeetSheet::MakeColumn, row);
}

// Searches every action under the menu bar by object name, so the lookup does not depend on which
// menu holds the action; it returns null when no action has that name.
QAction *action(const VaultrixWindow &window, const char *name)
{
    return window.menuBar()->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Each slot gets a fresh temporary home and a fresh window from init, with the same two vaulters
// entered, so no test inherits another's sharing state, port or status message.
class TestLiveResultsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void viewMenuHoldsTheToggle();
    void sharingFollowsTheSheet();
    void pageNamesTheMeetByItsFile();
    void turningOffClosesTheServer();
    void turningOffDuringAnAttackIsImmediate();
    void portInUseIsToldPlainly();
    void movedPortIsToldAndOfferedBack();
    void addressesAreLinksAndCodes();
    void qrCodeHasItsQuietZoneAndFinder_data();
    void qrCodeHasItsQuietZoneAndFinder();

private:
    // Destroyed by cleanup only after the window is gone, the reverse of the order init creates
    // them in.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
};

void TestLiveResultsWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // The lambda supplies the window's current date and always answers MeetDay.
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    // Loopback only, on a port the system chooses.
    m_window->liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    addVaulter(m_window->session(), QStringLiteral("Ann Able"), QStringLiteral("M37"),
               QStringLiteral("12-6"));
    // This name carries markup so that sharingFollowsTheSheet can check it reaches the page as
    // escaped text.
    addVaulter(m_window->session(), QStringLiteral("Bea <b>Baker</b>"), QStringLiteral("W45"),
               QStringLiteral("10-0"));
}

void TestLiveResultsWindow::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void TestLiveResultsWindow::viewMenuHoldsTheToggle()
{
    auto *view = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("menuView"));
    QVERIFY(view);
    QAction *share = action(*m_window, "actionShareLiveResults");
    QVERIFY(share);
    QVERIFY(view->actions().contains(share));
    QVERIFY(share->isCheckable());
    // Off until asked for.
    QVERIFY(!share->isChecked());
    QVERIFY(!m_window->liveResults().isSharing());
    // The addresses action stays disabled while nothing is shared.
    QVERIFY(!action(*m_window, "actionLiveResultsAddresses")->isEnabled());
    // View stands before Help.
    const QList<QAction *> menus = m_window->menuBar()->actions();
    auto *help = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("menuHelp"));
    // Each menu shows up in the menu bar's action list as its menuAction, so comparing those
    // indexes gives the order on screen.
    QVERIFY(menus.indexOf(view->menuAction()) < menus.indexOf(help->menuAction()));
}

void TestLiveResultsWindow::sharingFollowsTheSheet()
{
    // Triggering the checkable action follows the same path as a menu click, so both the check
    // mark and the server must follow it.
    action(*m_window, "actionShareLiveResults")->trigger();
    LiveResultsSharing &sharing = m_window->liveResults();
    QVERIFY(sharing.isSharing());
    QVERIFY(action(*m_window, "actionShareLiveResults")->isChecked());
    // Read only after sharing starts, because the listen port was 0 until the system chose one.
    const int port = sharing.port();

    const QByteArray page = RawHttp::get(port, "/").body;
    QVERIFY(page.contains("Ann Able"));
    // The brackets in the second vaulter's name arrive as entities.
    QVERIFY(page.contains("Bea &lt;b&gt;Baker&lt;/b&gt;"));
    // The meet's name, then its day.
    QVERIFY(page.contains("<h1><span class=\"meet\">2010-12-05</span> "
                          "<span class=\"day\">5 December 2010</span></h1>"));
    // The title joins the meet name and the day with the same separator bytes that
    // pageNamesTheMeetByItsFile expects.
    QVERIFY(page.contains("<title>2010-12-05 \xc2\xb7 5 December 2010</title>"));
    QVERIFY(RawHttp::get(port, "/board").body.contains("<body class=\"board\">"));

    // The tag is taken before the sheet changes, so a later conditional request can tell whether
    // the standings have moved.
    const QByteArray tag = RawHttp::get(port, "/standings.json").header("etag");
    // Clears 13-6 for the vaulter in row 0, Ann Able, which gives the graded height column a value
    // to look for.
    makeAt(m_window->session(), 0, QStringLiteral("13-6"));
    const QString graded =
        m_window->session().sheet().item(MeetSheet::GradedHeightColumn, 0).trimmed();
    QVERIFY(!graded.isEmpty());
    // Gathered, encoded and swapped in without anything asking for it.
    QTRY_VERIFY(RawHttp::get(port, "/standings.json", "If-None-Match: " + tag + "\r\n").status ==
                200);
    const QByteArray after = RawHttp::get(port, "/").body;
    // On failure the message prints the expected graded height followed by the whole page.
    QVERIFY2(after.contains(graded.toUtf8()), qPrintable(graded + QString::fromUtf8(after)));
}

void TestLiveResultsWindow::turningOffClosesTheServer()
{
    QAction *share = action(*m_window, "actionShareLiveResults");
    share->trigger();
    const int port = m_window->liveResults().port();
    QCOMPARE(RawHttp::get(port, "/").status, 200);

    share->trigger();
    QVERIFY(!share->isChecked());
    QVERIFY(!m_window->liveResults().isSharing());
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Live results are no longer shared."));
    // connectTo gives -1 when nothing accepts the connection, so the listening socket itself must
    // be closed, not only the sharing flag cleared.
    QCOMPARE(RawHttp::connectTo(port), -1);
    QVERIFY(!action(*m_window, "actionLiveResultsAddresses")->isEnabled());
}

// View > Share Live Results off while fifty clients dribble their headers and
// twenty have asked for far more than they read: the window is back within 100 ms.
void TestLiveResultsWindow::turningOffDuringAnAttackIsImmediate()
{
    QAction *share = action(*m_window, "actionShareLiveResults");
    share->trigger();
    const int port = m_window->liveResults().port();
    QList<int> clients;
    for (int i = 0; i < 70; ++i) {
        const QByteArray source = "127.0.7." + QByteArray::number(i + 1);
        const int sock = RawHttp::connectTo(port, source.constData());
        QVERIFY(sock >= 0);
        // The first 50 send a header line with no terminating blank line. The other 20 send 100
        // complete pipelined requests and never read the replies.
        RawHttp::sendAll(sock, i < 50
                                   ? QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-Slow: a")
                                   : QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n").repeated(100));
        clients.append(sock);
    }
    // Waits until the server holds all 70 connections, so turning sharing off has to deal with
    // every one of them.
    QTRY_VERIFY(m_window->liveResults().openConnections() >= 70);

    QElapsedTimer timer;
    timer.start();
    share->trigger();
    // Only the trigger call is timed, so the 100 ms limit covers the shutdown done inside it.
    const qint64 elapsed = timer.elapsed();
    QVERIFY(!m_window->liveResults().isSharing());
    QVERIFY2(elapsed < 100, qPrintable(QStringLiteral("turning off took %1 ms").arg(elapsed)));
    for (int sock : clients)
        TestSockets::close(sock);
}

void TestLiveResultsWindow::portInUseIsToldPlainly()
{
    // Binding to port 0 on loopback and listening takes a system-chosen port that the server then
    // cannot bind.
    const int held = TestSockets::open(AF_INET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(held, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(held, 1), 0);
    TestSockets::Length length = sizeof address;
    ::getsockname(held, reinterpret_cast<sockaddr *>(&address), &length);
    const int port = ntohs(address.sin_port);

    // Called with an explicit port, sharing must fail on a taken port rather than move elsewhere,
    // unlike the toggle in movedPortIsToldAndOfferedBack.
    const LiveResultsServer::Started started = m_window->shareLiveResults(port);
    // Closed before the checks because a failing QVERIFY returns at once and would leave the
    // socket open.
    TestSockets::close(held);
    QVERIFY(!started.ok);
    QVERIFY(!action(*m_window, "actionShareLiveResults")->isChecked());
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Could not share live results on port %1: it is in use by another "
                            "program.")
                 .arg(port));
}

// Another program takes the port while sharing is off: sharing comes back on
// another port and says so, says when the first is free again, and goes back to
// it when turned off and on.
void TestLiveResultsWindow::movedPortIsToldAndOfferedBack()
{
    QAction *share = action(*m_window, "actionShareLiveResults");
    share->trigger();
    QVERIFY(share->isChecked());
    const int first = m_window->liveResults().port();
    // Turning sharing off frees the first port so that the test socket below can take it.
    share->trigger();
    QVERIFY(!share->isChecked());

    const int held = TestSockets::open(AF_INET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // htons puts the port in network byte order, as bind expects.
    address.sin_port = htons(quint16(first));
    QCOMPARE(::bind(held, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(held, 1), 0);
    share->trigger();
    QVERIFY(share->isChecked());
    const int second = m_window->liveResults().port();
    // With its earlier port taken, the toggle falls back to another port instead of failing.
    QVERIFY(second != first);
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Port %1, where phones found the live results, is taken by another "
                            "program: sharing on port %2 instead, so phones must scan the new "
                            "code. Vaultrix says when port %1 is free again.")
                 .arg(first)
                 .arg(second));

    TestSockets::close(held);
    // Polls for up to 5000 ms, because the window notices the freed port by itself after the
    // close, not in response to a call.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->statusBar()->currentMessage(),
                              QStringLiteral("Port %1 is free again: turn View > Share Live "
                                             "Results off and on to share there again, where "
                                             "phones that scanned the first code look.")
                                  .arg(first),
                              5000);
    // Off and then on again returns sharing to the first port, now that it is free.
    share->trigger();
    share->trigger();
    QVERIFY(share->isChecked());
    QCOMPARE(m_window->liveResults().port(), first);
    QCOMPARE(RawHttp::get(first, "/").status, 200);
}

void TestLiveResultsWindow::addressesAreLinksAndCodes()
{
    // Called with no port, sharing uses the loopback address and system-chosen port set in init.
    QVERIFY(m_window->shareLiveResults().ok);
    const QStringList urls = m_window->liveResults().addresses();
    LiveResultsAddressesDialog *dialog = m_window->showLiveResultsAddresses();
    QVERIFY(dialog);
    for (int i = 0; i < urls.size(); ++i) {
        auto *link = dialog->findChild<QLabel *>(QStringLiteral("liveResultsLink_%1").arg(i));
        auto *code = dialog->findChild<QLabel *>(QStringLiteral("liveResultsCode_%1").arg(i));
        QVERIFY(link && code);
        QVERIFY(link->text().contains(QStringLiteral("href=\"%1\"").arg(urls.at(i))));
        QVERIFY(!code->pixmap().isNull());
        // Every address offered ends with the port the server actually listens on.
        QVERIFY(urls.at(i).endsWith(QStringLiteral(":%1/").arg(m_window->liveResults().port())));
        // The loopback address is never offered, even though the server listens there.
        QVERIFY(!urls.at(i).contains(QLatin1String("127.0.0.1")));
    }
    auto *intro = dialog->findChild<QLabel *>(QStringLiteral("liveResultsIntro"));
    QVERIFY(intro);
    // The intro mentions having no network address exactly when the list is empty, in which case
    // the loop above checks nothing.
    QCOMPARE(intro->text().contains(QLatin1String("no network address")), urls.isEmpty());

    // Turning sharing off closes the list: its addresses lead nowhere any more.
    QPointer<LiveResultsAddressesDialog> watched(dialog);
    // The QPointer becomes null if the dialog is deleted, so the check accepts either deletion or
    // hiding.
    m_window->stopSharingLiveResults();
    QTRY_VERIFY(watched.isNull() || !watched->isVisible());
}

void TestLiveResultsWindow::qrCodeHasItsQuietZoneAndFinder_data()
{
    QTest::addColumn<QString>("text");
    // Two address lengths, so the size and finder checks below are tried on more than one symbol
    // size.
    QTest::newRow("short address") << QStringLiteral("http://10.0.0.2:8080/");
    QTest::newRow("long address") << QStringLiteral("http://192.168.100.200:8099/");
}

void TestLiveResultsWindow::qrCodeHasItsQuietZoneAndFinder()
{
    QFETCH(QString, text);
    // Scale 1 draws one pixel per module, so the image width counts modules directly.
    const QImage image = QrCodeImage::make(text, 1);
    QVERIFY(!image.isNull());
    // 21 + 4k modules for version k + 1, and 4 light modules on every side.
    const int modules = image.width() - 8;
    QCOMPARE(image.height(), image.width());
    QCOMPARE((modules - 21) % 4, 0);
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    for (int i = 0; i < image.width(); ++i) {
        // Rows and columns 0 and 3 are the outer and inner edges of the left and top quiet zone.
        // The next line checks the outermost right column and bottom row.
        QVERIFY(!dark(i, 0) && !dark(0, i) && !dark(i, 3) && !dark(3, i));
        QVERIFY(!dark(image.width() - 1, i) && !dark(i, image.height() - 1));
    }
    // The finder pattern's dark ring and centre in three corners, light between.
    for (auto [x0, y0] :
         {std::pair{4, 4}, std::pair{4 + modules - 7, 4}, std::pair{4, 4 + modules - 7}}) {
        // (0,0) and (6,6) lie on the dark outer ring and (3,3) in the dark centre. (1,1) and (5,5)
        // lie on the light ring between them.
        QVERIFY(dark(x0, y0) && dark(x0 + 6, y0 + 6) && dark(x0 + 3, y0 + 3));
        QVERIFY(!dark(x0 + 1, y0 + 1) && !dark(x0 + 5, y0 + 5));
    }
    // Scale 5 enlarges every module, the quiet zone included, so the width grows exactly fivefold.
    QCOMPARE(QrCodeImage::make(text, 5).width(), image.width() * 5);
}

// A meet saved as "Spring Masters PV.meet" is that meet on the page, on its day;
// the board names it the same way.
void TestLiveResultsWindow::pageNamesTheMeetByItsFile()
{
    action(*m_window, "actionShareLiveResults")->trigger();
    const int port = m_window->liveResults().port();
    // The data directory may not exist in a fresh temporary home, so it is created before saving
    // into it.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_window->session().saveMeetAs(DataLocation::dataDirectory() +
                                   QStringLiteral("/Spring Masters PV.meet"));
    const QByteArray title = "<title>Spring Masters PV \xc2\xb7 5 December 2010</title>";
    // Once the meet is saved, its file name without the .meet extension replaces the date as the
    // meet's name; QTRY_VERIFY polls because the page is rebuilt after the save.
    QTRY_VERIFY(RawHttp::get(port, "/").body.contains(title));
    const QByteArray board = RawHttp::get(port, "/board").body;
    QVERIFY(board.contains(title));
    QVERIFY(board.contains("<h1><span class=\"meet\">Spring Masters PV</span> "
                           "<span class=\"day\">5 December 2010</span></h1>"));
    // The board page labels the vaulter who is up and the one on deck.
    QVERIFY(board.contains("<span class=\"label\">Up</span>"));
    QVERIFY(board.contains("<span class=\"label\">On deck</span>"));
}

QTEST_MAIN(TestLiveResultsWindow)
#include "tst_liveresultswindow.moc"
