// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSharingModule.h"
#include "liveresults/LiveSnapshotEncoder.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class MeetSession;

// The live results as the window shares them: the server, and a fresh snapshot of
// the standings after every change of the sheet or the factors. Changes that come
// close together are gathered into one rebuild a moment later, and the window
// works out only the standings: the page and the files are encoded on a thread of
// their own. The server comes from the sharing module, loaded when sharing is first
// turned on; until then nothing of it is in the program.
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

    // At port; when port is 0, at the port it had when last on, else at the first
    // free one of the listening range.
    LiveResultsServer::Started start(int port = 0);
    void stop();
    // The port sharing had, when another program took it and start() had to share
    // on another (0 otherwise): phones that scanned its address look there.
    // portFreeAgain() says when it can be had again; the next start() takes it.
    int movedFrom() const { return m_movedFrom; }
    bool isSharing() const { return m_module && m_module->isRunning(); }
    int port() const { return m_module ? m_module->port() : 0; }
    int openConnections() const { return m_module ? m_module->openConnections() : 0; }

    // "http://192.168.1.20:8080/" for each address of the computer's running
    // network interfaces other than loopback, IPv4 first, then IPv6.
    QStringList addresses() const;

    // Starts a rebuild now rather than after the gathering delay. The window's
    // thread spends on it only a copy of the sheet's columns; the rest is done on
    // the encoder's thread.
    void rebuild();
    // Rebuilds now and returns once the server has the result; for tests and the
    // test programs.
    void rebuildNow();

signals:
    void portFreeAgain(int port);

private:
    void scheduleRebuild();
    void checkPortMovedFrom();

    MeetSession &m_session;
    std::unique_ptr<LiveSharingModule> m_module;
    std::unique_ptr<LiveSnapshotEncoder> m_encoder; // made with the module
    QTimer m_gather;
    QString m_host = QStringLiteral("0.0.0.0");
    int m_firstPort = LiveResultsServer::FirstPort;
    int m_lastPort = LiveResultsServer::LastPort;
    int m_portHad = 0; // kept across off and on, so that scanned addresses stay right
    int m_movedFrom = 0;
    QTimer m_portWatch; // while moved, whether the port had is free again
};
