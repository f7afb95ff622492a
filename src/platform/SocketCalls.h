// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few socket calls in which POSIX and Windows differ; what is common to both
// is in ListeningSocketShared.cpp.
#include "platform/ListeningSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace Platform::SocketCalls {

#ifdef _WIN32
using Length = int;
constexpr int AddressInUse = WSAEADDRINUSE;
// Also a port that another program holds for its own use alone.
constexpr int AccessDenied = WSAEACCES;
constexpr int NotPermitted = WSAEACCES;
constexpr int AddressNotAvailable = WSAEADDRNOTAVAIL;
#else
using Length = socklen_t;
constexpr int AddressInUse = EADDRINUSE;
constexpr int AccessDenied = EACCES;
constexpr int NotPermitted = EPERM;
constexpr int AddressNotAvailable = EADDRNOTAVAIL;
#endif

// A socket bound to address and listening, or the refusal with its reason.
ListeningSocket bindAndListen(int family, const sockaddr *address, Length length);

// The system's words for its error number (errno, or a Winsock error).
QString errorText(int error);

// Shared: the refusal for the system's error number, and the socket listening at
// what getsockname says.
ListeningSocket refused(int error);
ListeningSocket listening(qintptr handle, const sockaddr_storage &bound);

} // namespace Platform::SocketCalls
