// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/RequestStream.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <set>

// The HTTP library's server with every connection under our own limits: one
// request per connection read through a RequestStream, a bounded number of
// connections served or waiting, responses never compressed (each would cost the
// server a compression per request), and every open connection closed at once on
// stop, whatever state it is in.
class LiveHttpServer : public httplib::Server
{
public:
    struct Limits
    {
        size_t threads = 8;
        size_t maxWaiting = 512;
        RequestStream::Limits request;
    };

    explicit LiveHttpServer(const Limits &limits);

    // The library listens with a backlog of 5, too short for a stand of phones
    // arriving at once; this widens it once the port is bound.
    void widenBacklog();

    // Stops accepting and ends every open connection now.
    void stopAndCloseAll();

    int openConnections() const;

    // The stream of the request the calling thread serves, or null.
    static const RequestStream *currentStream();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(socket_t sock);
    void turnAway(socket_t sock);

    Limits m_limits;
    mutable std::mutex m_mutex;
    std::set<socket_t> m_open;
    std::atomic<bool> m_stopping{false};
};
