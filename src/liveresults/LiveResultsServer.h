// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveSnapshot.h"

#include <QString>

#include <chrono>
#include <memory>

// Serves the live results on the network: GET and HEAD of "/", "/standings.json",
// "/results.csv", "/live.css" and "/live.js", read-only, each answered with 304 when
// the client already holds those bytes. Requests are answered on the server's own
// event threads from the snapshot published last, never from the meet itself, so
// the window never waits for a client and no client can change the meet.
//
// The connections are served by an event-driven HTTP library: an idle or slow
// connection costs a socket and a little memory, never a thread, so no number of
// them keeps a phone from its answer. Connections are kept alive for clients that
// ask; one silent for idleTimeout is closed. A client address past
// connectionsPerAddress connections, or any past maxConnections in all, is told
// 503 with Retry-After (the total counts connections whose headers came in);
// twice an address's share is refused at once. An IPv6 client counts as its /64.
// A request whose headers are not in within headerDeadline is closed. Past
// maxConnections sockets, a new connection closes the oldest one that has never
// been answered and has waited more than a second for its headers, so that
// attackers holding connections make room for a phone; a follower's connection,
// answered before, is never the one closed.
//
// Any other method is answered 405 with Allow, any other path 404, a request with a
// body 413, an address longer than MaxTargetBytes 414, an HTTP/1.1 request without
// Host, with two Content-Length or with an escaped NUL in its address 400, an HTTP
// version other than 1.0 and 1.1 505; the library answers headers larger than
// maxRequestBytes 431, and closes without an answer a request line
// it cannot read or a request whose headers stop coming. Range is ignored: the
// answer is always the whole resource. Nothing is served from disk.
// Every answer of ours carries a Content-Security-Policy that allows only this
// server's own style sheet and script, and nosniff.
class LiveResultsServer
{
public:
    static constexpr int FirstPort = 8080;
    static constexpr int LastPort = 8099;
    static constexpr int MaxTargetBytes = 8192;

    struct Limits
    {
        int threads = 2; // event loops; each serves any number of connections
        int connectionsPerAddress = 16;
        int maxConnections = 1024;       // and at most half the file descriptors the
                                         // program can spare, its limit raised first
        int maxRequestBytes = 16 * 1024; // a connection's memory for its request
        std::chrono::seconds idleTimeout{5};
        // A request's headers must be in within this of the moment its connection
        // opened or sent its last answer, however often bytes come.
        std::chrono::milliseconds headerDeadline{10000};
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

    // Listens on host on the first port of firstPort to lastPort that can be had;
    // port 0 lets the system choose. Host "0.0.0.0" is every interface, IPv6 as
    // well as IPv4 where the computer has IPv6. Until the first publish() every
    // resource is answered 503, the results on their way.
    Started start(const QString &host, int firstPort = FirstPort, int lastPort = LastPort);
    // Closes the listener and every connection, whatever the clients are doing;
    // never waits for one.
    void stop();
    bool isRunning() const;
    int port() const;
    // Whether it listens on IPv6 too.
    bool servesIPv6() const;

    // Replaces what the server answers with, atomically: a request sees the old
    // snapshot or the new one, whole.
    void publish(std::shared_ptr<const LiveSnapshot> snapshot);
    std::shared_ptr<const LiveSnapshot> snapshot() const;

    // Connections open at this moment.
    int openConnections() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
