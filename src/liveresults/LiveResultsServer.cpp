// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsServer.h"

#include "liveresults/LiveHttpServer.h"
#include "liveresults/LivePage.h"
#include "liveresults/ThreadPriority.h"
#include "results/ResultsDocument.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

const char ContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const char AllowedMethods[] = "GET, HEAD";

std::string statusText(int status)
{
    switch (status) {
    case 400:
        return "Bad request";
    case 404:
        return "Not found: this server has the live results at /, /board, /standings.json and "
               "/results.csv";
    case 405:
        return "Method not allowed: the live results can only be read (GET or HEAD)";
    case 413:
        return "A request here carries no body";
    case 414:
        return "The address asked for is too long";
    case 431:
        return "The request is too large";
    default:
        return "Error " + std::to_string(status);
    }
}

// A request line the library refused only because its method is none it knows:
// still a method this server does not allow.
bool isUnknownMethod(const httplib::Request &request)
{
    if (request.method.empty() || request.target.empty() || request.target.front() != '/')
        return false;
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
        return false;
    for (char c : request.method) {
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

void respond(const LiveResource &resource, const httplib::Request &request,
             httplib::Response &response)
{
    response.set_header("ETag", resource.etag);
    response.set_header("Cache-Control", "no-cache");
    if (request.has_header("If-None-Match") &&
        resource.matches(request.get_header_value("If-None-Match"))) {
        response.status = 304;
        return;
    }
    response.set_content(resource.body, resource.contentType.c_str());
}

std::shared_ptr<const LiveSnapshot> waitingSnapshot()
{
    ResultsDocument document;
    document.meet = QStringLiteral("Vaultrix");
    return LiveSnapshot::make(document);
}

} // namespace

struct LiveResultsServer::Private
{
    Limits limits;
    std::unique_ptr<LiveHttpServer> http;
    std::thread listener;
    int port = 0;

    mutable std::mutex snapshotMutex;
    std::shared_ptr<const LiveSnapshot> snapshot;

    std::shared_ptr<const LiveSnapshot> current() const
    {
        std::lock_guard lock(snapshotMutex);
        return snapshot;
    }

    void route(LiveHttpServer &server)
    {
        using Member = LiveResource LiveSnapshot::*;
        auto fromSnapshot = [this](Member member) {
            return [this, member](const httplib::Request &request, httplib::Response &response) {
                const std::shared_ptr<const LiveSnapshot> now = current();
                respond((*now).*member, request, response);
            };
        };
        server.Get("/", fromSnapshot(&LiveSnapshot::page));
        server.Get("/board", fromSnapshot(&LiveSnapshot::board));
        server.Get("/standings\\.json", fromSnapshot(&LiveSnapshot::standings));
        server.Get("/results\\.csv", fromSnapshot(&LiveSnapshot::csv));
        server.Get("/live\\.css", [](const httplib::Request &request, httplib::Response &response) {
            respond(LivePage::styleSheet(), request, response);
        });
        server.Get("/live\\.js", [](const httplib::Request &request, httplib::Response &response) {
            respond(LivePage::script(), request, response);
        });

        server.set_default_headers({
            {"Content-Security-Policy", ContentSecurityPolicy},
            {"X-Content-Type-Options", "nosniff"},
            {"Referrer-Policy", "no-referrer"},
            {"X-Frame-Options", "DENY"},
        });
        server.set_pre_routing_handler(
            [](const httplib::Request &request, httplib::Response &response) {
                if (request.method != "GET" && request.method != "HEAD") {
                    response.status = 405;
                    return httplib::Server::HandlerResponse::Handled;
                }
                // Reading needs no body; one sent anyway is refused, never read.
                const std::string length = request.get_header_value("Content-Length");
                if (request.has_header("Transfer-Encoding") || (!length.empty() && length != "0")) {
                    response.status = 413;
                    return httplib::Server::HandlerResponse::Handled;
                }
                return httplib::Server::HandlerResponse::Unhandled;
            });
        server.set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request &request, httplib::Response &response) {
                const RequestStream *stream = LiveHttpServer::currentStream();
                if (stream && stream->tooLarge())
                    response.status = 431;
                else if (response.status == 400 && isUnknownMethod(request))
                    response.status = 405;
                if (response.status == 405)
                    response.set_header("Allow", AllowedMethods);
                response.set_header("Cache-Control", "no-store");
                response.set_content(statusText(response.status) + '\n',
                                     "text/plain; charset=utf-8");
                return httplib::Server::HandlerResponse::Handled;
            }));
    }
};

LiveResultsServer::LiveResultsServer() : LiveResultsServer(Limits()) {}

LiveResultsServer::LiveResultsServer(const Limits &limits) : d(std::make_unique<Private>())
{
    d->limits = limits;
    d->snapshot = waitingSnapshot();
}

LiveResultsServer::~LiveResultsServer()
{
    stop();
}

LiveResultsServer::Started LiveResultsServer::start(const QString &host, int firstPort,
                                                    int lastPort)
{
    stop();
    LiveHttpServer::Limits limits;
    limits.threads = size_t(qMax(1, d->limits.threads));
    limits.maxWaiting = size_t(qMax(0, d->limits.maxWaiting));
    limits.request.maxRequestBytes = size_t(qMax(1024, d->limits.maxRequestBytes));
    limits.request.idleTimeout = d->limits.idleTimeout;
    limits.request.requestDeadline = d->limits.requestDeadline;
    limits.request.writeTimeout = d->limits.idleTimeout;
    auto http = std::make_unique<LiveHttpServer>(limits);
    d->route(*http);

    const std::string address = host.toStdString();
    Started started;
    int lastError = 0;
    if (firstPort == 0) {
        errno = 0;
        const int port = http->bind_to_any_port(address);
        if (port > 0)
            started.port = port;
        else
            lastError = errno;
    } else {
        for (int port = firstPort; port <= lastPort && started.port == 0; ++port) {
            errno = 0;
            if (http->bind_to_port(address, port))
                started.port = port;
            else
                lastError = errno;
        }
    }
    if (started.port == 0) {
        const QString ports = firstPort == 0 ? QStringLiteral("any port")
                              : firstPort == lastPort
                                  ? QStringLiteral("port %1").arg(firstPort)
                                  : QStringLiteral("ports %1 to %2").arg(firstPort).arg(lastPort);
        QString reason;
        if (lastError == EADDRINUSE)
            reason = firstPort == lastPort ? QStringLiteral("it is in use by another program")
                                           : QStringLiteral("all are in use by other programs");
        else if (lastError == EACCES)
            reason = QStringLiteral("this user may not listen there");
        else if (lastError == EADDRNOTAVAIL)
            reason = QStringLiteral("%1 is not an address of this computer").arg(host);
        else if (lastError != 0)
            reason = QString::fromLocal8Bit(std::strerror(lastError));
        else
            reason = QStringLiteral("the network refused");
        started.error =
            QStringLiteral("Could not share live results on %1: %2.").arg(ports, reason);
        return started;
    }

    http->widenBacklog();
    LiveHttpServer *server = http.get();
    d->listener = std::thread([server] {
        ThreadPriority::lowerCurrentThread();
        server->listen_after_bind();
    });
    d->http = std::move(http);
    d->port = started.port;
    started.ok = true;
    return started;
}

void LiveResultsServer::stop()
{
    if (!d->http)
        return;
    d->http->stopAndCloseAll();
    if (d->listener.joinable())
        d->listener.join();
    d->http.reset();
    d->port = 0;
}

bool LiveResultsServer::isRunning() const
{
    return d->http != nullptr;
}

int LiveResultsServer::port() const
{
    return d->port;
}

void LiveResultsServer::publish(std::shared_ptr<const LiveSnapshot> snapshot)
{
    if (!snapshot)
        return;
    {
        std::lock_guard lock(d->snapshotMutex);
        d->snapshot.swap(snapshot);
    }
    // The old one is freed here, outside the lock, or by the last request still
    // answering from it.
    snapshot.reset();
}

std::shared_ptr<const LiveSnapshot> LiveResultsServer::snapshot() const
{
    return d->current();
}

int LiveResultsServer::openConnections() const
{
    return d->http ? d->http->openConnections() : 0;
}
