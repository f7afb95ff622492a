// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveSnapshot.h"

#include <QString>

#include <chrono>
#include <memory>

// Serves the live results on the network: GET and HEAD of "/", "/standings.json",
// "/results.csv", "/live.css" and "/live.js", read-only, each answered with 304 when
// the client already holds those bytes. Requests are answered on the server's own
// threads from the snapshot published last, never from the meet itself, so the
// window never waits for a client and no client can change the meet.
//
// Any other method is answered 405 with Allow, any other path 404; nothing is
// served from disk. Every answer carries a Content-Security-Policy that allows
// only this server's own style sheet and script, and nosniff. A request larger than
// maxRequestBytes, one that keeps the server waiting longer than idleTimeout for its
// next bytes, or one not complete by requestDeadline is ended; no more than
// threads + maxWaiting connections are open at once, and further ones are told to
// try again.
class LiveResultsServer
{
public:
    static constexpr int FirstPort = 8080;
    static constexpr int LastPort = 8099;

    struct Limits
    {
        int threads = 8;
        int maxWaiting = 512;
        int maxRequestBytes = 16 * 1024;
        std::chrono::milliseconds idleTimeout{5000};
        std::chrono::milliseconds requestDeadline{10000};
    };

    struct Started
    {
        bool ok = false;
        int port = 0;
        QString error; // a sentence for the status line when not ok
    };

    LiveResultsServer();
    explicit LiveResultsServer(const Limits &limits);
    ~LiveResultsServer();
    LiveResultsServer(const LiveResultsServer &) = delete;
    LiveResultsServer &operator=(const LiveResultsServer &) = delete;

    // Listens on host ("0.0.0.0": every interface) on the first port of firstPort
    // to lastPort that can be had; port 0 lets the system choose. Until the first
    // publish() the page says the results are on their way.
    Started start(const QString &host, int firstPort = FirstPort, int lastPort = LastPort);
    // Stops listening and closes every connection; returns when all are closed.
    void stop();
    bool isRunning() const;
    int port() const;

    // Replaces what the server answers with, atomically: a request sees the old
    // snapshot or the new one, whole.
    void publish(std::shared_ptr<const LiveSnapshot> snapshot);
    std::shared_ptr<const LiveSnapshot> snapshot() const;

    // Connections being served at this moment.
    int openConnections() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
