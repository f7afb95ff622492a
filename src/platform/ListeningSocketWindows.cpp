// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListeningSocket.h"
#include "platform/SocketCalls.h"

#include <climits>

namespace {

bool startWinsock()
{
    // A function-local static runs WSAStartup once, even across threads. Its result is kept, so a
    // failed start is not tried again.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

} // namespace

namespace Platform {

ListeningSocket SocketCalls::bindAndListen(int family, const sockaddr *address, Length length)
{
    if (!startWinsock())
        return refused(::WSAGetLastError());
    // WSA_FLAG_NO_HANDLE_INHERIT keeps started child processes from inheriting the socket, as
    // SOCK_CLOEXEC does on POSIX.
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
    // With V6ONLY off, IPv4 clients reach the IPv6 socket as v4-mapped addresses, which addressKey
    // folds back to their IPv4 key.
    if (family == AF_INET6)
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char *>(&no),
                     sizeof no);
    if (::bind(socket, address, length) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        // Read before closesocket, which may overwrite the last error.
        const int error = ::WSAGetLastError();
        ::closesocket(socket);
        return refused(error);
    }
    // Reads back the port actually bound, which is the one the system chose when port 0 was asked
    // for.
    sockaddr_storage bound{};
    int boundLength = sizeof bound;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    return listening(qintptr(socket), bound);
}

QString SocketCalls::errorText(int error)
{
    wchar_t *text = nullptr;
    // The system allocates text. A length of 0 means no message was found, and the numbered
    // fallback is used.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // trimmed drops the line break that system messages end with.
    const QString result = length ? QString::fromWCharArray(text, int(length)).trimmed()
                                  : QStringLiteral("Windows socket error %1").arg(error);
    ::LocalFree(text);
    return result;
}

void closeSocket(qintptr handle)
{
    // INVALID_SOCKET arrives here as qintptr -1.
    if (handle != -1)
        ::closesocket(SOCKET(handle));
}

bool shutDownConnection(qintptr handle)
{
    return handle != -1 && ::shutdown(SOCKET(handle), SD_BOTH) == 0;
}

// The library's sockets are non-blocking already.
bool sendAtOnce(qintptr handle, const char *bytes, size_t size)
{
    // send takes an int length, so larger buffers are refused. Only a send that takes every byte
    // in one call counts; a partial send returns false.
    return handle != -1 && size <= size_t(INT_MAX) &&
           ::send(SOCKET(handle), bytes, int(size), 0) == int(size);
}

int connectionsTheProgramCanHold()
{
    // Sockets are handles here, with no per-program limit of the POSIX kind.
    return 65536;
}

} // namespace Platform
