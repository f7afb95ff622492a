// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The socket the live results server listens on, bound here rather than by the
// HTTP library so that the port range can be walked with the system's own reason
// for each refusal, and so that "every interface" means IPv6 and IPv4 alike where
// the computer has IPv6.
struct ListeningSocket
{
    int fd = -1;
    int port = 0;
    bool ipv6 = false; // dual stack: IPv6 and IPv4-mapped addresses
    int error = 0;     // errno of the refusal when fd is -1

    // host: an IPv4 or IPv6 address; "0.0.0.0" for every interface. port 0 lets the
    // system choose. Close-on-exec, address reuse without port sharing (a second
    // copy of the program takes the next port instead), the system's longest
    // backlog for a stand of phones arriving at once.
    static ListeningSocket open(const std::string &host, int port);
};
