// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

namespace Platform {

// Why no socket could listen at an address and port.
enum class ListenRefusal {
    None,
    InUse,        // another program listens there
    NotAllowed,   // this user may not listen there
    NotAnAddress, // not an address of this computer, or no address at all
    NotOffered,   // this form of the program makes no sockets of its own
    Other,        // reason has the system's words
};

// A socket listening for connections, bound by the system's own calls rather than
// by the HTTP library, so that each refusal comes with its reason and a walk over a
// range of ports can tell a port in use from anything else.
struct ListeningSocket
{
    qintptr handle = -1; // a file descriptor, or a SOCKET on Windows
    int port = 0;
    bool ipv6 = false; // dual stack: IPv6 and IPv4-mapped addresses
    ListenRefusal refusal = ListenRefusal::Other;
    QString reason;

    bool isOpen() const { return handle != -1; }
};

// host: an IPv4 or IPv6 address; "0.0.0.0" for every interface, IPv6 and IPv4 alike
// where the computer has IPv6. port 0 lets the system choose. Not inherited by
// programs started later; never shares its port with another program (a second
// copy of Vaultrix takes the next port instead); the system's longest backlog, for a
// stand of phones arriving at once.
ListeningSocket listenOn(const QString &host, int port);

void closeSocket(qintptr handle);

// Ends both directions of a connected socket without closing it, so that the
// thread that owns it sees the end and closes it itself. False where not offered.
bool shutDownConnection(qintptr handle);

// Hands bytes to a connected socket without waiting: true when all were taken.
// For a short answer written past the HTTP library, on the thread that owns the
// connection. False where not offered.
bool sendAtOnce(qintptr handle, const char *bytes, size_t size);

// How many connections the program can hold open beside its own files, raising the
// system's limit for the program where it allows.
int connectionsTheProgramCanHold();

// A client's address (a sockaddr) as bytes that tell clients apart: an IPv4 client
// of a dual-stack socket is its IPv4 address, as it would be on an IPv4 socket; an
// IPv6 client is its /64, the network of one device or home, which holds more
// addresses than any share of connections.
std::string addressKey(const void *socketAddress);

} // namespace Platform
