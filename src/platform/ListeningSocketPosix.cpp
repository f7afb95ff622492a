// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListeningSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Platform::ListeningSocket;
using Platform::ListenRefusal;

ListeningSocket refused(int error)
{
    ListeningSocket result;
    switch (error) {
    case EADDRINUSE:
        result.refusal = ListenRefusal::InUse;
        break;
    case EACCES:
    case EPERM:
        result.refusal = ListenRefusal::NotAllowed;
        break;
    case EADDRNOTAVAIL:
        result.refusal = ListenRefusal::NotAnAddress;
        break;
    default:
        result.refusal = ListenRefusal::Other;
        break;
    }
    result.reason = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

ListeningSocket bindAndListen(int family, const sockaddr *address, socklen_t length)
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
    ListeningSocket result;
    result.handle = fd;
    result.refusal = ListenRefusal::None;
    result.ipv6 = family == AF_INET6;
    result.port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(bound).sin6_port
                                           : reinterpret_cast<sockaddr_in &>(bound).sin_port);
    return result;
}

ListeningSocket listenIPv4(const in_addr &ip, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr = ip;
    return bindAndListen(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

ListeningSocket listenIPv6(const in6_addr &ip, int port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(uint16_t(port));
    address.sin6_addr = ip;
    return bindAndListen(AF_INET6, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

} // namespace

namespace Platform {

ListeningSocket listenOn(const QString &host, int port)
{
    const QByteArray text = host.toLatin1();
    in_addr ipv4{};
    in6_addr ipv6{};
    if (host == QLatin1String("0.0.0.0")) {
        ListeningSocket dual = listenIPv6(in6addr_any, port);
        // No IPv6 on this computer: IPv4 alone. A port in use stays the answer.
        if (dual.isOpen() || dual.refusal == ListenRefusal::InUse ||
            dual.refusal == ListenRefusal::NotAllowed)
            return dual;
        ipv4.s_addr = htonl(INADDR_ANY);
        return listenIPv4(ipv4, port);
    }
    if (::inet_pton(AF_INET, text.constData(), &ipv4) == 1)
        return listenIPv4(ipv4, port);
    if (::inet_pton(AF_INET6, text.constData(), &ipv6) == 1)
        return listenIPv6(ipv6, port);
    return refused(EADDRNOTAVAIL);
}

void closeSocket(qintptr handle)
{
    if (handle >= 0)
        ::close(int(handle));
}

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

std::string addressKey(const void *socketAddress)
{
    const auto *address = static_cast<const sockaddr *>(socketAddress);
    if (!address)
        return {};
    if (address->sa_family == AF_INET) {
        const auto &ip = reinterpret_cast<const sockaddr_in *>(address)->sin_addr;
        return std::string(reinterpret_cast<const char *>(&ip), sizeof ip);
    }
    if (address->sa_family == AF_INET6) {
        const auto &ip = reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr;
        // An IPv4 client of the dual-stack socket counts as that IPv4 address.
        if (IN6_IS_ADDR_V4MAPPED(&ip))
            return std::string(reinterpret_cast<const char *>(&ip) + 12, 4);
        return std::string(reinterpret_cast<const char *>(&ip), sizeof ip);
    }
    return {};
}

} // namespace Platform
