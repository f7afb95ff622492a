// SPDX-License-Identifier: GPL-3.0-or-later
// The socket calls on POSIX systems.
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Polls the one socket, starting again after a signal interrupts it, and each retry waits the full
// ms again. A negative ms becomes 0, so it only checks and never blocks. A hangup or an error
// counts as ready, so the caller's next recv or send sees the end or the error instead of waiting.
// POLLNVAL, a descriptor that is not open, is never ready.
bool waitFor(int socket, short events, int ms)
{
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, ms < 0 ? 0 : ms);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0 &&
               (entry.revents & POLLNVAL) == 0;
    }
}

// Asks getnameinfo for digits only, with no name lookup. On failure ip and port keep what the
// caller passed in.
void addressOf(const sockaddr_storage &address, socklen_t length, std::string &ip, int &port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host,
                    service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        // The numeric service is the port as decimal digits, so "8080" gives 8080.
        port = std::atoi(service);
    }
}

} // namespace

namespace Sockets {

void setCloseOnExec(Handle socket)
{
    // Adds FD_CLOEXEC to the descriptor's existing flags so the others stay. If F_GETFD fails,
    // nothing is changed.
    const int flags = ::fcntl(socket, F_GETFD);
    if (flags >= 0)
        ::fcntl(socket, F_SETFD, flags | FD_CLOEXEC);
}

void setReuseAddress(Handle socket)
{
    // Only SO_REUSEADDR: SO_REUSEPORT would let a second copy share the port.
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void setNoDelay(Handle socket)
{
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// Calls listen again with SOMAXCONN to set the length of the queue of waiting connections.
void widenBacklog(Handle socket)
{
    ::listen(socket, SOMAXCONN);
}

void shutdownSending(Handle socket)
{
    ::shutdown(socket, SHUT_WR);
}

void shutdownBoth(Handle socket)
{
    ::shutdown(socket, SHUT_RDWR);
}

void close(Handle socket)
{
    ::close(socket);
}

bool waitReadable(Handle socket, int ms)
{
    return waitFor(socket, POLLIN, ms);
}

bool waitWritable(Handle socket, int ms)
{
    return waitFor(socket, POLLOUT, ms);
}

// Only EINTR is retried. 0 means the other end closed, and a negative result leaves the error in
// errno.
std::ptrdiff_t receive(Handle socket, char *buffer, std::size_t size)
{
    ssize_t got;
    do {
        got = ::recv(socket, buffer, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

std::ptrdiff_t send(Handle socket, const char *data, std::size_t size, bool wait)
{
    ssize_t sent;
    do {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        // MSG_DONTWAIT makes only this call non-blocking without changing the socket's mode, so a
        // full buffer gives -1 with EAGAIN.
        sent = ::send(socket, data, size, MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void peerAddress(Handle socket, std::string &ip, int &port)
{
    sockaddr_storage address{};
    // The length goes in as the buffer's size and comes back as the size of the address actually
    // filled. That size is what getnameinfo is given.
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}

void localAddress(Handle socket, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}

} // namespace Sockets
