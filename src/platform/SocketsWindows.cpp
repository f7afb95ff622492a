// SPDX-License-Identifier: GPL-3.0-or-later
// The socket calls on Windows (Winsock 2).
#include "platform/Sockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>

namespace {

// Handle is an unsigned integer wide enough for a SOCKET; it is cast back before every Winsock
// call.
SOCKET native(Sockets::Handle socket)
{
    return SOCKET(socket);
}

// A single WSAPoll with no retry loop. A negative ms becomes 0, so it never blocks indefinitely.
// Hangup and error count as ready, and an invalid socket does not.
bool waitFor(Sockets::Handle socket, short events, int ms)
{
    WSAPOLLFD entry{native(socket), events, 0};
    const int ready = ::WSAPoll(&entry, 1, ms < 0 ? 0 : ms);
    return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0 &&
           (entry.revents & POLLNVAL) == 0;
}

void addressOf(const sockaddr_storage &address, int length, std::string &ip, int &port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host,
                      service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

namespace Sockets {

// Clearing HANDLE_FLAG_INHERIT keeps processes started later from inheriting the socket handle.
void setCloseOnExec(Handle socket)
{
    ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}

void setReuseAddress(Handle socket)
{
    // Windows lets a second program take a port with SO_REUSEADDR; exclusive use
    // makes a second copy of the program go on to the next port.
    const BOOL yes = TRUE;
    ::setsockopt(native(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                 reinterpret_cast<const char *>(&yes), sizeof yes);
}

void setNoDelay(Handle socket)
{
    const BOOL yes = TRUE;
    ::setsockopt(native(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&yes),
                 sizeof yes);
}

// Calls listen again with SOMAXCONN to set how many waiting connections Winsock queues.
void widenBacklog(Handle socket)
{
    ::listen(native(socket), SOMAXCONN);
}

void shutdownSending(Handle socket)
{
    ::shutdown(native(socket), SD_SEND);
}

void shutdownBoth(Handle socket)
{
    ::shutdown(native(socket), SD_BOTH);
}

void close(Handle socket)
{
    ::closesocket(native(socket));
}

bool waitReadable(Handle socket, int ms)
{
    // WSAPoll takes POLLRDNORM and POLLWRNORM as the events for normal data to read and room to
    // write.
    return waitFor(socket, POLLRDNORM, ms);
}

bool waitWritable(Handle socket, int ms)
{
    return waitFor(socket, POLLWRNORM, ms);
}

std::ptrdiff_t receive(Handle socket, char *buffer, std::size_t size)
{
    // Winsock takes the size as an int and returns an int. No retry is made, unlike the POSIX
    // form.
    return ::recv(native(socket), buffer, int(size), 0);
}

std::ptrdiff_t send(Handle socket, const char *data, std::size_t size, bool wait)
{
    // Winsock's send has no per-call flag for not blocking. With wait false, a zero-timeout check
    // for writability comes first, and a socket that cannot take bytes gives -1 without sending.
    // No SIGPIPE exists here, so no flag is passed.
    if (!wait && !waitWritable(socket, 0))
        return -1;
    return ::send(native(socket), data, int(size), 0);
}

void peerAddress(Handle socket, std::string &ip, int &port)
{
    sockaddr_storage address{};
    // The length is an int that goes in as the buffer's size and comes back as the size filled,
    // then goes on to getnameinfo.
    int length = sizeof address;
    if (::getpeername(native(socket), reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}

void localAddress(Handle socket, std::string &ip, int &port)
{
    sockaddr_storage address{};
    int length = sizeof address;
    if (::getsockname(native(socket), reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}

} // namespace Sockets
