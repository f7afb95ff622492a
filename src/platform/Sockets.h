// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <string>

// The socket calls of the live results server. The HTTP library it builds on uses
// the system's sockets itself, so these follow the system (Winsock or POSIX), not
// the form of Platform; the Qt-only form has the system's.
namespace Sockets {

#ifdef Q_OS_WIN
using Handle = std::uintptr_t; // SOCKET
#else
using Handle = int;
#endif

// A socket no program started later inherits.
void setCloseOnExec(Handle socket);
// A port another copy of the program left a moment ago can be taken at once; no
// port is shared with a second copy still running.
void setReuseAddress(Handle socket);
// Small answers go out at once.
void setNoDelay(Handle socket);
// The longest queue of waiting connections the system allows.
void widenBacklog(Handle socket);
void shutdownSending(Handle socket);
void shutdownBoth(Handle socket);
void close(Handle socket);

// True when the socket has bytes to read (or was closed or failed) within ms.
bool waitReadable(Handle socket, int ms);
// True when the socket takes bytes (or was closed or failed) within ms.
bool waitWritable(Handle socket, int ms);

// As recv() and send(), retried when a signal interrupts them; send never raises
// SIGPIPE, and with wait false it never blocks.
std::ptrdiff_t receive(Handle socket, char *buffer, std::size_t size);
std::ptrdiff_t send(Handle socket, const char *data, std::size_t size, bool wait = true);

// The numeric address and port of the other end, or of this one; left as they are
// when the system cannot say.
void peerAddress(Handle socket, std::string &ip, int &port);
void localAddress(Handle socket, std::string &ip, int &port);

} // namespace Sockets
