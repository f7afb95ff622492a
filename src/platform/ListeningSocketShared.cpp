// SPDX-License-Identifier: GPL-3.0-or-later
// What listening means on every system with sockets: the addresses and the order
// in which they are tried.
#include "platform/ListeningSocket.h"
#include "platform/SocketCalls.h"

#include <cstring>

namespace {

using Platform::ListeningSocket;
using Platform::ListenRefusal;

// ip: an in_addr for AF_INET, an in6_addr for AF_INET6.
ListeningSocket listenAt(int family, const void *ip, int port)
{
    // The address is built in a zeroed sockaddr_storage, big enough for either family, so fields
    // not set here (flow info, scope id) stay 0; length tells bindAndListen how much of it counts.
    sockaddr_storage address{};
    Platform::SocketCalls::Length length = 0;
    if (family == AF_INET6) {
        auto &ipv6 = reinterpret_cast<sockaddr_in6 &>(address);
        // Port 0 asks the system for any free port, which listening() later reads back from the
        // bound address.
        ipv6.sin6_port = htons(uint16_t(port));
        std::memcpy(&ipv6.sin6_addr, ip, sizeof ipv6.sin6_addr);
        length = sizeof ipv6;
    } else {
        auto &ipv4 = reinterpret_cast<sockaddr_in &>(address);
        ipv4.sin_port = htons(uint16_t(port));
        std::memcpy(&ipv4.sin_addr, ip, sizeof ipv4.sin_addr);
        length = sizeof ipv4;
    }
    // Set after the family's fields: it shares its bytes with sin_family or sin6_family, so one
    // line serves both branches.
    address.ss_family = family;
    return Platform::SocketCalls::bindAndListen(family, reinterpret_cast<sockaddr *>(&address),
                                                length);
}

} // namespace

namespace Platform {

// Sorts a system error into the refusals callers act on: an address in use, one not permitted, or
// one not on this computer. Anything else is Other. Each case keeps errorText's sentence as the
// reason.
ListeningSocket SocketCalls::refused(int error)
{
    ListeningSocket result;
    if (error == AddressInUse)
        result.refusal = ListenRefusal::InUse;
    else if (error == AccessDenied || error == NotPermitted)
        result.refusal = ListenRefusal::NotAllowed;
    else if (error == AddressNotAvailable)
        result.refusal = ListenRefusal::NotAnAddress;
    else
        result.refusal = ListenRefusal::Other;
    result.reason = errorText(error);
    return result;
}

ListeningSocket SocketCalls::listening(qintptr handle, const sockaddr_storage &bound)
{
    ListeningSocket result;
    result.handle = handle;
    result.refusal = ListenRefusal::None;
    result.ipv6 = bound.ss_family == AF_INET6;
    // The port is stored in network order, so ntohs turns, for example, the bytes 0x1F 0x90 into
    // 8080.
    result.port = ntohs(result.ipv6 ? reinterpret_cast<const sockaddr_in6 &>(bound).sin6_port
                                    : reinterpret_cast<const sockaddr_in &>(bound).sin_port);
    return result;
}

ListeningSocket listenOn(const QString &host, int port)
{
    const QByteArray text = host.toLatin1();
    in_addr ipv4{};
    in6_addr ipv6{};
    if (host == QLatin1String("0.0.0.0")) {
        ListeningSocket dual = listenAt(AF_INET6, &in6addr_any, port);
        // No IPv6 on this computer: IPv4 alone. A port in use stays the answer.
        if (dual.isOpen() || dual.refusal == ListenRefusal::InUse ||
            dual.refusal == ListenRefusal::NotAllowed)
            return dual;
        ipv4.s_addr = htonl(INADDR_ANY);
        return listenAt(AF_INET, &ipv4, port);
    }
    // IPv4 is tried before IPv6. A host name such as "localhost" is neither and is refused as
    // NotAnAddress, because no name lookup is made.
    if (::inet_pton(AF_INET, text.constData(), &ipv4) == 1)
        return listenAt(AF_INET, &ipv4, port);
    if (::inet_pton(AF_INET6, text.constData(), &ipv6) == 1)
        return listenAt(AF_INET6, &ipv6, port);
    return SocketCalls::refused(SocketCalls::AddressNotAvailable);
}

std::string addressKey(const void *socketAddress)
{
    // The key is raw bytes, not text. It is empty for null or any other family.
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
        // Every IPv6 client of one /64 network shares a key: the first 8 bytes plus "/64".
        return std::string(reinterpret_cast<const char *>(&ip), 8) + "/64";
    }
    return {};
}

} // namespace Platform
