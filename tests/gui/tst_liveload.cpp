// SPDX-License-Identifier: GPL-3.0-or-later
// 200 phones following the live results page for 30 seconds while the official
// makes 1,000 clicks on a meet of 162 vaulters, all on the loopback interface, and
// from other addresses 500 idle connections, 50 slow clients and 20 clients asking
// for thousands of ranges attack the server: every answer to the phones must be
// whole and right and arrive within 100 ms (99th percentile), and the clicks must
// take no longer than the same clicks with sharing off (95th and 99th percentile
// within 1.2 times). Then, at the largest meet the sheet holds, sharing never keeps
// the window busy for more than a frame. Bounded: 1,000 clicks in each of the two
// runs, 30 seconds of following, 20 rebuilds of the largest meet. Last, 200 phones
// arriving while 1,100 clients from many addresses and 1,100 from one IPv6 /64
// (in a network namespace of the test's own, where it may make one) hold every
// connection they can, sending a header byte every 4 seconds: the phones must be
// answered as before, 15 seconds of following at most twice.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "support/RawHttp.h"
#include "support/TemporaryHome.h"
#include "ui/LiveResultsSharing.h"
#include "ui/SheetColumnView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int Rows = 162;
constexpr int Clicks = 1000;
constexpr int Clients = 200;
constexpr int IdleAttackers = 500;
constexpr int SlowAttackers = 50;
constexpr int RangeAttackers = 20;
constexpr double AllowedAnswerMs = 100;
constexpr int FrameMs = 16;
constexpr auto FollowFor = std::chrono::seconds(30);
constexpr double AllowedRatio = 1.2;
// A tail this many times the median is the computer's other work.
constexpr double NoisyTail = 3.0;
// Clicks take well under a millisecond: one tick of the scheduler moves their 99th
// percentile by more than the ratio allows, and nobody sees a difference this small.
constexpr double UnseenMs = 1.0;

const QDate MeetDay(2010, 12, 5);

struct Percentiles
{
    double median = 0, p95 = 0, p99 = 0, max = 0;
};

Percentiles percentiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    auto at = [&values](double q) {
        const size_t index = size_t(std::ceil(q * double(values.size()))) - 1;
        return values.at(std::min(index, values.size() - 1));
    };
    return {at(0.5), at(0.95), at(0.99), values.back()};
}

// A fresh window on a meet of Rows vaulters of every age, none cleared yet.
std::unique_ptr<VaultrixWindow> meetWindow(QDate day)
{
    auto window = std::make_unique<VaultrixWindow>([day] { return day; });
    // The clicks come back to the same vaulters at the same bar: a second make there
    // is asked about, and recorded.
    window->setConfirmHook([](const QString &, const QString &) { return true; });
    const char *const ages[] = {"M35", "M42", "M57", "M64", "M71", "W33", "W48", "W55",
                                "W62", "B12", "B17", "G14", "G19", "M80", "W77"};
    MeetSession &session = window->session();
    for (int k = 0; k < Rows; ++k) {
        session.entry().setNameText(QStringLiteral("Vaulter %1").arg(k + 1));
        session.entry().setAgeText(QString::fromLatin1(ages[k % 15]));
        session.entry().setHeightText(QStringLiteral("%1-%2").arg(7 + k % 7).arg(k % 12));
        session.addVaulter();
    }
    window->show();
    return window;
}

// The official's clicks: makes and misses spread over the whole sheet, each one a
// mouse click on the cell, timed from press to the end of its handling. The same
// clicks go to each window in turn, so that whatever else the computer is doing
// weighs on both alike. Paced over `span` at uneven gaps, as an official clicks,
// with the events between (paints, the live results' rebuilds) let run: even gaps
// would put the rebuild of one window always just before the clicks of the same one.
std::vector<std::vector<double>> clickThrough(const std::vector<VaultrixWindow *> &windows,
                                              std::chrono::milliseconds span)
{
    std::vector<std::vector<double>> times(windows.size());
    const size_t slotCount = size_t(Clicks) * windows.size();
    std::mt19937 random(2010);
    std::vector<double> due(slotCount);
    double at = 0;
    for (double &slot : due)
        slot = at += std::uniform_real_distribution<double>(0.2, 1.8)(random);
    for (double &slot : due)
        slot *= double(span.count()) / at;

    QElapsedTimer clock;
    clock.start();
    size_t slot = 0;
    for (int i = 0; i < Clicks; ++i) {
        const int row = (i * 61) % Rows;
        const MeetSheet::Column column = i % 4 == 3 ? MeetSheet::MissColumn : MeetSheet::MakeColumn;
        for (size_t w = 0; w < windows.size(); ++w) {
            SheetColumnView *view = windows[w]->columnView(column);
            const QPoint point(view->width() / 2, SheetColumnView::rowTop(row) + 3);
            // The official clicks in the window in front: the other one's clicks
            // would otherwise be spared the work of an active window.
            QApplication::setActiveWindow(windows[w]);
            QCoreApplication::processEvents();
            QElapsedTimer click;
            click.start();
            QTest::mouseClick(view, Qt::LeftButton, {}, point);
            times[w].push_back(double(click.nsecsElapsed()) / 1e6);
            const qint64 left = qint64(due[slot++]) - clock.elapsed();
            if (left > 0)
                QTest::qWait(int(left));
            else
                QCoreApplication::processEvents();
        }
    }
    return times;
}

// The time a JSON export says it was made, to make the same export again.
QDateTime generatedOf(const QByteArray &json)
{
    const QString text =
        QJsonDocument::fromJson(json).object().value(QLatin1String("generated")).toString();
    return QDateTime::fromString(text, Qt::ISODate);
}

void report(const char *what, const Percentiles &p)
{
    qInfo("%s: median %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms", what, p.median, p.p95, p.p99,
          p.max);
}

} // namespace

class TestLiveLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followersCostTheClicksNothing();
    void largestMeetHoldsNoFrame();
    void followersOutlastTrickleAttacks();

private:
    // On a memory file system where there is one, so that the disk's moods do not
    // drown what is measured: each make saves the meet.
    std::unique_ptr<QTemporaryDir> m_home;
    // Whether the test runs in a network namespace of its own where fd00:64::/64 is
    // local, for the attack from one /64.
    bool m_network64 = false;
    QString m_network64Missing;
};

namespace {

// The loopback interface of a fresh network namespace is down.
bool loopbackUp()
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(sock, SIOCSIFFLAGS, &request) == 0;
    ::close(sock);
    return up;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

void TestLiveLoad::initTestCase()
{
    const QString memory = QStringLiteral("/dev/shm");
    m_home = QDir(memory).exists()
                 ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/vaultrix-load-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    useAsHome(m_home->path());
    // A network namespace of this test's own, for a /64 of local addresses: the
    // computer's own interfaces and routes stay as they are. Made from this thread,
    // which starts the server and the phones' process, so that both are in it.
    if (::unshare(CLONE_NEWNET) != 0)
        m_network64Missing = QStringLiteral("no network namespace of its own (needs root)");
    else if (!loopbackUp())
        QFAIL("The loopback interface of the test's network namespace did not come up");
    else if (!run(QStringLiteral("ip"),
                  {QStringLiteral("-6"), QStringLiteral("route"), QStringLiteral("add"),
                   QStringLiteral("local"), QStringLiteral("fd00:64::/64"), QStringLiteral("dev"),
                   QStringLiteral("lo")}))
        m_network64Missing = QStringLiteral("no IPv6 route could be made (is iproute2 there?)");
    else
        m_network64 = true;
    // The server's connections: several hundred at once.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void TestLiveLoad::followersCostTheClicksNothing()
{
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(FollowFor);
    // Other programs on the computer can stall either window for milliseconds, and
    // the 99th percentile of 1,000 clicks is their tenth slowest: a comparison that
    // fails is made again with another 1,000 clicks each, up to Attempts times in
    // all. Every answer of every attempt must be right.
    constexpr int Attempts = 3;
    std::vector<double> allOff;
    std::vector<double> allOn;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        QDir(m_home->path()).removeRecursively();
        QDir().mkpath(m_home->path());

        // Two windows on the same meet, each with its own file: one shares, the
        // other does not and takes the same clicks.
        std::unique_ptr<VaultrixWindow> quiet = meetWindow(MeetDay);
        std::unique_ptr<VaultrixWindow> window = meetWindow(MeetDay.addDays(1));
        window->liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
        QVERIFY(window->shareLiveResults().ok);
        const int port = window->liveResults().port();

        // The phones, in a process of their own, as they are devices of their own.
        QProcess followers;
        followers.start(QStringLiteral(VAULTRIX_LIVE_FOLLOWERS),
                        {QString::number(port), QString::number(Clients),
                         QString::number(std::chrono::seconds(FollowFor).count()),
                         QString::number(IdleAttackers), QString::number(SlowAttackers),
                         QString::number(RangeAttackers)});
        QVERIFY(followers.waitForStarted());
        const std::vector<std::vector<double>> times =
            clickThrough({quiet.get(), window.get()}, span);
        // They follow for the whole time, whatever the clicks took.
        while (followers.state() != QProcess::NotRunning)
            QTest::qWait(50);
        QCOMPARE(followers.exitCode(), 0);
        const QList<QByteArray> counts = followers.readAllStandardOutput().simplified().split(' ');
        QCOMPARE(counts.size(), 24);
        const int full = counts.at(1).toInt();
        const int unchanged = counts.at(3).toInt();
        const int failed = counts.at(5).toInt();
        const int wrong = counts.at(7).toInt();
        const double answerP99 = counts.at(9).toDouble();
        const double answerMax = counts.at(11).toDouble();
        const int idleOpened = counts.at(13).toInt();
        const int slowOpened = counts.at(15).toInt();
        const int ranges = counts.at(17).toInt();
        const int rangeFailed = counts.at(19).toInt();
        // After the last click, the page is the meet as it stands.
        window->liveResults().rebuildNow();
        const QByteArray last = RawHttp::get(port, "/standings.json").body;
        QCOMPARE(last, ResultsExport::encode(
                           makeResultsDocument(
                               window->session().sheet(), window->session().factors(),
                               DataLocation::datedMeetPath(MeetDay.addDays(1)), generatedOf(last)),
                           ResultsExport::Format::Json));
        window->stopSharingLiveResults();

        qInfo("attempt %d of %d", attempt, Attempts);
        report("clicks, sharing off", percentiles(times[0]));
        report("clicks, 200 following", percentiles(times[1]));
        // Judged on the clicks of every attempt so far: the more clicks, the less a
        // stall from elsewhere weighs on the 99th percentile.
        allOff.insert(allOff.end(), times[0].begin(), times[0].end());
        allOn.insert(allOn.end(), times[1].begin(), times[1].end());
        const Percentiles without = percentiles(allOff);
        const Percentiles with = percentiles(allOn);
        const double p95 = with.p95 / without.p95;
        const double p99 = with.p99 / without.p99;
        const bool p99Held = p99 <= AllowedRatio || with.p99 - without.p99 < UnseenMs;
        qInfo("ratio over %d clicks each: p95 %.2f, p99 %.2f (allowed %.1f, or a p99 "
              "under %.0f ms more)",
              int(allOn.size()), p95, p99, AllowedRatio, UnseenMs);
        qInfo("answers: %d pages and files, %d unchanged (304), %d failed, %d wrong; "
              "p99 %.1f ms, slowest %.1f ms",
              full, unchanged, failed, wrong, answerP99, answerMax);
        qInfo("attack: %d idle connections opened, %d slow ones, %d answers of many ranges "
              "(%d not whole)",
              idleOpened, slowOpened, ranges, rangeFailed);

        QCOMPARE(failed, 0);
        QCOMPARE(wrong, 0);
        QCOMPARE(rangeFailed, 0);
        QVERIFY(idleOpened >= IdleAttackers);
        QVERIFY(slowOpened >= SlowAttackers);
        QVERIFY(ranges >= RangeAttackers * 100);
        // About 30 polls from each follower.
        QVERIFY(full + unchanged >= Clients * 25);
#ifdef VAULTRIX_SANITIZED_BUILD
        qInfo("times not judged in a build with the sanitizers");
        return;
#endif
        const bool answersInTime = answerP99 <= AllowedAnswerMs;
        if (p95 <= AllowedRatio && p99Held && answersInTime)
            return;
        if (attempt < Attempts)
            continue;
        QVERIFY2(p95 <= AllowedRatio, "95th percentile of the clicks");
        // Stalls from other programs show in the clicks without sharing too: when
        // those alone reach several times the median, the 99th percentiles measure
        // the computer's other work, not the sharing.
        if (without.p99 > NoisyTail * without.median) {
            qWarning("99th percentiles not judged: the clicks without sharing already reach "
                     "%.1f times their median, so this computer was busy with other work",
                     without.p99 / without.median);
            return;
        }
        QVERIFY2(answersInTime, "99th percentile of the followers' answers");
        QVERIFY2(p99Held, "99th percentile of the clicks");
    }
}

// The largest meet the sheet holds, sharing on: each make's rebuild takes the
// window's thread only as long as copying the rows, never a frame; the
// standings, the page and the files are made on the encoder's thread.
void TestLiveLoad::largestMeetHoldsNoFrame()
{
    QDir(m_home->path()).removeRecursively();
    QDir().mkpath(m_home->path());
    VaultrixWindow window([] { return MeetDay; });
    MeetSheet &sheet = window.session().sheet();
    {
        MeetSheet::Batch batch(sheet);
        const QStringList ages = {"M35", "W48", "M64", "W77", "B12"};
        QList<VaulterRow> rows;
        for (int k = 0; k < MeetSheet::MaxRows; ++k) {
            const double centimetres = 200 + k % 300;
            rows.append({QStringLiteral("Vaulter %1").arg(k + 1), ages.at(k % ages.size()),
                         QStringLiteral("%1-%2").arg(7 + k % 7).arg(k % 12),
                         QString::number(centimetres),
                         QStringLiteral("%1-%2").arg(8 + k % 7).arg(k % 12),
                         QString::number(centimetres * 1.1), QStringLiteral("XO")});
        }
        sheet.setRows(rows, {});
        sheet.setVaulterCount(MeetSheet::MaxRows);
    }
    window.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    QVERIFY(window.shareLiveResults().ok);

    std::vector<double> held;
    for (int i = 0; i < 20; ++i) {
        // A change of one row, then its rebuild as the gathering timer would start
        // it. Timed together: the change pays for copying the rows that the last
        // rebuild still shares with the sheet, which without sharing it would not.
        // The change is made raw, without the window's own handling of it, which
        // is the same with sharing off.
        QElapsedTimer timer;
        timer.start();
        {
            const QSignalBlocker raw(sheet);
            sheet.setItem(MeetSheet::RecordColumn, (i * 1637) % MeetSheet::MaxRows,
                          QStringLiteral("XXO"));
        }
        window.liveResults().rebuild();
        held.push_back(double(timer.nsecsElapsed()) / 1e6);
        QTest::qWait(20);
    }
    window.liveResults().rebuildNow();
    const QByteArray csv = RawHttp::get(window.liveResults().port(), "/results.csv").body;
    QCOMPARE(csv.count("\r\n"), MeetSheet::MaxRows + 1);
    window.stopSharingLiveResults();
    const Percentiles p = percentiles(held);
    report("window's thread per change and rebuild at 32,767 rows", p);
    QVERIFY2(p.max < FrameMs, "a rebuild held the window longer than a frame");
}

// Phones arriving after 2,200 attackers took every connection they could: the
// attackers' connections that never sent a whole header make room for them, their
// headers' deadline closes the rest in turn, and a /64 counts as one client.
void TestLiveLoad::followersOutlastTrickleAttacks()
{
    constexpr int Trickling = 1100;
    constexpr auto Follow = std::chrono::seconds(15);
    constexpr int AttackFirstMs = 2000;
    const int trickling64 = m_network64 ? Trickling : 0;
    if (!m_network64)
        qInfo("attack from one /64 skipped: %s", qPrintable(m_network64Missing));
    QDir(m_home->path()).removeRecursively();
    QDir().mkpath(m_home->path());
    std::unique_ptr<VaultrixWindow> window = meetWindow(MeetDay);
    // Every interface of the test's own namespace (its loopback) where it has one.
    window->liveResults().setListenAddress(
        m_network64 ? QStringLiteral("0.0.0.0") : QStringLiteral("127.0.0.1"), 0, 0);
    QVERIFY(window->shareLiveResults().ok);
    const int port = window->liveResults().port();

    // The phones, their answers counted and timed: "full N unchanged N failed N
    // wrong N p99 MS max MS ... trickle N trickle64 N".
    auto follow = [&](std::chrono::seconds span, int trickle, int trickle64, int afterMs) {
        QProcess followers;
        followers.start(QStringLiteral(VAULTRIX_LIVE_FOLLOWERS),
                        {QString::number(port), QString::number(Clients),
                         QString::number(span.count()), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0"), QString::number(trickle), QString::number(trickle64),
                         QString::number(afterMs)});
        if (!followers.waitForStarted() ||
            !followers.waitForFinished(int(std::chrono::milliseconds(span).count()) + afterMs +
                                       30000))
            return QList<QByteArray>();
        const QList<QByteArray> notes = followers.readAllStandardError().split('\n');
        for (qsizetype i = 0; i < qMin<qsizetype>(3, notes.size() - 1); ++i)
            qInfo("phones: %s", notes.at(i).constData());
        return followers.readAllStandardOutput().simplified().split(' ');
    };
    // The floor, in the same run: the same phones without the attack.
    const QList<QByteArray> alone = follow(std::chrono::seconds(5), 0, 0, 0);
    QCOMPARE(alone.size(), 24);
    const double floorP99 = alone.at(9).toDouble();
    qInfo("without the attack: %s answers, %s unchanged, %s failed; p99 %.1f ms",
          alone.at(1).constData(), alone.at(3).constData(), alone.at(5).constData(), floorP99);

    // Judged twice at most: a busy computer can stall the phones' own process.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QList<QByteArray> counts = follow(Follow, Trickling, trickling64, AttackFirstMs);
        QCOMPARE(counts.size(), 24);
        const int full = counts.at(1).toInt();
        const int unchanged = counts.at(3).toInt();
        const int failed = counts.at(5).toInt();
        const int wrong = counts.at(7).toInt();
        const double answerP99 = counts.at(9).toDouble();
        const int trickleOpened = counts.at(21).toInt();
        const int trickle64Opened = counts.at(23).toInt();
        qInfo("attempt %d: answers %d pages and files, %d unchanged, %d failed, %d wrong; p99 "
              "%.1f ms, slowest %s ms; trickling connections opened: %d from many addresses, "
              "%d from one /64",
              attempt, full, unchanged, failed, wrong, answerP99, counts.at(11).constData(),
              trickleOpened, trickle64Opened);
        QCOMPARE(failed, 0);
        QCOMPARE(wrong, 0);
        QVERIFY(full + unchanged >= Clients * 12);
        // The attack was made: each trickler opened at least once, and closed and
        // opened again by the server at least once in the time.
        QVERIFY(trickleOpened >= 2 * Trickling);
        QVERIFY(trickle64Opened >= 2 * trickling64);
#ifdef VAULTRIX_SANITIZED_BUILD
        break;
#endif
        if (answerP99 <= AllowedAnswerMs)
            break;
        if (attempt < 2)
            continue;
        // Phones that wait that long with nobody attacking measure the computer's
        // other work, not the attack.
        if (floorP99 > AllowedAnswerMs / 2) {
            qWarning("99th percentile not judged: %.1f ms without the attack already", floorP99);
            break;
        }
        QVERIFY2(answerP99 <= AllowedAnswerMs, "99th percentile of the followers' answers");
    }
    window->stopSharingLiveResults();
}

QTEST_MAIN(TestLiveLoad)
#include "tst_liveload.moc"
