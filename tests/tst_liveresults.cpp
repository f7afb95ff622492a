// SPDX-License-Identifier: GPL-3.0-or-later
#include "liveresults/LivePage.h"
#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSnapshotEncoder.h"
#include "platform/ListeningSocket.h"

#include "grading/GradeFactors.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "sheet/MeetSheet.h"
#include "support/RawHttp.h"
#include "support/VaulterRows.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#ifdef _WIN32
#include <psapi.h>
#include <windows.h>
#endif

using Format = ResultsExport::Format;

namespace {

// A vaulter name holding markup, double quotes, an apostrophe and an ampersand. hostileNameIsText
// expects the HTML outputs to hold it only in escaped form, and the JSON export to give it back
// unchanged.
const QString HostileName = QStringLiteral("<script>alert(\"x\")</script> O'Brien & \"Jr\"");

// Builds a three-vaulter document. Only the first vaulter's name and graded height can vary, so
// two calls with the same arguments build equal documents. newSnapshotChangesTheTag relies on that
// to expect an unchanged tag.
ResultsDocument sampleDocument(const QString &firstName = QStringLiteral("Ann Able"),
                               const QString &gradedCm = QStringLiteral("381"))
{
    MeetSheet sheet;
    appendVaulter(sheet, firstName, QStringLiteral("M37"), gradedCm, QStringLiteral("12-6XO"));
    appendVaulter(sheet, QStringLiteral("Bea Baker"), QStringLiteral("W45"), QStringLiteral("402"),
                  QStringLiteral("11-0O"));
    // The third vaulter has no graded value, so the outputs also meet a row with an empty graded
    // column.
    appendVaulter(sheet, QStringLiteral("Cy Cole"), QStringLiteral("M60"), QString(),
                  QStringLiteral("10-0XXX"));
    GradeFactors factors;
    factors.fillDefaults();
    // A fixed time with a one-hour offset, not the current time, so every call with the same
    // arguments gives the same document and the same encoded bytes.
    return makeResultsDocument(sheet, factors, QStringLiteral("2010-12-05.meet"),
                               QDateTime(QDate(2010, 12, 5), QTime(14, 30, 5), QTimeZone(3600)));
}

// A port nobody listens on while the socket lives: bound, not listening.
struct HeldPort
{
    // Stays -1 until the constructor opens the socket.
    int sock = -1;
    int port = 0;
    // Binds loopback with port zero, so the system picks a free port, then reads the chosen port
    // back. With listening set, connections to it are accepted by the kernel but never served.
    // Either way the port stays taken for as long as the object lives.
    explicit HeldPort(bool listening)
    {
        sock = TestSockets::open(AF_INET);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address);
        if (listening)
            ::listen(sock, 1);
        // getsockname is the only way to learn which port was chosen, because bind was asked for
        // port zero.
        TestSockets::Length length = sizeof address;
        ::getsockname(sock, reinterpret_cast<sockaddr *>(&address), &length);
        // The port comes back in network byte order; ntohs turns it into the number the server's
        // start call takes.
        port = ntohs(address.sin_port);
    }
    // Closing frees the port, so it stays taken for exactly the scope of the test that holds it.
    ~HeldPort() { TestSockets::close(sock); }
};

// The address every test server binds to. Tests that need distinct clients connect from other
// 127.0.x.y source addresses, so per-address counting sees them as separate.
const QByteArray Loopback = "127.0.0.1";

} // namespace

// Each private slot is one Qt test, and each slot ending in _data supplies the rows of the test of
// the same name. init and cleanup run around every test, so each starts with a fresh server on a
// fresh port that already holds a snapshot.
class TestLiveResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void routes_data();
    void routes();
    void headRoutesSendHeadersOnly_data();
    void headRoutesSendHeadersOnly();
    void otherMethodsAre405_data();
    void otherMethodsAre405();
    void everyAnswerCarriesTheSecurityHeaders_data();
    void everyAnswerCarriesTheSecurityHeaders();
    void unchangedTagIs304_data();
    void unchangedTagIs304();
    void newSnapshotChangesTheTag();
    void badRequests_data();
    void badRequests();
    void headersHaveADeadline();
    void silentNewcomersMakeRoom();
    void ipv6CountsPerNetwork_data();
    void ipv6CountsPerNetwork();
    void hostileNameIsText();
    void formulaNamesAreTextInTheCsv();
    void unreadTextIsMarked();
    void upNextAndOutOnThePage();
    void silentClientIsDropped();
    void keepAliveServesRequestAfterRequest();
    void rangeIsIgnored_data();
    void rangeIsIgnored();
    void manyRangeAttackTakesNoMemory();
    void connectionsPerAddressAreCapped();
    void connectionsInAllAreCapped();
    void slowClientsHoldNobodyUp();
    void stopReturnsAtOnceDuringASlowAttack();
    void stopClosesEveryConnection();
    void waitsForTheFirstSnapshot();
    void servesIPv6();
    void takesTheNextFreePort();
    void portThatCannotBeHadIsTold();
    void encoderPublishesTheLatestDocument();

private:
    // Owned by the fixture; reset in cleanup so no listener outlives a test.
    std::unique_ptr<LiveResultsServer> m_server;
    // The port the system chose in init, because start was given port zero.
    int m_port = 0;
    // The snapshot published in init. Tests compare served bodies and tags against its parts, and
    // servers built inside a test publish it too.
    std::shared_ptr<const LiveSnapshot> m_snapshot;
};

// Publishing right after start means the shared server answers 200 from the first request.
// waitsForTheFirstSnapshot builds its own server to see the answer given before any publish.
void TestLiveResults::init()
{
    m_server = std::make_unique<LiveResultsServer>();
    const LiveResultsServer::Started started = m_server->start(QString::fromLatin1(Loopback), 0);
    // On failure the server's own error text is shown, and every test on the shared server is
    // skipped by the failed init.
    QVERIFY2(started.ok, qPrintable(started.error));
    m_port = started.port;
    m_snapshot = LiveSnapshot::make(sampleDocument());
    m_server->publish(m_snapshot);
}

// Destroying the server stops it. Servers built inside a test are destroyed at the end of that
// test's scope instead.
void TestLiveResults::cleanup()
{
    m_server.reset();
}

// Bodies are encoded here from the same sample document init published, so a served body must
// equal a fresh encode byte for byte.
void TestLiveResults::routes_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body"); // empty: not compared

    const ResultsDocument document = sampleDocument();
    QTest::newRow("page") << QByteArray("/") << 200 << QByteArray("text/html; charset=utf-8")
                          << LivePage::encode(document);
    QTest::newRow("board") << QByteArray("/board") << 200 << QByteArray("text/html; charset=utf-8")
                           << LivePage::encodeBoard(document);
    QTest::newRow("page with query")
        << QByteArray("/?x=1") << 200 << QByteArray("text/html; charset=utf-8")
        << LivePage::encode(document);
    QTest::newRow("json is the export")
        << QByteArray("/standings.json") << 200 << QByteArray("application/json; charset=utf-8")
        << ResultsExport::encode(document, Format::Json);
    QTest::newRow("csv is the export")
        << QByteArray("/results.csv") << 200 << QByteArray("text/csv; charset=utf-8")
        << ResultsExport::encode(document, Format::Csv);
    QTest::newRow("script") << QByteArray("/live.js") << 200
                            << QByteArray("text/javascript; charset=utf-8")
                            << QByteArray::fromStdString(LivePage::script().body);
    QTest::newRow("style") << QByteArray("/live.css") << 200
                           << QByteArray("text/css; charset=utf-8")
                           << QByteArray::fromStdString(LivePage::styleSheet().body);
    // Every 404 row expects the plain text type, whatever the path asked for.
    const QByteArray text = "text/plain; charset=utf-8";
    QTest::newRow("unknown") << QByteArray("/index.html") << 404 << text << QByteArray();
    // A known name with one extra character is not a route, so paths are matched whole rather than
    // by prefix.
    QTest::newRow("near miss") << QByteArray("/standings.jsonx") << 404 << text << QByteArray();
    // Paths are compared with their case, so upper-case letters miss.
    QTest::newRow("letter case") << QByteArray("/RESULTS.CSV") << 404 << text << QByteArray();
    // A letter where the route has a dot is a miss, so the dot is matched as itself and not as a
    // pattern that takes any character.
    QTest::newRow("dot instead of any")
        << QByteArray("/standingsXjson") << 404 << text << QByteArray();
    // Parent-directory steps and their percent-encoded form both end in 404. Paths are looked up
    // by name and never reach the file system.
    QTest::newRow("climbing out") << QByteArray("/../../etc/passwd") << 404 << text << QByteArray();
    QTest::newRow("encoded climb")
        << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404 << text << QByteArray();
    // A path ending in a slash names no route and gets no listing.
    QTest::newRow("folder") << QByteArray("/live/") << 404 << text << QByteArray();
}

// Each row's status and type are checked on every row, but bodies only where the row supplies one.
void TestLiveResults::routes()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    const RawHttp::Reply reply = RawHttp::get(m_port, path);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("content-type"), contentType);
    // Kept alive for the next request: a phone that follows the page reuses it.
    QVERIFY(reply.header("connection") != "close");
    // Only rows with an expected body are served routes, and each of those must also carry a tag
    // for the conditional requests that follow.
    if (!body.isEmpty()) {
        QCOMPARE(reply.body, body);
        QVERIFY(!reply.header("etag").isEmpty());
    }
}

// One row per kind of served content: page, exports and script.
void TestLiveResults::headRoutesSendHeadersOnly_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("page") << QByteArray("/");
    QTest::newRow("json") << QByteArray("/standings.json");
    QTest::newRow("csv") << QByteArray("/results.csv");
    QTest::newRow("script") << QByteArray("/live.js");
}

// The GET comes first to learn the body length and tag. The HEAD must then state that same length
// and tag while sending no body.
void TestLiveResults::headRoutesSendHeadersOnly()
{
    QFETCH(QByteArray, path);
    const RawHttp::Reply got = RawHttp::get(m_port, path);
    const RawHttp::Reply head = RawHttp::get(m_port, path, {}, "HEAD");
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    QCOMPARE(head.header("content-length"), QByteArray::number(got.body.size()));
    QCOMPARE(head.header("etag"), got.header("etag"));
}

// The rows cover methods that carry a body, methods that don't, a refused method on a path that
// does not exist, and a method name outside the standard set. Every row must still get 405.
void TestLiveResults::otherMethodsAre405_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("POST with a body")
        << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\nplace=first");
    QTest::newRow("PUT") << QByteArray("PUT /standings.json HTTP/1.1\r\nHost: x\r\n"
                                       "Content-Length: 2\r\n\r\n{}");
    QTest::newRow("DELETE") << QByteArray("DELETE /results.csv HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("PATCH") << QByteArray("PATCH / HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("OPTIONS") << QByteArray("OPTIONS / HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("TRACE") << QByteArray("TRACE / HTTP/1.1\r\nHost: x\r\n\r\n");
    // A missing path with a refused method still expects 405, not 404, so the method is refused
    // whatever the path.
    QTest::newRow("on a missing path") << QByteArray("POST /nothing HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("unknown to the library") << QByteArray("BREW / HTTP/1.1\r\nHost: x\r\n\r\n");
}

void TestLiveResults::otherMethodsAre405()
{
    QFETCH(QByteArray, request);
    const RawHttp::Reply reply = RawHttp::exchange(m_port, request);
    QCOMPARE(reply.status, 405);
    // The Allow header names exactly the two methods the server answers.
    QCOMPARE(reply.header("allow"), QByteArray("GET, HEAD"));
    // Nothing a client sends changes what is served.
    QCOMPARE(RawHttp::get(m_port, "/").body, QByteArray::fromStdString(m_snapshot->page.body));
}

// One request for each status the server can give, so the security headers are checked on success,
// not-modified, missing path, refused method and bad request answers alike.
void TestLiveResults::everyAnswerCarriesTheSecurityHeaders_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("200") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("304") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nIf-None-Match: *\r\n\r\n");
    QTest::newRow("404") << QByteArray("GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("405") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\n\r\n");
    // No Host header, so this request is answered 400.
    QTest::newRow("400") << QByteArray("GET / HTTP/1.1\r\n\r\n");
}

void TestLiveResults::everyAnswerCarriesTheSecurityHeaders()
{
    QFETCH(QByteArray, request);
    const RawHttp::Reply reply = RawHttp::exchange(m_port, request);
    // A status of 0 means no answer could be parsed. The raw bytes are printed to show what came
    // back.
    QVERIFY2(reply.status != 0, reply.raw.constData());
    const QByteArray policy = reply.header("content-security-policy");
    QVERIFY2(policy.contains("default-src 'none'"), policy.constData());
    QVERIFY2(policy.contains("script-src 'self'"), policy.constData());
    // The policy must not allow inline scripts, which is why the page loads its one script from
    // the server's own file.
    QVERIFY(!policy.contains("unsafe-inline"));
    QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
}

// The tag column holds %1, replaced with the tag a fresh GET returns. A weak prefix, a list that
// contains the tag, and * all count as a match. A different quoted tag, an unquoted word and an
// empty value are all answered in full.
void TestLiveResults::unchangedTagIs304_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("ifNoneMatch"); // %1 stands for the current tag
    QTest::addColumn<int>("status");
    QTest::newRow("page, same tag") << QByteArray("/") << QByteArray("%1") << 304;
    QTest::newRow("json, same tag") << QByteArray("/standings.json") << QByteArray("%1") << 304;
    QTest::newRow("csv, same tag") << QByteArray("/results.csv") << QByteArray("%1") << 304;
    QTest::newRow("script, same tag") << QByteArray("/live.js") << QByteArray("%1") << 304;
    QTest::newRow("weak form") << QByteArray("/") << QByteArray("W/%1") << 304;
    QTest::newRow("in a list") << QByteArray("/") << QByteArray("\"old\", %1") << 304;
    QTest::newRow("any") << QByteArray("/") << QByteArray("*") << 304;
    QTest::newRow("other tag") << QByteArray("/") << QByteArray("\"old\"") << 200;
    QTest::newRow("unquoted") << QByteArray("/") << QByteArray("garbage") << 200;
    QTest::newRow("empty") << QByteArray("/") << QByteArray("") << 200;
}

// The current tag is fetched first, so the rows never depend on how tags are made.
void TestLiveResults::unchangedTagIs304()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, ifNoneMatch);
    QFETCH(int, status);
    const QByteArray tag = RawHttp::get(m_port, path).header("etag");
    // Tags are sent quoted, which the replacement below relies on. The weak row then sends W/
    // followed by the quoted tag.
    QVERIFY(tag.startsWith('"') && tag.endsWith('"'));
    QByteArray value = ifNoneMatch;
    value.replace("%1", tag);
    const RawHttp::Reply reply = RawHttp::get(m_port, path, "If-None-Match: " + value + "\r\n");
    QCOMPARE(reply.status, status);
    // A 304 carries no body but repeats the tag, so a client can keep its cached copy under the
    // same tag.
    if (status == 304) {
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(reply.header("etag"), tag);
    }
}

void TestLiveResults::newSnapshotChangesTheTag()
{
    const QByteArray before = RawHttp::get(m_port, "/standings.json").header("etag");
    // The same results encoded again keep their tag: polling phones are told 304.
    m_server->publish(LiveSnapshot::make(sampleDocument()));
    QCOMPARE(RawHttp::get(m_port, "/standings.json").header("etag"), before);

    // Only the first vaulter's graded height changes, from 381 to 420. That is enough to change
    // the JSON and so its tag.
    const ResultsDocument changed =
        sampleDocument(QStringLiteral("Ann Able"), QStringLiteral("420"));
    m_server->publish(LiveSnapshot::make(changed));
    // The tag from before the change no longer matches, so the client gets 200 with the new export
    // even though it sent a condition.
    const RawHttp::Reply reply =
        RawHttp::get(m_port, "/standings.json", "If-None-Match: " + before + "\r\n");
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("etag") != before);
    QCOMPARE(reply.body, ResultsExport::encode(changed, Format::Json));
}

// Status 0 in a row means the server closed without any answer. Every other row names the one
// status the refusal must carry.
void TestLiveResults::badRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // A request line the HTTP library cannot read at all: it closes the connection
    // without an answer.
    QTest::newRow("garbage") << QByteArray("HELLO\r\n\r\n") << 0;
    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 400;
    QTest::newRow("old version") << QByteArray("GET / HTTP/0.9\r\n\r\n") << 505;
    QTest::newRow("newer version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("no host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400;
    // The length of 15 is given explicitly because the bytes include zero bytes, and a C string
    // would end at the first of them.
    QTest::newRow("binary") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n",
                                          15)
                            << 0;
    // A 9,000-byte path is already over the request-line limit, so the missing Host header is
    // never reached and the answer is 414, not 400.
    QTest::newRow("long address") << QByteArray("GET /" + QByteArray(9000, 'a') +
                                                " HTTP/1.1\r\n\r\n")
                                  << 414;
    QTest::newRow("huge request line")
        << QByteArray("GET /" + QByteArray(40000, 'a') + " HTTP/1.1\r\n\r\n") << 414;
    QTest::newRow("header line over the limit")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + QByteArray(20000, 'a') + "\r\n\r\n")
        << 431;
    // Two thousand header lines of 28 bytes each come to 56,000 bytes. The refusal is 431 for the
    // header block as a whole, even though no single line is long.
    QTest::newRow("many headers")
        << QByteArray("GET / HTTP/1.1\r\n" +
                      QByteArray("X-Filler: 0123456789abcdef\r\n").repeated(2000) + "\r\n")
        << 431;
    // Any declared body on a request is refused with 413, even five bytes on a GET. The server
    // accepts no bodies.
    QTest::newRow("GET with a body")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello") << 413;
    QTest::newRow("endless body")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n") << 413;
    // A chunked body on a HEAD is also refused as too large, so no body framing is ever read.
    QTest::newRow("chunked body")
        << QByteArray("HEAD / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5\r\nhello\r\n0\r\n\r\n")
        << 413;
    // A second request hidden in the body of the first: read by a server that takes
    // the first length, skipped by one that takes the second.
    QTest::newRow("two lengths")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 41\r\n"
                      "\r\nGET /results.csv HTTP/1.1\r\nHost: x\r\n\r\n")
        << 400;
    // Two Content-Length headers are refused even when they agree and differ only in letter case.
    QTest::newRow("two lengths alike")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\ncontent-length: 0\r\n"
                      "\r\n")
        << 400;
    // One more than the largest unsigned 64-bit value. It must be refused as too large rather than
    // wrap around to a small length.
    QTest::newRow("length past 64 bits")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 18446744073709551616\r\n\r\n")
        << 413;
    QTest::newRow("negative length")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n") << 400;
    // Versions above 1.1 within major version 1 get 505, the same as 0.9 and 2.0.
    QTest::newRow("HTTP/1.2") << QByteArray("GET / HTTP/1.2\r\nHost: x\r\n\r\n") << 505;
    QTest::newRow("HTTP/1.9") << QByteArray("GET / HTTP/1.9\r\nHost: x\r\n\r\n") << 505;
    // A percent-encoded zero byte is refused with 400 in the path and in the query alike.
    QTest::newRow("escaped NUL in the path")
        << QByteArray("GET /standings.json%00.html HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
    QTest::newRow("escaped NUL in the query")
        << QByteArray("GET /?x=%00 HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
}

// Each refusal is one answer, whole, and the connection closed after it: nothing
// more the client sent is read as a request.
void TestLiveResults::badRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    const int sock = RawHttp::connectTo(m_port);
    QVERIFY(sock >= 0);
    RawHttp::sendAll(sock, request);
    // readToEnd gives up after 3,000 ms. Finishing under 2,500 ms means the server closed the
    // connection itself rather than the read timing out.
    QElapsedTimer timer;
    timer.start();
    const QByteArray raw = RawHttp::readToEnd(sock, 3000);
    TestSockets::close(sock);
    QVERIFY2(timer.elapsed() < 2500, "the connection was left open");
    const RawHttp::Reply reply = RawHttp::parse(raw);
    QCOMPARE(reply.status, status);
    if (status != 0) {
        // Counting status lines proves exactly one answer was sent. For the two-lengths row, this
        // shows the request hidden in the body was never answered.
        static const QRegularExpression statusLine(QStringLiteral("HTTP/1\\.[01] \\d{3} "));
        QCOMPARE(QString::fromLatin1(raw).count(statusLine), 1);
        // A HEAD answer is complete with no body, so the completeness check and the expected body
        // size both depend on the method.
        const bool head = request.startsWith("HEAD ");
        QVERIFY(RawHttp::isComplete(raw, head));
        // The body must be exactly the declared length. A HEAD refusal sends none.
        QCOMPARE(reply.body.size(), head ? 0 : reply.header("content-length").toLongLong());
    }
    // The server still answers the next client.
    QCOMPARE(RawHttp::get(m_port, "/").status, 200);
}

// A byte every few hundred milliseconds keeps the library's idle timeout from
// ever running out; the deadline for the whole header closes it all the same.
void TestLiveResults::headersHaveADeadline()
{
    LiveResultsServer::Limits limits;
    // One second for all of a request's headers, however steadily its bytes arrive.
    limits.headerDeadline = std::chrono::milliseconds(1000);
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    server.publish(m_snapshot);

    const int sock = RawHttp::connectTo(started.port);
    QVERIFY(sock >= 0);
    QElapsedTimer timer;
    timer.start();
    // The request never ends its headers, so only the deadline can end the connection.
    const QByteArray request =
        "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    bool closed = false;
    // Sends one byte, then waits up to 200 ms for anything readable. A readable socket that yields
    // no bytes has been closed by the server. A failed send counts as closed too.
    for (qsizetype i = 0; i < request.size() && !closed; ++i) {
        closed = !RawHttp::sendAll(sock, request.mid(i, 1)) ||
                 (TestSockets::waitReadable(sock, 200) && RawHttp::readToEnd(sock, 10).isEmpty());
    }
    TestSockets::close(sock);
    QVERIFY2(closed, "a client sending a byte every 200 ms kept its connection");
    // With a one-second deadline, the close must come well before two and a half seconds of
    // trickling.
    QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
    // A follower that asks in time is answered, again and again.
    const int follower = RawHttp::connectTo(started.port);
    for (int i = 0; i < 3; ++i) {
        // Three waits of 600 ms keep the connection open for 1,800 ms, longer than the deadline,
        // yet each whole request is answered. The deadline does not cut a connection that sends
        // its headers complete in time.
        QTest::qWait(600);
        RawHttp::sendAll(follower, "GET /live.css HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(RawHttp::parse(RawHttp::readToEnd(follower, 5000, true)).status, 200);
    }
    TestSockets::close(follower);
}

// With no room left, connections that were never answered and still wait for
// their headers make room for a phone, oldest first.
void TestLiveResults::silentNewcomersMakeRoom()
{
    LiveResultsServer::Limits limits;
    // Room for six connections in all, so six idle ones fill the server.
    limits.maxConnections = 6;
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    server.publish(m_snapshot);

    QList<int> idle;
    // Each idle connection comes from its own address, so the per-address cap never acts and only
    // the total cap is tested.
    for (int i = 0; i < 6; ++i) {
        idle.append(RawHttp::connectTo(
            started.port, QByteArray("127.0.7." + QByteArray::number(i + 1)).constData()));
        // Headers begun but never ended, so these connections stay in the waiting-for-headers
        // state.
        RawHttp::sendAll(idle.last(), "GET / HTTP/1.1\r\nX-Slow: ");
        // Waits until the server has counted each connection before opening the next, so their
        // ages are in a known order.
        QTRY_COMPARE(server.openConnections(), i + 1);
    }
    // Connections that never sent whole headers take no request's room.
    QCOMPARE(RawHttp::get(started.port, "/").status, 200);
    // Past a second (a phone's headers on their way are not cut short), they give
    // their sockets up to newcomers, oldest first.
    QTest::qWait(1100);
    // Three phones, each holding its connection: each new one closes one idle.
    QList<int> phones;
    // Each phone is answered and keeps its connection open, so each needs a lasting slot.
    for (int i = 0; i < 3; ++i) {
        phones.append(RawHttp::connectTo(started.port));
        RawHttp::sendAll(phones.last(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(RawHttp::parse(RawHttp::readToEnd(phones.last(), 5000, true)).status, 200);
    }
    // A socket that is readable yet yields no bytes has been closed by the server.
    auto closed = [](int sock, int waitMs) {
        return TestSockets::waitReadable(sock, waitMs) && RawHttp::readToEnd(sock, 10).isEmpty();
    };
    // The three oldest idle connections must be closed, and they get up to a second to show it.
    // The three youngest must still be open; for them the short wait simply runs out.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(closed(idle.at(i), i < 3 ? 1000 : 100), i < 3);
    for (int sock : phones)
        TestSockets::close(sock);
    for (int sock : idle)
        TestSockets::close(sock);
}

// Each row pairs two addresses. The third column says whether the server's address key treats them
// as one client.
void TestLiveResults::ipv6CountsPerNetwork_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("same");
    // Both addresses share their first 64 bits, so they count as one network.
    QTest::newRow("one /64") << QByteArray("2001:db8:1:2::1") << QByteArray("2001:db8:1:2:ffff::9")
                             << true;
    // Only the fourth group differs, which falls inside the first 64 bits, so the keys differ.
    QTest::newRow("next /64") << QByteArray("2001:db8:1:2::1") << QByteArray("2001:db8:1:3::1")
                              << false;
    // IPv4-mapped addresses share their first 64 bits, yet each must count on its own rather than
    // be grouped as one network.
    QTest::newRow("IPv4 mapped, each its own")
        << QByteArray("::ffff:192.0.2.1") << QByteArray("::ffff:192.0.2.2") << false;
    // A mapped address and the plain IPv4 address must give the same key, so a client counts the
    // same whichever socket family accepted it.
    QTest::newRow("IPv4 mapped is the IPv4 address")
        << QByteArray("::ffff:192.0.2.1") << QByteArray("192.0.2.1") << true;
}

void TestLiveResults::ipv6CountsPerNetwork()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, same);
    // Builds the socket address the server would see. A colon in the text picks the IPv6 family,
    // otherwise IPv4.
    auto key = [](const QByteArray &text) {
        sockaddr_storage address{};
        if (text.contains(':')) {
            auto &ipv6 = reinterpret_cast<sockaddr_in6 &>(address);
            ipv6.sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, text.constData(), &ipv6.sin6_addr);
        } else {
            auto &ipv4 = reinterpret_cast<sockaddr_in &>(address);
            ipv4.sin_family = AF_INET;
            ::inet_pton(AF_INET, text.constData(), &ipv4.sin_addr);
        }
        return Platform::addressKey(&address);
    };
    // An empty key would make every address compare equal, so a non-empty key is checked first.
    QVERIFY(!key(first).empty());
    QCOMPARE(key(first) == key(second), same);
}

// The hostile name is published and then read back from each output.
void TestLiveResults::hostileNameIsText()
{
    const ResultsDocument document = sampleDocument(HostileName);
    m_server->publish(LiveSnapshot::make(document));

    const QByteArray page = RawHttp::get(m_port, "/").body;
    // Each special character must be escaped in the page: angle brackets, double quotes, the
    // apostrophe as a numeric reference, and the ampersand.
    QVERIFY(!page.contains("<script>alert"));
    // The apostrophe is escaped too, so the name's raw text must not appear at all.
    QVERIFY(!page.contains("O'Brien"));
    QVERIFY(page.contains(
        "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; O&#39;Brien &amp; &quot;Jr&quot;"));
    // The page's only script is the server's own file.
    QCOMPARE(page.count("<script"), 1);
    const QByteArray board = RawHttp::get(m_port, "/board").body;
    QVERIFY(!board.contains("<script>alert"));
    QVERIFY(board.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
    // The board, like the page, must contain exactly one script element.
    QCOMPARE(board.count("<script"), 1);
    // That one script is loaded by address and deferred, which is what the policy's script-src
    // 'self' allows.
    QVERIFY(page.contains("<script src=\"/live.js\" defer></script>"));

    // JSON is not HTML-escaped. Parsing it must give back the exact original name among the
    // standings.
    const RawHttp::Reply json = RawHttp::get(m_port, "/standings.json");
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QStringList names;
    for (const QJsonValue &row : parsed.object().value(QLatin1String("standings")).toArray())
        names.append(row.toObject().value(QLatin1String("name")).toString());
    QVERIFY2(names.contains(HostileName), qPrintable(names.join(QLatin1Char('|'))));
}

// "/results.csv" is the export's bytes, so a name a spreadsheet would run as a
// formula reaches it as text there too.
void TestLiveResults::formulaNamesAreTextInTheCsv()
{
    const ResultsDocument document = sampleDocument(QStringLiteral("@SUM(A1)"));
    m_server->publish(LiveSnapshot::make(document));
    const QByteArray csv = RawHttp::get(m_port, "/results.csv").body;
    QCOMPARE(csv, ResultsExport::encode(document, Format::Csv));
    // In the export, the name is written with a leading apostrophe, so a spreadsheet shows it as
    // text.
    QVERIFY2(csv.contains(",'@SUM(A1),"), csv.constData());
}

// A vaulter whose age code no group matches: not placed, the graded column marked,
// the note with the name, a legend under the table; a plain page has neither.
void TestLiveResults::unreadTextIsMarked()
{
    MeetSheet sheet;
    // An age code that no group matches, and that contains markup, so the note quoting it must
    // escape it.
    appendVaulter(sheet, QStringLiteral("Ann Able"), QStringLiteral("<i>M9"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    GradeFactors factors;
    factors.fillDefaults();
    // An empty time is enough here, because only the page's markup is checked.
    const ResultsDocument document =
        makeResultsDocument(sheet, factors, QStringLiteral("2010-12-05.meet"), QDateTime());
    const QString page = QString::fromUtf8(LivePage::encode(document));
    // Not placed, so no graded height: the mark alone.
    QVERIFY2(page.contains(QLatin1String("<td class=\"place\">-</td>")), qPrintable(page));
    QVERIFY2(page.contains(QLatin1String("<td class=\"graded\">*</td>")), qPrintable(page));
    QVERIFY(page.contains(QLatin1String(
        "Ann Able<span class=\"unread\">* No age group matches &lt;i&gt;M9: not graded</span>")));
    QVERIFY(page.contains(QLatin1String("<p class=\"legend\">")));
    // No raw markup from the sheet reaches the page anywhere.
    QVERIFY(!page.contains(QLatin1String("<i>")));

    // The plain sample has no unmatched codes, so neither the unread span nor the legend is
    // written.
    const QString plain = QString::fromUtf8(LivePage::encode(sampleDocument()));
    QVERIFY(!plain.contains(QLatin1String("class=\"unread\"")));
    QVERIFY(!plain.contains(QLatin1String("<p class=\"legend\">")));
}

// Who is up heads the page; a vaulter out is said to be, a pass and a retirement
// show as the field card shows them.
void TestLiveResults::upNextAndOutOnThePage()
{
    MeetSheet sheet;
    // The extra fifth argument appears on the page as the bar beside the name in the up list, as
    // the expected text shows.
    appendVaulter(sheet, QStringLiteral("Ann Able"), QStringLiteral("M37"), QStringLiteral("381"),
                  QStringLiteral("12-6XO (396) X"), QStringLiteral("13"));
    appendVaulter(sheet, QStringLiteral("Bea Baker"), QStringLiteral("W45"), QStringLiteral("402"),
                  QStringLiteral("11-0O (345) R"));
    appendVaulter(sheet, QStringLiteral("Cy Cole"), QStringLiteral("M60"), QString(),
                  QStringLiteral("10-0XXP (335) X"));
    appendVaulter(sheet, QStringLiteral("Di <b>Dee</b>"), QStringLiteral("W50"), QString(),
                  QStringLiteral("10-0"), QStringLiteral("10"));
    // Changes the jump order before encoding. The expected list then has the fourth vaulter up and
    // the first on deck.
    sheet.jumpOrder().noteMark(0);
    GradeFactors factors;
    factors.fillDefaults();
    const ResultsDocument document =
        makeResultsDocument(sheet, factors, QStringLiteral("2010-12-05.meet"), QDateTime());
    const QString page = QString::fromUtf8(LivePage::encode(document));
    // The list ends after two entries, up and on deck, each with a bar and an attempt number. The
    // markup in the fourth name is escaped there too.
    QVERIFY2(page.contains(QLatin1String(
                 "<li><span class=\"call\">Up</span> <span class=\"who\">Di &lt;b&gt;Dee&lt;/b&gt;"
                 "</span> <span class=\"bar\">10, 1st attempt</span></li>\n"
                 "<li><span class=\"call\">On deck</span> <span class=\"who\">Ann Able</span> "
                 "<span class=\"bar\">13, 2nd attempt</span></li>\n</ol>")),
             qPrintable(page));
    // Both vaulters whose cards end their series are marked out, while the first, still jumping,
    // is not.
    QVERIFY(page.contains(QLatin1String("Bea Baker <span class=\"out\">out</span>")));
    QVERIFY(page.contains(QLatin1String("Cy Cole <span class=\"out\">out</span>")));
    QVERIFY(!page.contains(QLatin1String("Ann Able <span class=\"out\">")));
    // The page rewrites card tokens: a retirement R shows as a lowercase r, a pass P as a dash,
    // and the bracketed figure in the form shown.
    QVERIFY(page.contains(QLatin1String(">11-0O (11-4) r<")));
    QVERIFY(page.contains(QLatin1String(">10-0XX- (11-0) X<")));
    // Under the age code, a division place only for a vaulter who has one: "W50 #NH"
    // would read as a place.
    QVERIFY(page.contains(QLatin1String("<span class=\"divplace\">")));
    // Neither "#NH" nor "#-" may follow a non-breaking space, so a vaulter without a division
    // place gets no place text at all.
    QVERIFY2(!page.contains(QLatin1String("&nbsp;#NH")), qPrintable(page));
    QVERIFY(!page.contains(QLatin1String("&nbsp;#-")));
}

// A request that stops before its headers end is closed once the connection has
// been silent for the idle timeout, without an answer: no status says anything
// true of a request never made whole.
void TestLiveResults::silentClientIsDropped()
{
    LiveResultsServer::Limits limits;
    // A one-second idle timeout, so a silent client is dropped well inside the five-second read
    // below.
    limits.idleTimeout = std::chrono::seconds(1);
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    server.publish(m_snapshot);

    const int sock = RawHttp::connectTo(started.port);
    QVERIFY(sock >= 0);
    // The blank line that ends headers is never sent.
    QVERIFY(RawHttp::sendAll(sock, "GET / HTTP/1.1\r\nHost: x\r\n"));
    QElapsedTimer timer;
    timer.start();
    const QByteArray rest = RawHttp::readToEnd(sock, 5000);
    // The read ends because the server closed, not because the read waited out its five seconds.
    QVERIFY2(timer.elapsed() < 4000, "silent client kept");
    // No status at all is sent to a request that was never completed.
    QVERIFY2(rest.isEmpty(), rest.constData());
    TestSockets::close(sock);
    // The drop frees the server for the next client.
    QCOMPARE(RawHttp::get(started.port, "/").status, 200);
}

// Five requests on one connection alternate between plain requests answered 200 and conditional
// ones answered 304. The tag stays the same throughout, because the snapshot does not change.
void TestLiveResults::keepAliveServesRequestAfterRequest()
{
    const int sock = RawHttp::connectTo(m_port);
    QVERIFY(sock >= 0);
    const QByteArray tag = QByteArray::fromStdString(m_snapshot->page.etag);
    for (int i = 0; i < 5; ++i) {
        // Odd rounds send the snapshot's own page tag. For example, round 1 gets 304 and rounds 0,
        // 2 and 4 get 200.
        const QByteArray condition = i % 2 ? "If-None-Match: " + tag + "\r\n" : QByteArray();
        QVERIFY(RawHttp::sendAll(sock, "GET / HTTP/1.1\r\nHost: x\r\n" + condition + "\r\n"));
        const RawHttp::Reply reply = RawHttp::parse(RawHttp::readToEnd(sock, 5000, true));
        QCOMPARE(reply.status, i % 2 ? 304 : 200);
        QCOMPARE(reply.header("etag"), tag);
    }
    TestSockets::close(sock);
}

// The many-ranges value is "bytes=0-" followed by 2,720 more ",0-", which makes 2,721 ranges in
// one 8,168-byte header.
void TestLiveResults::rangeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("range");
    QByteArray many = "bytes=0-";
    for (int i = 0; i < 2720; ++i)
        many += ",0-";
    QTest::newRow("one range") << QByteArray("GET") << QByteArray("bytes=0-9");
    QTest::newRow("past the end") << QByteArray("GET") << QByteArray("bytes=999999-");
    QTest::newRow("suffix") << QByteArray("GET") << QByteArray("bytes=-5");
    QTest::newRow("many ranges") << QByteArray("GET") << many;
    QTest::newRow("many ranges, HEAD") << QByteArray("HEAD") << many;
    QTest::newRow("not bytes") << QByteArray("GET") << QByteArray("lines=1-2");
}

// Always the whole answer, 200: never a part, never many parts.
void TestLiveResults::rangeIsIgnored()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, range);
    const RawHttp::Reply reply =
        RawHttp::get(m_port, "/results.csv", "Range: " + range + "\r\n", method);
    QCOMPARE(reply.status, 200);
    // A ranged answer would carry Content-Range. Its absence, along with the full length, shows
    // the whole file was sent.
    QVERIFY(reply.header("content-range").isEmpty());
    QCOMPARE(reply.header("content-length"),
             QByteArray::number(qsizetype(m_snapshot->csv.body.size())));
    // A HEAD answer has no body, so only a GET can be compared byte for byte.
    if (method == "GET")
        QCOMPARE(reply.body, QByteArray::fromStdString(m_snapshot->csv.body));
}

namespace {

// The memory the process holds now, in KiB.
qint64 residentKiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    // Returns 0 when the counters cannot be read.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    // The working set is reported in bytes, so it is divided down to KiB.
    return qint64(counters.WorkingSetSize / 1024);
#else
    // The status file has a line such as "VmRSS:    20480 kB". Everything after the six-character
    // label is trimmed and its first field is read, which gives 20480.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    // Also 0 when the line is missing, the same as an unreadable file.
    return 0;
#endif
}

} // namespace

// Forty requests of 2,720 ranges each, twenty at a time: each is answered with the
// one shared copy of the page, whatever it asks.
void TestLiveResults::manyRangeAttackTakesNoMemory()
{
    // 2,720 extra ranges on one header, the same shape as the many-ranges row above.
    QByteArray range = "Range: bytes=0-";
    for (int i = 0; i < 2720; ++i)
        range += ",0-";
    const QByteArray request = "GET / HTTP/1.1\r\nHost: x\r\n" + range + "\r\n\r\n";
    // Resident memory is measured before the rounds, and the difference after them is what the
    // test checks.
    const qint64 before = residentKiB();
    for (int round = 0; round < 2; ++round) {
        QList<int> clients;
        for (int i = 0; i < 20; ++i) {
            // Each client uses its own 127.0.3.x address, so twenty at once stay under the
            // per-address cap.
            const int sock = RawHttp::connectTo(
                m_port, QByteArray("127.0.3." + QByteArray::number(i + 1)).constData());
            QVERIFY(sock >= 0);
            QVERIFY(RawHttp::sendAll(sock, request));
            clients.append(sock);
        }
        // Replies are read only after all twenty requests are sent, so the server holds twenty
        // ranged requests at the same time.
        for (int sock : clients) {
            const RawHttp::Reply reply = RawHttp::parse(RawHttp::readToEnd(sock, 5000, true));
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body.size(), qsizetype(m_snapshot->page.body.size()));
            TestSockets::close(sock);
        }
    }
    const qint64 grown = residentKiB() - before;
    // Forty ranged requests together may grow the process by less than 8 MiB (8 × 1,024 KiB).
    QVERIFY2(grown < 8 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
}

void TestLiveResults::connectionsPerAddressAreCapped()
{
    LiveResultsServer::Limits limits;
    // Four connections per address before a client is told to wait.
    limits.connectionsPerAddress = 4;
    // The idle connections must outlive a slow run of the test.
    limits.idleTimeout = std::chrono::seconds(120);
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    server.publish(m_snapshot);

    // Four idle connections from one address: the fifth from it is told to wait,
    // another address is served.
    QList<int> idle;
    // These connections send nothing. They only occupy their address's share.
    for (int i = 0; i < 4; ++i)
        idle.append(RawHttp::connectTo(started.port, "127.0.1.5"));
    QTRY_COMPARE(server.openConnections(), 4);
    // The fifth from that address is refused with 503, is told to retry after two seconds, and has
    // its connection closed.
    const int fifth = RawHttp::connectTo(started.port, "127.0.1.5");
    QVERIFY(RawHttp::sendAll(fifth, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    const RawHttp::Reply turnedAway = RawHttp::parse(RawHttp::readToEnd(fifth, 5000));
    QCOMPARE(turnedAway.status, 503);
    QCOMPARE(turnedAway.header("retry-after"), QByteArray("2"));
    QCOMPARE(turnedAway.header("connection"), QByteArray("close"));
    TestSockets::close(fifth);

    // Another address is not counted against the first, so it is served normally.
    const int other = RawHttp::connectTo(started.port, "127.0.1.6");
    QVERIFY(RawHttp::sendAll(other, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    QCOMPARE(RawHttp::parse(RawHttp::readToEnd(other, 5000, true)).status, 200);
    TestSockets::close(other);
    // The two closed ones let go, so that only the four idle ones count below.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 4, 30000);

    // Past twice the share, a connection is closed at once without an answer.
    for (int i = 0; i < 4; ++i)
        idle.append(RawHttp::connectTo(started.port, "127.0.1.5"));
    // Eight connections is twice the share of four. From there on, a new connection from this
    // address is closed with no bytes at all, not even a 503.
    QTRY_COMPARE(server.openConnections(), 8);
    const int refused = RawHttp::connectTo(started.port, "127.0.1.5");
    RawHttp::sendAll(refused, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    QCOMPARE(RawHttp::readToEnd(refused, 5000), QByteArray());
    TestSockets::close(refused);

    // Once every idle connection is closed and the count reaches zero, the address gets its share
    // back and is served again.
    for (int sock : idle)
        TestSockets::close(sock);
    QTRY_COMPARE(server.openConnections(), 0);
    const int again = RawHttp::connectTo(started.port, "127.0.1.5");
    QTRY_COMPARE(server.openConnections(), 1);
    QVERIFY(RawHttp::sendAll(again, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    QCOMPARE(RawHttp::parse(RawHttp::readToEnd(again, 5000, true)).status, 200);
    TestSockets::close(again);
}

void TestLiveResults::connectionsInAllAreCapped()
{
    LiveResultsServer::Limits limits;
    // Six connections in all, whatever their addresses.
    limits.maxConnections = 6;
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    server.publish(m_snapshot);

    // Six followers, each answered once and holding its connection.
    QList<int> idle;
    // Each follower comes from its own address, so only the total cap can refuse. Each must get a
    // complete answer before the next connects.
    for (int i = 0; i < 6; ++i) {
        idle.append(RawHttp::connectTo(
            started.port, QByteArray("127.0.2." + QByteArray::number(i + 1)).constData()));
        RawHttp::sendAll(idle.last(), "GET /live.css HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY(RawHttp::isComplete(RawHttp::readToEnd(idle.last(), 5000, true), false));
    }
    QTRY_COMPARE(server.openConnections(), 6);
    // The seventh connection gets 503 with a Retry-After header rather than being dropped in
    // silence.
    const RawHttp::Reply turnedAway = RawHttp::get(started.port, "/");
    QCOMPARE(turnedAway.status, 503);
    QVERIFY(!turnedAway.header("retry-after").isEmpty());
    for (int sock : idle)
        TestSockets::close(sock);
    // The closed connections may be let go only at their idle timeout. Asked until
    // the first 200: each ask is a new connection, which may itself briefly count
    // against the cap, so a try-again macro that asks twice could see a 503 second.
    QDeadlineTimer deadline(30000);
    int status = 0;
    // Asks again every 50 ms until a 200 comes back or thirty seconds have passed.
    while ((status = RawHttp::get(started.port, "/").status) != 200 && !deadline.hasExpired())
        QTest::qWait(50);
    QCOMPARE(status, 200);
}

// Fifty clients that send their headers a byte at a time hold no thread: the page
// is answered beside them as if they were not there.
void TestLiveResults::slowClientsHoldNobodyUp()
{
    QList<int> slow;
    for (int i = 0; i < 50; ++i) {
        // Fifty slow clients on distinct 127.0.4.x addresses, clear of the per-address cap.
        const int sock = RawHttp::connectTo(
            m_port, QByteArray("127.0.4." + QByteArray::number(i + 1)).constData());
        QVERIFY(sock >= 0);
        RawHttp::sendAll(sock, "G");
        slow.append(sock);
    }
    for (int round = 0; round < 3; ++round) {
        for (int sock : slow)
            QVERIFY(RawHttp::sendAll(sock, QByteArray(1, "ET / HTTP/1.1\r\n"[round])));
        // Between rounds, a normal request must be answered in full while the fifty stay
        // half-sent.
        const RawHttp::Reply reply = RawHttp::get(m_port, "/standings.json");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray::fromStdString(m_snapshot->standings.body));
    }
    // At least fifty connections are still counted, so the slow ones were held open and not
    // dropped.
    QTRY_VERIFY(m_server->openConnections() >= 50);
    for (int sock : slow)
        TestSockets::close(sock);
}

// Sharing off during an attack: the listener and every connection closed at once,
// whatever the clients are doing.
void TestLiveResults::stopReturnsAtOnceDuringASlowAttack()
{
    QList<int> clients;
    for (int i = 0; i < 50; ++i) {
        const int sock = RawHttp::connectTo(
            m_port, QByteArray("127.0.5." + QByteArray::number(i + 1)).constData());
        QVERIFY(sock >= 0);
        // Fifty clients stop inside a header line and never finish.
        RawHttp::sendAll(sock, "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ");
        clients.append(sock);
    }
    // And twenty that asked for the CSV many times over and read nothing.
    for (int i = 0; i < 20; ++i) {
        const int sock = RawHttp::connectTo(
            m_port, QByteArray("127.0.6." + QByteArray::number(i + 1)).constData());
        QVERIFY(sock >= 0);
        // Each of these twenty sends two hundred requests in one go and never reads, so answers
        // pile up unread.
        RawHttp::sendAll(sock,
                         QByteArray("GET /results.csv HTTP/1.1\r\nHost: x\r\n\r\n").repeated(200));
        clients.append(sock);
    }
    // All seventy clients are counted before stopping, so stop has to close them all.
    QTRY_VERIFY(m_server->openConnections() >= 70);
    QElapsedTimer timer;
    timer.start();
    m_server->stop();
    const qint64 elapsed = timer.elapsed();
    // Stop must return within 100 ms, whatever state the seventy connections are in.
    QVERIFY2(elapsed < 100, qPrintable(QStringLiteral("stopping took %1 ms").arg(elapsed)));
    // After stop nothing listens on the port, so connecting fails.
    QCOMPARE(RawHttp::connectTo(m_port), -1);
    for (int sock : clients)
        TestSockets::close(sock);
}

void TestLiveResults::stopClosesEveryConnection()
{
    LiveResultsServer::Limits limits;
    // A five-minute idle timeout, so only stop can close these connections within the test.
    limits.idleTimeout = std::chrono::minutes(5);
    LiveResultsServer server(limits);
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);

    QList<int> clients;
    for (int i = 0; i < 4; ++i) {
        const int sock = RawHttp::connectTo(started.port);
        QVERIFY(sock >= 0);
        // Only a request line is sent, so each connection is waiting for headers when stop is
        // called.
        RawHttp::sendAll(sock, "GET / HTTP/1.1\r\n");
        clients.append(sock);
    }
    QTRY_COMPARE(server.openConnections(), 4);

    server.stop();
    QVERIFY(!server.isRunning());
    for (int sock : clients) {
        // Closed: the read ends at once rather than after the five-minute timeout.
        const QByteArray rest = RawHttp::readToEnd(sock, 10000);
        QVERIFY2(!rest.startsWith("HTTP/1.1 200"), rest.constData());
        char c;
        // Readable with zero bytes received means the server closed the connection in order.
        QVERIFY(TestSockets::waitReadable(sock, 0));
        QCOMPARE(TestSockets::receive(sock, &c, 1), 0);
        TestSockets::close(sock);
    }
    QCOMPARE(RawHttp::connectTo(started.port), -1);
}

// The held port is taken and listening. The server is offered it and the nineteen ports above it,
// twenty in all.
void TestLiveResults::takesTheNextFreePort()
{
    const HeldPort held(true);
    LiveResultsServer server;
    const LiveResultsServer::Started started =
        server.start(QString::fromLatin1(Loopback), held.port, held.port + 19);
    if (!started.ok)
        QSKIP("none of the twenty ports above the held one is free here");
    // The held port cannot be had, so the chosen port is strictly above it and within the range.
    QVERIFY(started.port > held.port && started.port <= held.port + 19);
    // port() reports the same port that start returned.
    QCOMPARE(server.port(), started.port);
    server.publish(m_snapshot);
    QCOMPARE(RawHttp::get(started.port, "/").status, 200);
}

// A range of just the held port leaves the server no port to take, so start fails and the server
// is not running.
void TestLiveResults::portThatCannotBeHadIsTold()
{
    const HeldPort held(true);
    LiveResultsServer server;
    const LiveResultsServer::Started started =
        server.start(QString::fromLatin1(Loopback), held.port, held.port);
    QVERIFY(!started.ok);
    QVERIFY(!server.isRunning());
    QCOMPARE(started.error, QStringLiteral("Could not share live results on port %1: it is in use "
                                           "by another program.")
                                .arg(held.port));

    const LiveResultsServer::Started elsewhere = server.start(QStringLiteral("192.0.2.1"), 0);
    QVERIFY(!elsewhere.ok);
    QVERIFY2(
        elsewhere.error.contains(QLatin1String("192.0.2.1 is not an address of this computer")),
        qPrintable(elsewhere.error));
}

// Before anything is published, the page answers 503 with a one-second Retry-After. The first
// publish turns that into 200.
void TestLiveResults::waitsForTheFirstSnapshot()
{
    LiveResultsServer server;
    const LiveResultsServer::Started started = server.start(QString::fromLatin1(Loopback), 0);
    QVERIFY(started.ok);
    const RawHttp::Reply reply = RawHttp::get(started.port, "/");
    QCOMPARE(reply.status, 503);
    QCOMPARE(reply.header("retry-after"), QByteArray("1"));
    server.publish(m_snapshot);
    QCOMPARE(RawHttp::get(started.port, "/").status, 200);
}

void TestLiveResults::servesIPv6()
{
    LiveResultsServer server;
    // Binds the IPv6 loopback, skipping the test on machines without one.
    const LiveResultsServer::Started started = server.start(QStringLiteral("::1"), 0);
    if (!started.ok)
        QSKIP("this computer has no IPv6 loopback");
    QVERIFY(server.servesIPv6());
    server.publish(m_snapshot);
    // The client connects over an IPv6 socket directly, so the answer cannot come through IPv4.
    const int sock = TestSockets::open(AF_INET6);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(quint16(started.port));
    address.sin6_addr = in6addr_loopback;
    QVERIFY(TestSockets::connectTo(sock, reinterpret_cast<sockaddr *>(&address), sizeof address));
    // An IPv6 literal in the Host header is written in brackets.
    QVERIFY(RawHttp::sendAll(sock, "GET /standings.json HTTP/1.1\r\nHost: [::1]\r\n\r\n"));
    const RawHttp::Reply reply = RawHttp::parse(RawHttp::readToEnd(sock, 5000, true));
    TestSockets::close(sock);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray::fromStdString(m_snapshot->standings.body));
}

// The encoder's callback publishes each snapshot it makes to the fixture's server.
void TestLiveResults::encoderPublishesTheLatestDocument()
{
    LiveSnapshotEncoder encoder(
        [this](std::shared_ptr<const LiveSnapshot> snapshot) { m_server->publish(snapshot); });
    ResultsDocument last;
    // Twenty documents are submitted, with graded heights 400 through 419. Only the last one's
    // outputs are checked after the encoder is idle; whether earlier documents were published is
    // not checked.
    for (int cm = 400; cm < 420; ++cm) {
        last = sampleDocument(QStringLiteral("Ann Able"), QString::number(cm));
        encoder.submit(last);
    }
    encoder.waitUntilIdle();
    QCOMPARE(RawHttp::get(m_port, "/results.csv").body, ResultsExport::encode(last, Format::Csv));
    QCOMPARE(RawHttp::get(m_port, "/").body, LivePage::encode(last));
}

// Runs the tests without a GUI application object, since the server and sockets need none.
QTEST_GUILESS_MAIN(TestLiveResults)
#include "tst_liveresults.moc"
