// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestSockets.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// Talks to a server on the loopback interface byte for byte, so that tests can send
// what no well-behaved client would: a malformed or oversized request, an unknown
// method, a request that stops half way.
namespace RawHttp {

struct Reply
{
    int status = 0;                       // 0: the server closed without an answer
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QByteArray raw;

    QByteArray header(const char *name) const { return headers.value(QByteArray(name)); }
};

// A connected socket, or -1. source: the loopback address to connect from
// (127.0.0.0/8), so that a test can play many clients of their own addresses.
inline int connectTo(int port, const char *source = nullptr)
{
    const int sock = TestSockets::open(AF_INET);
    if (sock < 0)
        return -1;
    if (source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(sock, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0) {
            TestSockets::close(sock);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!TestSockets::connectTo(sock, reinterpret_cast<sockaddr *>(&address), sizeof address)) {
        TestSockets::close(sock);
        return -1;
    }
    return sock;
}

inline bool sendAll(int sock, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const long long n =
            TestSockets::sendSome(sock, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

inline bool isComplete(const QByteArray &raw, bool head);

// Reads until the server closes or timeoutMs passes without a byte; with
// untilComplete, also stops once one whole answer has arrived (the server keeps
// the connection open for the next request).
inline QByteArray readToEnd(int sock, int timeoutMs = 5000, bool untilComplete = false,
                            bool head = false)
{
    QByteArray all;
    char buffer[8192];
    while (!untilComplete || !isComplete(all, head)) {
        if (!TestSockets::waitReadable(sock, timeoutMs))
            break;
        const long long n = TestSockets::receive(sock, buffer, sizeof buffer);
        if (n <= 0)
            break;
        all.append(buffer, qsizetype(n));
    }
    return all;
}

// Whether raw holds the headers and as many body bytes as they announce.
inline bool isComplete(const QByteArray &raw, bool head)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QByteArray headers = raw.left(end).toLower();
    if (head || headers.startsWith("http/1.1 304") || headers.startsWith("http/1.1 204"))
        return true;
    const qsizetype at = headers.indexOf("\r\ncontent-length:");
    if (at < 0)
        return false;
    const qsizetype lineEnd = headers.indexOf('\r', at + 2);
    const qsizetype length =
        headers.mid(at + 17, lineEnd < 0 ? -1 : lineEnd - at - 17).trimmed().toLongLong();
    return raw.size() - end - 4 >= length;
}

inline Reply parse(const QByteArray &raw)
{
    Reply reply;
    reply.raw = raw;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    const QList<QByteArray> lines = raw.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() >= 2)
        reply.status = statusLine.at(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            reply.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                 lines.at(i).mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(end + 4);
    return reply;
}

// Sends bytes as they are and reads the whole answer.
inline Reply exchange(int port, const QByteArray &request)
{
    const int sock = connectTo(port);
    if (sock < 0)
        return {};
    sendAll(sock, request);
    const QByteArray raw = readToEnd(sock, 5000, true, request.startsWith("HEAD "));
    TestSockets::close(sock);
    return parse(raw);
}

inline Reply get(int port, const QByteArray &path, const QByteArray &extraHeaders = {},
                 const QByteArray &method = "GET")
{
    return exchange(port, method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
                              "\r\n");
}

} // namespace RawHttp
