// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListeningSocket.h"
#include "platform/SocketCalls.h"

#include <algorithm>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

namespace Platform {

ListeningSocket SocketCalls::bindAndListen(int family, const sockaddr *address, Length length)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return refused(errno);
    const int yes = 1;
    const int no = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    if (::bind(fd, address, length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(error);
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    return listening(fd, bound);
}

QString SocketCalls::errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void closeSocket(qintptr handle)
{
    if (handle >= 0)
        ::close(int(handle));
}

bool shutDownConnection(qintptr handle)
{
    return handle >= 0 && ::shutdown(int(handle), SHUT_RDWR) == 0;
}

bool sendAtOnce(qintptr handle, const char *bytes, size_t size)
{
    return handle >= 0 &&
           ::send(int(handle), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(size);
}

// Each connection is a file descriptor of the program's own: the limit is raised to
// what the system allows first, as the usual 1,024 would not hold a stand of phones.
int connectionsTheProgramCanHold()
{
    constexpr rlim_t Reserved = 256; // files, sockets and pipes of the program itself
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 512;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(limit.rlim_max, 65536);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 65536)
        return 65536;
    return limit.rlim_cur > 2 * Reserved ? int(limit.rlim_cur - Reserved) : int(limit.rlim_cur / 2);
}

} // namespace Platform
