// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSharingModule.h"

// The loadable side of sharing the live results: the server, the computer's
// addresses (QtNetwork) and QR codes (libqrencode).
class LiveSharingPlugin : public LiveSharingModule
{
public:
    LiveResultsServer::Started start(const QString &host, int firstPort, int lastPort) override;
    void stop() override;
    bool isRunning() const override;
    int port() const override;
    void publish(std::shared_ptr<const LiveSnapshot> snapshot) override;
    int openConnections() const override;
    QStringList addresses() const override;
    QrCode qrCode(const QByteArray &text) const override;

private:
    LiveResultsServer m_server;
};
