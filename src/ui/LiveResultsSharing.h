// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSnapshotEncoder.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class MeetSession;

// The live results as the window shares them: the server, and a fresh snapshot of
// the standings after every change of the sheet or the factors. Changes that come
// close together are gathered into one rebuild a moment later, and the window
// works out only the standings: the page and the files are encoded on a thread of
// their own.
class LiveResultsSharing : public QObject
{
    Q_OBJECT

public:
    // How long after a change its rebuild waits for more changes to gather.
    static constexpr int GatherMilliseconds = 150;

    explicit LiveResultsSharing(MeetSession &session, QObject *parent = nullptr);
    ~LiveResultsSharing() override;

    // Where start() listens: every interface, on the first free port of 8080 to
    // 8099, unless told otherwise (tests listen on loopback, on a port the system
    // chooses: 0).
    void setListenAddress(const QString &host, int firstPort, int lastPort);

    // At port, or at the first free one of the listening range when port is 0.
    LiveResultsServer::Started start(int port = 0);
    void stop();
    bool isSharing() const { return m_server.isRunning(); }
    int port() const { return m_server.port(); }

    // "http://192.168.1.20:8080/" for each IPv4 address of the computer's running
    // network interfaces other than loopback.
    QStringList addresses() const;

    // Rebuilds now rather than after the gathering delay, and returns once the
    // server has the result; for tests and the test programs.
    void rebuildNow();

    const LiveResultsServer &server() const { return m_server; }

private:
    void scheduleRebuild();
    void rebuild();

    MeetSession &m_session;
    LiveResultsServer m_server;
    LiveSnapshotEncoder m_encoder;
    QTimer m_gather;
    QString m_host = QStringLiteral("0.0.0.0");
    int m_firstPort = LiveResultsServer::FirstPort;
    int m_lastPort = LiveResultsServer::LastPort;
};
