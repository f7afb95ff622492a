// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsServer.h"

#include "liveresults/ThreadPriority.h"
#include "platform/ListeningSocket.h"

#include <microhttpd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>

namespace {

const char ContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const char PlainText[] = "text/plain; charset=utf-8";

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

void addCommonHeaders(MHD_Response *response)
{
    MHD_add_response_header(response, "Content-Security-Policy", ContentSecurityPolicy);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(response, "X-Frame-Options", "DENY");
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

// What the server remembers of one connection: its client's address, and whether
// it came past that address's share or the total.
struct ConnectionState
{
    std::string address;
    bool overCap = false;
};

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
    MHD_Response *busy = nullptr;
    MHD_Response *waiting = nullptr;

    std::mutex countMutex;
    std::map<std::string, int> perAddress;
    int total = 0;

    Private()
    {
        notFound = makeRefusal("Not found: this server has the live results at /, /board, "
                               "/standings.json and /results.csv\n",
                               false);
        notAllowed = makeRefusal(
            "Method not allowed: the live results can only be read (GET or HEAD)\n", true);
        MHD_add_response_header(notAllowed, "Allow", "GET, HEAD");
        hasBody = makeRefusal("A request here carries no body\n", true);
        targetTooLong = makeRefusal("The address asked for is too long\n", true);
        badRequest = makeRefusal("Bad request\n", true);
        busy = makeRefusal("Too many connections: try again in a moment\n", true);
        MHD_add_response_header(busy, "Retry-After", "2");
        waiting = makeRefusal("The live results are on their way: try again in a moment\n", false);
        MHD_add_response_header(waiting, "Retry-After", "1");
    }
    ~Private()
    {
        for (MHD_Response **response :
             {&notFound, &notAllowed, &hasBody, &targetTooLong, &badRequest, &busy, &waiting})
            destroy(*response);
    }

    std::shared_ptr<const Published> current() const
    {
        std::lock_guard lock(publishedMutex);
        return published;
    }

    void connectionStarted(MHD_Connection *connection, void **context);
    void connectionClosed(void **context);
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
            static_cast<Private *>(self)->connectionClosed(context);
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
    {
        std::lock_guard lock(countMutex);
        const int fromAddress = ++perAddress[state->address];
        ++total;
        state->overCap =
            fromAddress > limits.connectionsPerAddress || total > limits.maxConnections;
    }
    *context = state;
}

void LiveResultsServer::Private::connectionClosed(void **context)
{
    auto *state = static_cast<ConnectionState *>(*context);
    if (!state)
        return;
    {
        std::lock_guard lock(countMutex);
        const auto found = perAddress.find(state->address);
        if (found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
        --total;
    }
    delete state;
    *context = nullptr;
}

namespace {

// Where a request stands, kept in the library's context pointer of the request.
char HeadersRead;
char Answered;

} // namespace

// The library calls once the headers are in, then for any body, then once more at
// the end. An answer queued at the first call makes it close the connection after
// it, so that is the moment only for refusals that close anyway (a body the
// server will not read); every other answer goes at the last call, and the
// connection stays open for the client's next request.
MHD_Result LiveResultsServer::Private::handle(MHD_Connection *connection, const char *url,
                                              const char *method, const char *version,
                                              size_t &uploadSize, void *&requestContext)
{
    if (!requestContext) {
        unsigned status = MHD_HTTP_OK;
        MHD_Response *refusal = choose(connection, url, method, version, status);
        if (refusal && (refusal == notAllowed || refusal == hasBody || refusal == busy ||
                        refusal == targetTooLong || refusal == badRequest)) {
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
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        status = MHD_HTTP_METHOD_NOT_ALLOWED;
        return notAllowed;
    }
    // Reading needs no body; one sent anyway is refused, never read.
    const char *length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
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
        MHD_USE_AUTO | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ITC, 0, nullptr, nullptr,
        &Private::handle, d.get(), MHD_OPTION_LISTEN_SOCKET, MHD_socket(listener.handle),
        MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
        unsigned(2 * qMax(1, limits.maxConnections)), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(2 * qMax(1, limits.connectionsPerAddress)), MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(qMax<qint64>(1, limits.idleTimeout.count())), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        size_t(qMax(4096, limits.maxRequestBytes)), MHD_OPTION_NOTIFY_CONNECTION, &Private::notify,
        d.get(), MHD_OPTION_END);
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
