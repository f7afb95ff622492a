// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListeningSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// On any failure of socket, bind or listen the result keeps fd -1 with that call's errno in error,
// and a descriptor already made is closed, so no failed attempt keeps one open.
ListeningSocket bindAndListen(int family, const sockaddr *address, socklen_t length)
{
    ListeningSocket result;
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    const int yes = 1;
    const int no = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // With IPV6_V6ONLY off, an IPv6 socket also accepts IPv4 clients as IPv4-mapped addresses;
    // this is what makes the wildcard IPv6 socket serve both families.
    if (family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    if (::bind(fd, address, length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    // getsockname reports the port actually bound, which differs from the one asked for when port
    // is 0 and the system picks it.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    result.fd = fd;
    result.ipv6 = family == AF_INET6;
    // sin_port and sin6_port are in network byte order, hence ntohs; the family decides which
    // structure the stored address is read as.
    result.port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(bound).sin6_port
                                           : reinterpret_cast<sockaddr_in &>(bound).sin_port);
    return result;
}

ListeningSocket openIPv4(const in_addr &ip, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The uint16_t cast keeps the low 16 bits of port, and htons puts them in network byte order.
    address.sin_port = htons(uint16_t(port));
    address.sin_addr = ip;
    return bindAndListen(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

ListeningSocket openIPv6(const in6_addr &ip, int port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(uint16_t(port));
    address.sin6_addr = ip;
    return bindAndListen(AF_INET6, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

} // namespace

ListeningSocket ListeningSocket::open(const std::string &host, int port)
{
    in_addr ipv4{};
    in6_addr ipv6{};
    // Only this exact text means every interface: it is tried first as the IPv6 wildcard with dual
    // stack.
    if (host == "0.0.0.0") {
        ListeningSocket dual = openIPv6(in6addr_any, port);
        // No IPv6 on this computer: IPv4 alone. A port in use stays the answer.
        if (dual.fd >= 0 || dual.error == EADDRINUSE || dual.error == EACCES)
            return dual;
        // Reached when the IPv6 socket failed for any other reason; the IPv4 wildcard is then
        // tried on the same port.
        ipv4.s_addr = htonl(INADDR_ANY);
        return openIPv4(ipv4, port);
    }
    // inet_pton returns 1 only for a valid address of the family asked for, so dotted IPv4 text is
    // tried before IPv6; a host name is never resolved.
    if (::inet_pton(AF_INET, host.c_str(), &ipv4) == 1)
        return openIPv4(ipv4, port);
    if (::inet_pton(AF_INET6, host.c_str(), &ipv6) == 1)
        return openIPv6(ipv6, port);
    // Text that is neither address, such as a host name, gets no socket at all: fd stays -1 and
    // error is EADDRNOTAVAIL.
    ListeningSocket refused;
    refused.error = EADDRNOTAVAIL;
    return refused;
}
