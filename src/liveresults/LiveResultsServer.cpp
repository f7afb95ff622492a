// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsServer.h"

#include "liveresults/ThreadPriority.h"
#include "platform/ListeningSocket.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <microhttpd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const char ContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const char PlainText[] = "text/plain; charset=utf-8";
const char BadRequestText[] = "Bad request\n";
const char HasBodyText[] = "A request here carries no body\n";

// What the server answers with, in the order of Resources below.
using Member = LiveResource LiveSnapshot::*;
constexpr std::array<std::pair<const char *, Member>, 6> Resources{{
    {"/", &LiveSnapshot::page},
    {"/board", &LiveSnapshot::board},
    {"/standings.json", &LiveSnapshot::standings},
    {"/results.csv", &LiveSnapshot::csv},
    {"/live.css", &LiveSnapshot::styleSheet},
    {"/live.js", &LiveSnapshot::script},
}};

int resourceIndex(const char *path)
{
    for (size_t i = 0; i < Resources.size(); ++i) {
        if (std::strcmp(path, Resources[i].first) == 0)
            return int(i);
    }
    return -1;
}

constexpr std::array<std::pair<const char *, const char *>, 4> CommonHeaders{{
    {"Content-Security-Policy", ContentSecurityPolicy},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
}};

void addCommonHeaders(MHD_Response *response)
{
    for (const auto &[name, value] : CommonHeaders)
        MHD_add_response_header(response, name, value);
}

// One of our own refusals: a short text, never cached; closes the connection when
// the client may still be sending (a body, or more than we read).
MHD_Response *makeRefusal(const char *text, bool close)
{
    MHD_Response *response = MHD_create_response_from_buffer(
        std::strlen(text), const_cast<char *>(text), MHD_RESPMEM_PERSISTENT);
    addCommonHeaders(response);
    MHD_add_response_header(response, "Content-Type", PlainText);
    MHD_add_response_header(response, "Cache-Control", "no-store");
    if (close)
        MHD_add_response_header(response, "Connection", "close");
    return response;
}

void destroy(MHD_Response *&response)
{
    if (response)
        MHD_destroy_response(response);
    response = nullptr;
}

// A snapshot with its answers made once, shared by every request until the next.
// The library counts the answers' users itself: an answer still being sent when
// this is replaced lives, with the snapshot that holds its bytes, until it is sent.
struct Published
{
    std::shared_ptr<const LiveSnapshot> snapshot;
    std::array<MHD_Response *, Resources.size()> full{};
    std::array<MHD_Response *, Resources.size()> notModified{};

    explicit Published(std::shared_ptr<const LiveSnapshot> from) : snapshot(std::move(from))
    {
        for (size_t i = 0; i < Resources.size(); ++i) {
            const LiveResource &resource = (*snapshot).*Resources[i].second;
            auto *keeper = new std::shared_ptr<const LiveSnapshot>(snapshot);
            full[i] = MHD_create_response_from_buffer_with_free_callback_cls(
                resource.body.size(), const_cast<char *>(resource.body.data()),
                [](void *kept) { delete static_cast<std::shared_ptr<const LiveSnapshot> *>(kept); },
                keeper);
            MHD_add_response_header(full[i], "Content-Type", resource.contentType.c_str());
            notModified[i] = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
            for (MHD_Response *response : {full[i], notModified[i]}) {
                addCommonHeaders(response);
                MHD_add_response_header(response, "ETag", resource.etag.c_str());
                MHD_add_response_header(response, "Cache-Control", "no-cache");
            }
        }
    }
    ~Published()
    {
        for (size_t i = 0; i < Resources.size(); ++i) {
            destroy(full[i]);
            destroy(notModified[i]);
        }
    }
    Published(const Published &) = delete;
    Published &operator=(const Published &) = delete;
};

using Clock = std::chrono::steady_clock;

// How long a new connection has for its headers before another may take its room.
constexpr std::chrono::seconds NewcomerGrace{1};

// What the server remembers of one connection: its client's address, whether it
// came past that address's share or the total, and where its request stands.
struct ConnectionState
{
    std::string address;
    qintptr socket = -1;
    bool overCap = false;
    bool answered = false;  // a request was answered whole: a follower, never evicted
    bool served = false;    // its headers came in while there was room: it counts
    bool headersIn = false; // the headers of the request under way are in
    bool cut = false;       // shut down by the server, closing
    // Since the connection opened or its last answer went: the next request's
    // headers are due within the header deadline of this.
    Clock::time_point waitingSince;
    std::list<ConnectionState *>::iterator listed;   // in all connections
    std::list<ConnectionState *>::iterator newcomer; // in the newcomers, oldest first
    bool isNewcomer = false;
};

// The connections of this library thread whose request line is in and whose
// headers have not reached the handler: one of them is the one the library is
// reading when it refuses headers of its own accord. Each connection lives on one
// thread of the pool, which makes every callback of it there.
thread_local std::vector<MHD_Connection *> requestLinesHere;

void leaveRequestLines(MHD_Connection *connection)
{
    std::erase(requestLinesHere, connection);
}

QString startError(const QString &host, int firstPort, int lastPort,
                   const Platform::ListeningSocket &refused)
{
    const QString ports = firstPort == 0 ? QStringLiteral("any port")
                          : firstPort == lastPort
                              ? QStringLiteral("port %1").arg(firstPort)
                              : QStringLiteral("ports %1 to %2").arg(firstPort).arg(lastPort);
    QString reason;
    switch (refused.refusal) {
    case Platform::ListenRefusal::InUse:
        reason = firstPort == lastPort ? QStringLiteral("it is in use by another program")
                                       : QStringLiteral("all are in use by other programs");
        break;
    case Platform::ListenRefusal::NotAllowed:
        reason = QStringLiteral("this user may not listen there");
        break;
    case Platform::ListenRefusal::NotAnAddress:
        reason = QStringLiteral("%1 is not an address of this computer").arg(host);
        break;
    default:
        reason = refused.reason.isEmpty() ? QStringLiteral("the network refused") : refused.reason;
        break;
    }
    return QStringLiteral("Could not share live results on %1: %2.").arg(ports, reason);
}

} // namespace

struct LiveResultsServer::Private
{
    Limits limits;
    MHD_Daemon *daemon = nullptr;
    int port = 0;
    bool ipv6 = false;

    mutable std::mutex publishedMutex;
    std::shared_ptr<const Published> published;

    MHD_Response *notFound = nullptr;
    MHD_Response *notAllowed = nullptr;
    MHD_Response *hasBody = nullptr;
    MHD_Response *targetTooLong = nullptr;
    MHD_Response *badRequest = nullptr;
    MHD_Response *badVersion = nullptr;
    MHD_Response *busy = nullptr;
    MHD_Response *waiting = nullptr;

    std::mutex countMutex;
    std::map<std::string, int> perAddress;
    int total = 0;
    int closing = 0; // cut and not yet closed: no longer taking room
    int served = 0;  // connections whose headers came in within the total
    std::list<ConnectionState *> connections;
    // Connections never answered and waiting for their headers, oldest first: the
    // ones given up when a new connection finds no room.
    std::list<ConnectionState *> newcomers;

    std::thread sweeper;
    std::mutex sweepMutex;
    std::condition_variable sweepWake;
    bool sweeping = false;

    Private()
    {
        notFound = makeRefusal("Not found: this server has the live results at /, /board, "
                               "/standings.json and /results.csv\n",
                               false);
        notAllowed = makeRefusal(
            "Method not allowed: the live results can only be read (GET or HEAD)\n", true);
        MHD_add_response_header(notAllowed, "Allow", "GET, HEAD");
        hasBody = makeRefusal(HasBodyText, true);
        targetTooLong = makeRefusal("The address asked for is too long\n", true);
        badRequest = makeRefusal(BadRequestText, true);
        badVersion = makeRefusal("Only HTTP/1.0 and HTTP/1.1 are served here\n", true);
        busy = makeRefusal("Too many connections: try again in a moment\n", true);
        MHD_add_response_header(busy, "Retry-After", "2");
        waiting = makeRefusal("The live results are on their way: try again in a moment\n", false);
        MHD_add_response_header(waiting, "Retry-After", "1");
    }
    ~Private()
    {
        for (MHD_Response **response : {&notFound, &notAllowed, &hasBody, &targetTooLong,
                                        &badRequest, &badVersion, &busy, &waiting})
            destroy(*response);
    }

    std::shared_ptr<const Published> current() const
    {
        std::lock_guard lock(publishedMutex);
        return published;
    }

    void connectionStarted(MHD_Connection *connection, void **context);
    void connectionClosed(MHD_Connection *connection, void **context);
    void headersArrived(MHD_Connection *connection);
    void requestEnded(MHD_Connection *connection, bool whole);
    void cut(ConnectionState *state);
    void leaveNewcomers(ConnectionState *state);
    void sweep();
    void refuseLength(MHD_Connection *connection, unsigned status);
    static void logged(void *self, const char *format, va_list arguments);
    void startSweeping();
    void stopSweeping();

    static void completed(void *self, MHD_Connection *connection, void **,
                          MHD_RequestTerminationCode code)
    {
        static_cast<Private *>(self)->requestEnded(connection,
                                                   code == MHD_REQUEST_TERMINATED_COMPLETED_OK);
    }
    static void *requestLine(void *, const char *uri, MHD_Connection *);
    // Past twice an address's share, refused before the library makes a
    // connection of it: a /64 holds more addresses than its own count per address
    // could stop, and each connection made only to be closed costs the phones.
    static MHD_Result accepting(void *self, const sockaddr *address, socklen_t)
    {
        auto *d = static_cast<Private *>(self);
        const std::string key = Platform::addressKey(address);
        std::lock_guard lock(d->countMutex);
        const auto found = d->perAddress.find(key);
        return found != d->perAddress.end() && found->second >= 2 * d->limits.connectionsPerAddress
                   ? MHD_NO
                   : MHD_YES;
    }
    MHD_Result answer(MHD_Connection *connection, const char *url, const char *method,
                      const char *version);
    MHD_Response *choose(MHD_Connection *connection, const char *url, const char *method,
                         const char *version, unsigned &status);

    static void notify(void *self, MHD_Connection *connection, void **context,
                       MHD_ConnectionNotificationCode code)
    {
        if (code == MHD_CONNECTION_NOTIFY_STARTED)
            static_cast<Private *>(self)->connectionStarted(connection, context);
        else
            static_cast<Private *>(self)->connectionClosed(connection, context);
    }

    static MHD_Result handle(void *self, MHD_Connection *connection, const char *url,
                             const char *method, const char *version, const char *,
                             size_t *uploadSize, void **requestContext)
    {
        return static_cast<Private *>(self)->handle(connection, url, method, version, *uploadSize,
                                                    *requestContext);
    }
    MHD_Result handle(MHD_Connection *connection, const char *url, const char *method,
                      const char *version, size_t &uploadSize, void *&requestContext);
};

void LiveResultsServer::Private::connectionStarted(MHD_Connection *connection, void **context)
{
    // The library's threads give way to the window; the first connection of each
    // thread lowers it.
    thread_local bool lowered = false;
    if (!lowered) {
        ThreadPriority::lowerCurrentThread();
        lowered = true;
    }
    auto *state = new ConnectionState;
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    state->address = Platform::addressKey(info ? info->client_addr : nullptr);
    const MHD_ConnectionInfo *socket =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    state->socket = socket ? qintptr(socket->connect_fd) : -1;
    state->waitingSince = Clock::now();
    {
        std::lock_guard lock(countMutex);
        const int fromAddress = ++perAddress[state->address];
        ++total;
        state->listed = connections.insert(connections.end(), state);
        // No room: the oldest connection still waiting for its first headers makes
        // room, so that a phone arriving meets a wait of its own, not an attacker's.
        // Only one that has had its time: a phone's headers, on their way, are not
        // cut short by a stream of newcomers after it.
        while (total - closing > limits.maxConnections &&
               fromAddress <= limits.connectionsPerAddress && !newcomers.empty() &&
               newcomers.front()->waitingSince < state->waitingSince - NewcomerGrace)
            cut(newcomers.front());
        state->newcomer = newcomers.insert(newcomers.end(), state);
        state->isNewcomer = true;
        // The total counts requests, not sockets: whether there is room is settled
        // when the headers are in (headersArrived), so that connections that never
        // send whole headers take no phone's room.
        state->overCap = fromAddress > limits.connectionsPerAddress;
        // Past twice an address's share (a /64 holds more addresses than the library's
        // own count per address could stop), closed at once, as past twice the total.
        if (fromAddress > 2 * limits.connectionsPerAddress)
            cut(state);
    }
    *context = state;
}

void LiveResultsServer::Private::connectionClosed(MHD_Connection *connection, void **context)
{
    leaveRequestLines(connection);
    auto *state = static_cast<ConnectionState *>(*context);
    if (!state)
        return;
    {
        std::lock_guard lock(countMutex);
        const auto found = perAddress.find(state->address);
        if (found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
        --total;
        if (state->cut)
            --closing;
        if (state->served)
            --served;
        leaveNewcomers(state);
        connections.erase(state->listed);
    }
    delete state;
    *context = nullptr;
}

// Called with countMutex held, so that the socket is still the connection's: the
// library closes it only after telling connectionClosed, which waits for the lock.
void LiveResultsServer::Private::cut(ConnectionState *state)
{
    if (state->cut)
        return;
    state->cut = true;
    ++closing;
    leaveNewcomers(state);
    if (state->socket != -1)
        Platform::shutDownConnection(state->socket);
}

void LiveResultsServer::Private::leaveNewcomers(ConnectionState *state)
{
    if (!state->isNewcomer)
        return;
    newcomers.erase(state->newcomer);
    state->isNewcomer = false;
}

namespace {

ConnectionState *stateOf(MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionState *>(info->socket_context) : nullptr;
}

} // namespace

void LiveResultsServer::Private::headersArrived(MHD_Connection *connection)
{
    ConnectionState *state = stateOf(connection);
    if (!state)
        return;
    std::lock_guard lock(countMutex);
    state->headersIn = true;
    leaveNewcomers(state);
    if (!state->served && !state->overCap) {
        state->served = served < limits.maxConnections;
        state->overCap = !state->served;
        served += state->served;
    }
}

void LiveResultsServer::Private::requestEnded(MHD_Connection *connection, bool whole)
{
    leaveRequestLines(connection);
    ConnectionState *state = stateOf(connection);
    if (!state)
        return;
    std::lock_guard lock(countMutex);
    state->headersIn = false;
    state->answered = state->answered || whole;
    state->waitingSince = Clock::now();
}

// The library's timeout starts again with every byte; a request's headers must
// also be in within the header deadline of the moment its connection began
// waiting for them, or a client sending a byte now and then holds a connection
// for good.
void LiveResultsServer::Private::sweep()
{
    const Clock::time_point due = Clock::now() - limits.headerDeadline;
    std::lock_guard lock(countMutex);
    for (ConnectionState *state : connections) {
        if (!state->headersIn && !state->cut && state->waitingSince < due)
            cut(state);
    }
}

void LiveResultsServer::Private::startSweeping()
{
    sweeping = true;
    sweeper = std::thread([this] {
        ThreadPriority::lowerCurrentThread();
        std::unique_lock lock(sweepMutex);
        while (sweeping) {
            sweepWake.wait_for(lock, std::chrono::milliseconds(250));
            if (sweeping)
                sweep();
        }
    });
}

void LiveResultsServer::Private::stopSweeping()
{
    if (!sweeper.joinable())
        return;
    {
        std::lock_guard lock(sweepMutex);
        sweeping = false;
    }
    sweepWake.notify_all();
    sweeper.join();
}

namespace {

// Where a request stands, kept in the library's context pointer of the request.
char Fresh;
char BadTarget; // the address asked for holds an escaped NUL
char HeadersRead;
char Answered;

} // namespace

// Sees the address asked for before the library unescapes it: "%00" would end it
// early ("/standings.json%00.html" read as "/standings.json").
void *LiveResultsServer::Private::requestLine(void *, const char *uri, MHD_Connection *connection)
{
    if (std::find(requestLinesHere.begin(), requestLinesHere.end(), connection) ==
        requestLinesHere.end())
        requestLinesHere.push_back(connection);
    return uri && std::strstr(uri, "%00") ? &BadTarget : &Fresh;
}

// The library calls once the headers are in, then for any body, then once more at
// the end. An answer queued at the first call makes it close the connection after
// it, so that is the moment only for refusals that close anyway (a body the
// server will not read); every other answer goes at the last call, and the
// connection stays open for the client's next request.
MHD_Result LiveResultsServer::Private::handle(MHD_Connection *connection, const char *url,
                                              const char *method, const char *version,
                                              size_t &uploadSize, void *&requestContext)
{
    if (!requestContext || requestContext == &Fresh || requestContext == &BadTarget) {
        leaveRequestLines(connection);
        headersArrived(connection);
        unsigned status = MHD_HTTP_OK;
        MHD_Response *refusal = choose(connection, url, method, version, status);
        if (!refusal && requestContext == &BadTarget) {
            status = MHD_HTTP_BAD_REQUEST;
            refusal = badRequest;
        }
        if (refusal &&
            (refusal == notAllowed || refusal == hasBody || refusal == busy ||
             refusal == targetTooLong || refusal == badRequest || refusal == badVersion)) {
            requestContext = &Answered;
            return MHD_queue_response(connection, status, refusal);
        }
        requestContext = &HeadersRead;
        return MHD_YES;
    }
    if (requestContext == &Answered || uploadSize != 0) {
        uploadSize = 0;
        return MHD_YES;
    }
    requestContext = &Answered;
    return answer(connection, url, method, version);
}

// The library refuses a Content-Length it cannot read (-1, past 64 bits) before the
// handler sees the request, and libmicrohttpd 0.9.75 then writes the headers of
// its refusal twice. Its log line says so first, on the thread reading that
// request: the answer is written here, whole and once, and the connection cut, so
// that the library's own copy never leaves.
void LiveResultsServer::Private::logged(void *self, const char *format, va_list arguments)
{
    static const char Refusing[] = "Error processing request (HTTP response code is ";
    if (!format || std::strncmp(format, Refusing, sizeof Refusing - 1) != 0)
        return;
    std::array<char, 256> line{};
    std::vsnprintf(line.data(), line.size(), format, arguments);
    const unsigned status = unsigned(std::atoi(line.data() + sizeof Refusing - 1));
    if (status != MHD_HTTP_BAD_REQUEST && status != MHD_HTTP_CONTENT_TOO_LARGE)
        return;
    // Of this thread's connections still reading headers, the refused one alone
    // has its headers in whole.
    for (MHD_Connection *connection : requestLinesHere) {
        if (MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE)) {
            static_cast<Private *>(self)->refuseLength(connection, status);
            return;
        }
    }
}

void LiveResultsServer::Private::refuseLength(MHD_Connection *connection, unsigned status)
{
    ConnectionState *state = stateOf(connection);
    if (!state)
        return;
    const char *text = status == MHD_HTTP_CONTENT_TOO_LARGE ? HasBodyText : BadRequestText;
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' +
                       MHD_get_reason_phrase_for(status) + "\r\nConnection: close\r\n";
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    bytes += "Date: " + date.toLatin1() + "\r\n";
    for (const auto &[name, value] : CommonHeaders)
        bytes += QByteArray(name) + ": " + value + "\r\n";
    bytes += QByteArray("Content-Type: ") + PlainText + "\r\nCache-Control: no-store\r\n";
    bytes += "Content-Length: " + QByteArray::number(qsizetype(std::strlen(text))) + "\r\n\r\n";
    bytes += text;
    std::lock_guard lock(countMutex);
    if (!state->cut)
        Platform::sendAtOnce(state->socket, bytes.constData(), size_t(bytes.size()));
    cut(state);
}

MHD_Result LiveResultsServer::Private::answer(MHD_Connection *connection, const char *url,
                                              const char *method, const char *version)
{
    unsigned status = MHD_HTTP_OK;
    std::shared_ptr<const Published> hold; // keeps the chosen answer's snapshot listed
    MHD_Response *response = choose(connection, url, method, version, status);
    if (!response) {
        hold = current();
        if (!hold) {
            status = MHD_HTTP_SERVICE_UNAVAILABLE;
            response = waiting;
        } else {
            const int index = resourceIndex(url);
            const LiveResource &resource = (*hold->snapshot).*Resources[size_t(index)].second;
            const char *ifNoneMatch =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "If-None-Match");
            const bool same = ifNoneMatch && resource.matches(ifNoneMatch);
            status = same ? MHD_HTTP_NOT_MODIFIED : MHD_HTTP_OK;
            response = same ? hold->notModified[size_t(index)] : hold->full[size_t(index)];
        }
    }
    return MHD_queue_response(connection, status, response);
}

namespace {

int headerCount(MHD_Connection *connection, const char *name)
{
    struct Count
    {
        const char *name;
        int count;
    } counting{name, 0};
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void *cls, MHD_ValueKind, const char *key, const char *) -> MHD_Result {
            auto *count = static_cast<Count *>(cls);
            if (key && qstricmp(key, count->name) == 0)
                ++count->count;
            return MHD_YES;
        },
        &counting);
    return counting.count;
}

} // namespace

// A refusal for the request, or null when one of the resources answers it.
MHD_Response *LiveResultsServer::Private::choose(MHD_Connection *connection, const char *url,
                                                 const char *method, const char *version,
                                                 unsigned &status)
{
    const MHD_ConnectionInfo *info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    const auto *state = info ? static_cast<const ConnectionState *>(info->socket_context) : nullptr;
    if (state && state->overCap) {
        status = MHD_HTTP_SERVICE_UNAVAILABLE;
        return busy;
    }
    // The library takes HTTP/1.2 to 1.9 for 1.1; only 1.0 and 1.1 are served.
    if (!version ||
        (std::strcmp(version, "HTTP/1.1") != 0 && std::strcmp(version, "HTTP/1.0") != 0)) {
        status = MHD_HTTP_HTTP_VERSION_NOT_SUPPORTED;
        return badVersion;
    }
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        status = MHD_HTTP_METHOD_NOT_ALLOWED;
        return notAllowed;
    }
    // Reading needs no body; one sent anyway is refused, never read.
    const char *length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
    // Two lengths leave where the next request starts to whoever reads them.
    if (headerCount(connection, "Content-Length") > 1) {
        status = MHD_HTTP_BAD_REQUEST;
        return badRequest;
    }
    if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Transfer-Encoding") ||
        (length && std::strcmp(length, "0") != 0)) {
        status = MHD_HTTP_CONTENT_TOO_LARGE;
        return hasBody;
    }
    if (std::strlen(url) > size_t(MaxTargetBytes)) {
        status = MHD_HTTP_URI_TOO_LONG;
        return targetTooLong;
    }
    // HTTP/1.1 requires the host; the library lets a request without it through.
    if (version && std::strcmp(version, "HTTP/1.1") == 0 &&
        !MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Host")) {
        status = MHD_HTTP_BAD_REQUEST;
        return badRequest;
    }
    if (resourceIndex(url) < 0) {
        status = MHD_HTTP_NOT_FOUND;
        return notFound;
    }
    return nullptr;
}

LiveResultsServer::LiveResultsServer() : LiveResultsServer(Limits()) {}

LiveResultsServer::LiveResultsServer(const Limits &limits) : d(std::make_unique<Private>())
{
    d->limits = limits;
}

LiveResultsServer::~LiveResultsServer()
{
    stop();
}

LiveResultsServer::Started LiveResultsServer::start(const QString &host, int firstPort,
                                                    int lastPort)
{
    stop();
    Started started;
    Platform::ListeningSocket listener;
    for (int port = firstPort; port <= qMax(firstPort, lastPort) && !listener.isOpen(); ++port)
        listener = Platform::listenOn(host, port);
    if (!listener.isOpen()) {
        started.error = startError(host, firstPort, lastPort, listener);
        return started;
    }

    Limits &limits = d->limits;
    const unsigned threads = unsigned(qMax(1, limits.threads));
    // Past twice the shares a connection is refused at once, without an answer:
    // it would only wait to be told 503. Never past what leaves the program the
    // files it needs.
    const int canHold = Platform::connectionsTheProgramCanHold();
    limits.maxConnections = qBound(1, limits.maxConnections, qMax(1, canHold / 2));
    d->daemon = MHD_start_daemon(
        MHD_USE_AUTO | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG, 0,
        &Private::accepting, d.get(), &Private::handle, d.get(), MHD_OPTION_LISTEN_SOCKET,
        MHD_socket(listener.handle), MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_CONNECTION_LIMIT, unsigned(2 * qMax(1, limits.maxConnections)),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, unsigned(2 * qMax(1, limits.connectionsPerAddress)),
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(qMax<qint64>(1, limits.idleTimeout.count())),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(qMax(4096, limits.maxRequestBytes)),
        MHD_OPTION_NOTIFY_CONNECTION, &Private::notify, d.get(), MHD_OPTION_NOTIFY_COMPLETED,
        &Private::completed, d.get(), MHD_OPTION_URI_LOG_CALLBACK, &Private::requestLine, d.get(),
        MHD_OPTION_EXTERNAL_LOGGER, &Private::logged, d.get(), MHD_OPTION_END);
    if (!d->daemon) {
        Platform::closeSocket(listener.handle);
        listener.handle = -1;
        listener.refusal = Platform::ListenRefusal::Other;
        listener.reason = QStringLiteral("the HTTP library could not start");
        started.error = startError(host, firstPort, lastPort, listener);
        return started;
    }
    d->port = listener.port;
    d->ipv6 = listener.ipv6;
    d->startSweeping();
    started.ok = true;
    started.port = listener.port;
    return started;
}

void LiveResultsServer::stop()
{
    if (!d->daemon)
        return;
    // The listener and every open connection closed by the library's own threads,
    // which never block on a client. Not quiesced first: with a pool of epoll
    // threads, a quiesce racing a worker that has just taken the listener out of its
    // set aborts the whole program ("Failed to remove listen FD from epoll set").
    d->stopSweeping();
    MHD_stop_daemon(d->daemon);
    d->daemon = nullptr;
    d->port = 0;
    d->ipv6 = false;
}

bool LiveResultsServer::isRunning() const
{
    return d->daemon != nullptr;
}

int LiveResultsServer::port() const
{
    return d->port;
}

bool LiveResultsServer::servesIPv6() const
{
    return d->ipv6;
}

void LiveResultsServer::publish(std::shared_ptr<const LiveSnapshot> snapshot)
{
    if (!snapshot)
        return;
    auto next = std::make_shared<const Published>(std::move(snapshot));
    {
        std::lock_guard lock(d->publishedMutex);
        d->published.swap(next);
    }
    // The old one is freed here, outside the lock, or by the last request still
    // holding it.
    next.reset();
}

std::shared_ptr<const LiveSnapshot> LiveResultsServer::snapshot() const
{
    const std::shared_ptr<const Published> now = d->current();
    return now ? now->snapshot : nullptr;
}

int LiveResultsServer::openConnections() const
{
    if (!d->daemon)
        return 0;
    const MHD_DaemonInfo *info =
        MHD_get_daemon_info(d->daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
    return info ? int(info->num_connections) : 0;
}
