// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListeningSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

using Platform::ListeningSocket;
using Platform::ListenRefusal;

bool startWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

QString systemText(int error)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString result = length ? QString::fromWCharArray(text, int(length)).trimmed()
                                  : QStringLiteral("Windows socket error %1").arg(error);
    ::LocalFree(text);
    return result;
}

ListeningSocket refused(int error)
{
    ListeningSocket result;
    switch (error) {
    case WSAEADDRINUSE:
        result.refusal = ListenRefusal::InUse;
        break;
    case WSAEACCES: // also a port another program holds for itself alone
        result.refusal = ListenRefusal::NotAllowed;
        break;
    case WSAEADDRNOTAVAIL:
        result.refusal = ListenRefusal::NotAnAddress;
        break;
    default:
        result.refusal = ListenRefusal::Other;
        break;
    }
    result.reason = systemText(error);
    return result;
}

ListeningSocket bindAndListen(int family, const sockaddr *address, int length)
{
    if (!startWinsock())
        return refused(::WSAGetLastError());
    const SOCKET socket = ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                       WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        return refused(::WSAGetLastError());
    // Windows lets a second program bind a port taken with SO_REUSEADDR; exclusive
    // use is what makes a second copy move on to the next port.
    const BOOL yes = TRUE;
    const DWORD no = 0;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&yes),
                 sizeof yes);
    if (family == AF_INET6)
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char *>(&no),
                     sizeof no);
    if (::bind(socket, address, length) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        const int error = ::WSAGetLastError();
        ::closesocket(socket);
        return refused(error);
    }
    sockaddr_storage bound{};
    int boundLength = sizeof bound;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    ListeningSocket result;
    result.handle = qintptr(socket);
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
    address.sin_port = htons(u_short(port));
    address.sin_addr = ip;
    return bindAndListen(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

ListeningSocket listenIPv6(const in6_addr &ip, int port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(u_short(port));
    address.sin6_addr = ip;
    return bindAndListen(AF_INET6, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

} // namespace

namespace Platform {

ListeningSocket listenOn(const QString &host, int port)
{
    const std::wstring text = host.toStdWString();
    in_addr ipv4{};
    in6_addr ipv6{};
    if (host == QLatin1String("0.0.0.0")) {
        ListeningSocket dual = listenIPv6(in6addr_any, port);
        if (dual.isOpen() || dual.refusal == ListenRefusal::InUse ||
            dual.refusal == ListenRefusal::NotAllowed)
            return dual;
        ipv4.s_addr = htonl(INADDR_ANY);
        return listenIPv4(ipv4, port);
    }
    if (::InetPtonW(AF_INET, text.c_str(), &ipv4) == 1)
        return listenIPv4(ipv4, port);
    if (::InetPtonW(AF_INET6, text.c_str(), &ipv6) == 1)
        return listenIPv6(ipv6, port);
    return refused(WSAEADDRNOTAVAIL);
}

void closeSocket(qintptr handle)
{
    if (handle != -1)
        ::closesocket(SOCKET(handle));
}

int connectionsTheProgramCanHold()
{
    // Sockets are handles here, with no per-program limit of the POSIX kind.
    return 65536;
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
