// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveHttpServer.h"

#include "liveresults/BoundedThreadPool.h"

#include "platform/Sockets.h"

#include <chrono>

namespace {

thread_local bool t_turningAway = false;
thread_local const RequestStream *t_stream = nullptr;

const char TooManyConnections[] = "HTTP/1.1 503 Service Unavailable\r\n"
                                  "Content-Type: text/plain; charset=utf-8\r\n"
                                  "Content-Length: 43\r\n"
                                  "Retry-After: 2\r\n"
                                  "X-Content-Type-Options: nosniff\r\n"
                                  "Connection: close\r\n\r\n"
                                  "Too many connections: try again in a moment";

const char RequestTooLarge[] = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n"
                               "Content-Length: 24\r\n"
                               "X-Content-Type-Options: nosniff\r\n"
                               "Connection: close\r\n\r\n"
                               "The request is too large";

// Reads what the client still sends after the response, for a short while, so that
// closing does not reset the connection before the client has read the answer.
void drainBeforeClose(socket_t sock)
{
    Sockets::shutdownSending(sock);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    char buffer[4096];
    size_t drained = 0;
    while (drained < 64 * 1024) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (!Sockets::waitReadable(sock, int(left.count())))
            break;
        const auto got = Sockets::receive(sock, buffer, sizeof buffer);
        if (got <= 0)
            break;
        drained += size_t(got);
    }
}

} // namespace

LiveHttpServer::LiveHttpServer(const Limits &limits) : m_limits(limits)
{
    new_task_queue = [this] {
        return new BoundedThreadPool(m_limits.threads, m_limits.maxWaiting,
                                     [](BoundedThreadPool::Task task) {
                                         t_turningAway = true;
                                         task();
                                         t_turningAway = false;
                                     });
    };
    // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, with which a
    // second copy of the program would share the port instead of taking the next.
    set_socket_options([](socket_t sock) {
        Sockets::setReuseAddress(sock);
        Sockets::setCloseOnExec(sock);
    });
    set_payload_max_length(0);
}

void LiveHttpServer::widenBacklog()
{
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET)
        Sockets::widenBacklog(sock);
}

void LiveHttpServer::stopAndCloseAll()
{
    m_stopping = true;
    // As the library's stop() does, but also before its listening loop has begun,
    // when that stop() would do nothing and the loop would never end.
    const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
    if (listening != INVALID_SOCKET) {
        Sockets::shutdownBoth(listening);
        Sockets::close(listening);
    }
    std::lock_guard lock(m_mutex);
    for (socket_t sock : m_open)
        Sockets::shutdownBoth(sock);
}

int LiveHttpServer::openConnections() const
{
    std::lock_guard lock(m_mutex);
    return int(m_open.size());
}

const RequestStream *LiveHttpServer::currentStream()
{
    return t_stream;
}

bool LiveHttpServer::process_and_close_socket(socket_t sock)
{
    Sockets::setCloseOnExec(sock);
    if (t_turningAway || m_stopping) {
        if (!m_stopping)
            turnAway(sock);
        Sockets::shutdownBoth(sock);
        Sockets::close(sock);
        return true;
    }
    {
        std::lock_guard lock(m_mutex);
        m_open.insert(sock);
    }
    // A stop between the check above and the insertion would miss this one.
    if (m_stopping)
        Sockets::shutdownBoth(sock);
    serve(sock);
    {
        std::lock_guard lock(m_mutex);
        m_open.erase(sock);
    }
    // Only now: stopAndCloseAll() touches sockets in the set alone, so it can never
    // shut down a number the system has already given to another connection.
    Sockets::close(sock);
    return true;
}

void LiveHttpServer::serve(socket_t sock)
{
    Sockets::setNoDelay(sock);
    RequestStream stream(sock, m_limits.request);
    t_stream = &stream;
    bool closed = false;
    process_request(stream, true, closed,
                    [](httplib::Request &request) { request.headers.erase("Accept-Encoding"); });
    t_stream = nullptr;
    // A request line longer than the limit ends the library's reading before it can
    // answer; it gets its answer here.
    if (stream.tooLarge() && stream.bytesSent() == 0)
        Sockets::send(sock, RequestTooLarge, sizeof RequestTooLarge - 1, false);
    drainBeforeClose(sock);
}

void LiveHttpServer::turnAway(socket_t sock)
{
    // Never waits: this runs on the thread that accepts connections.
    Sockets::send(sock, TooManyConnections, sizeof TooManyConnections - 1, false);
}
