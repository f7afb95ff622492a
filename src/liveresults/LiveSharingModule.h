// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSnapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// What sharing the live results needs beyond the snapshots: the server with its
// HTTP library, the computer's network addresses and QR codes of them. It lives in
// a module of its own that the program loads when sharing is first turned on, so
// that a start without sharing loads none of those libraries. Everything here is
// reached through this interface alone.
class LiveSharingModule
{
public:
    // A QR code's modules, row by row, one byte each: 1 dark, 0 light.
    struct QrCode
    {
        int width = 0; // 0: the text does not fit a QR code
        QByteArray modules;
    };

    virtual ~LiveSharingModule() = default;

    virtual LiveResultsServer::Started start(const QString &host, int firstPort, int lastPort) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual int port() const = 0;
    virtual void publish(std::shared_ptr<const LiveSnapshot> snapshot) = 0;
    virtual int openConnections() const = 0;

    // "http://192.168.1.20:8080/" for each address of the computer's running
    // network interfaces other than loopback: IPv4 first, then IPv6 ones a phone on
    // the same network can reach ("http://[2001:db8::20]:8080/") when the server
    // listens on IPv6.
    virtual QStringList addresses() const = 0;

    // Error correction level M: it survives a smudged or glaring screen.
    virtual QrCode qrCode(const QByteArray &text) const = 0;
};

// The module's one exported function: a new instance, owned by the caller.
using LiveSharingModuleFactory = LiveSharingModule *(*)();
inline constexpr char LiveSharingModuleEntry[] = "vaultrixLiveSharingModule";
