// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few socket calls the tests make themselves, alike on POSIX and Windows, so
// that the server's tests run on both. A socket is an int as on POSIX: Windows'
// handles are small numbers too, and INVALID_SOCKET becomes -1.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstddef>

namespace TestSockets {

#ifdef _WIN32
using Length = int;
#else
using Length = socklen_t;
#endif

// A new TCP socket of family (AF_INET or AF_INET6), or -1.
inline int open(int family)
{
#ifdef _WIN32
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        return -1;
    const SOCKET sock = ::socket(family, SOCK_STREAM, IPPROTO_TCP);
    return sock == INVALID_SOCKET ? -1 : int(sock);
#else
    return ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
}

inline void close(int sock)
{
#ifdef _WIN32
    ::closesocket(SOCKET(sock));
#else
    ::close(sock);
#endif
}

inline bool connectTo(int sock, const sockaddr *address, Length length)
{
    return ::connect(sock, address, length) == 0;
}

// Bytes sent, or -1; never a signal when the other end has closed.
inline long long sendSome(int sock, const char *bytes, std::size_t size)
{
#ifdef _WIN32
    return ::send(SOCKET(sock), bytes, int(size), 0);
#else
    return ::send(sock, bytes, size, MSG_NOSIGNAL);
#endif
}

// Bytes received, 0 when the other end has closed, -1 on an error.
inline long long receive(int sock, char *buffer, std::size_t size)
{
#ifdef _WIN32
    return ::recv(SOCKET(sock), buffer, int(size), 0);
#else
    return ::recv(sock, buffer, size, 0);
#endif
}

// Whether something (bytes, or the other end's close) can be read within timeoutMs.
inline bool waitReadable(int sock, int timeoutMs)
{
#ifdef _WIN32
    WSAPOLLFD entry{SOCKET(sock), POLLRDNORM, 0};
    return ::WSAPoll(&entry, 1, timeoutMs) > 0;
#else
    pollfd entry{sock, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
#endif
}

} // namespace TestSockets
