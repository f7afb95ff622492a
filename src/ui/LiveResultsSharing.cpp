// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsSharing.h"

#include "files/DataLocation.h"
#include "results/ResultsDocument.h"
#include "session/MeetSession.h"

#include <QFileInfo>
#include <QNetworkInterface>

LiveResultsSharing::LiveResultsSharing(MeetSession &session, QObject *parent)
    : QObject(parent), m_session(session),
      m_encoder([this](std::shared_ptr<const LiveSnapshot> snapshot) {
          m_server.publish(std::move(snapshot));
      })
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(GatherMilliseconds);
    connect(&m_gather, &QTimer::timeout, this, &LiveResultsSharing::rebuild);

    MeetSheet &sheet = session.sheet();
    connect(&sheet, &MeetSheet::itemChanged, this, &LiveResultsSharing::scheduleRebuild);
    connect(&sheet, &MeetSheet::rowsChanged, this, &LiveResultsSharing::scheduleRebuild);
    connect(&sheet, &MeetSheet::sheetReset, this, &LiveResultsSharing::scheduleRebuild);
    connect(&session, &MeetSession::factorBoxChanged, this, &LiveResultsSharing::scheduleRebuild);
    // Save As names the meet anew.
    connect(&session, &MeetSession::sheetFileChanged, this, &LiveResultsSharing::scheduleRebuild);
}

LiveResultsSharing::~LiveResultsSharing()
{
    m_server.stop();
}

void LiveResultsSharing::setListenAddress(const QString &host, int firstPort, int lastPort)
{
    m_host = host;
    m_firstPort = firstPort;
    m_lastPort = lastPort;
}

LiveResultsServer::Started LiveResultsSharing::start(int port)
{
    const LiveResultsServer::Started started = port == 0
                                                   ? m_server.start(m_host, m_firstPort, m_lastPort)
                                                   : m_server.start(m_host, port, port);
    if (started.ok)
        rebuildNow();
    return started;
}

void LiveResultsSharing::stop()
{
    m_gather.stop();
    m_server.stop();
}

QStringList LiveResultsSharing::addresses() const
{
    QStringList urls;
    if (!isSharing())
        return urls;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // The server listens on IPv4; that is also what phones on a meet's
            // network are given.
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback())
                continue;
            urls.append(QStringLiteral("http://%1:%2/").arg(ip.toString()).arg(port()));
        }
    }
    urls.removeDuplicates();
    return urls;
}

void LiveResultsSharing::rebuildNow()
{
    rebuild();
    m_encoder.waitUntilIdle();
}

void LiveResultsSharing::scheduleRebuild()
{
    // Started once and not restarted: a steady stream of clicks still shows on the
    // page every GatherMilliseconds.
    if (isSharing() && !m_gather.isActive())
        m_gather.start();
}

void LiveResultsSharing::rebuild()
{
    m_gather.stop();
    if (!isSharing())
        return;
    // The page names the meet by its file ("Spring Masters PV"); a file named
    // after a day is today's meet, wherever its entries were typed.
    const QString todays = DataLocation::datedMeetPath(m_session.today());
    const QString source = m_session.sheetFile();
    const bool named = !source.isEmpty() && !QDate::fromString(QFileInfo(source).completeBaseName(),
                                                               QStringLiteral("yyyy-MM-dd"))
                                                 .isValid();
    ResultsDocument document =
        makeResultsDocument(m_session.sheet(), m_session.factors(), named ? source : todays,
                            QDateTime::currentDateTime());
    document.date = m_session.today();
    m_encoder.submit(std::move(document));
}
