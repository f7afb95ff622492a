// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResultsSharing.h"

#include "files/DataLocation.h"
#include "platform/ListeningSocket.h"
#include "results/ResultsDocument.h"
#include "session/MeetSession.h"
#include "ui/LiveSharingLoader.h"

#include <QFileInfo>

#include <array>

LiveResultsSharing::LiveResultsSharing(MeetSession &session, QObject *parent)
    : QObject(parent), m_session(session)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(GatherMilliseconds);
    connect(&m_gather, &QTimer::timeout, this, &LiveResultsSharing::rebuild);
    m_portWatch.setInterval(1000);
    connect(&m_portWatch, &QTimer::timeout, this, &LiveResultsSharing::checkPortMovedFrom);

    MeetSheet &sheet = session.sheet();
    connect(&sheet, &MeetSheet::itemChanged, this, &LiveResultsSharing::scheduleRebuild);
    connect(&sheet, &MeetSheet::rowsChanged, this, &LiveResultsSharing::scheduleRebuild);
    connect(&sheet, &MeetSheet::sheetReset, this, &LiveResultsSharing::scheduleRebuild);
    connect(&sheet, &MeetSheet::barChanged, this, &LiveResultsSharing::scheduleRebuild);
    connect(&session, &MeetSession::factorBoxChanged, this, &LiveResultsSharing::scheduleRebuild);
    // Save As names the meet anew.
    connect(&session, &MeetSession::sheetFileChanged, this, &LiveResultsSharing::scheduleRebuild);
}

LiveResultsSharing::~LiveResultsSharing()
{
    if (m_module)
        m_module->stop();
}

void LiveResultsSharing::setListenAddress(const QString &host, int firstPort, int lastPort)
{
    m_host = host;
    m_firstPort = firstPort;
    m_lastPort = lastPort;
}

LiveResultsServer::Started LiveResultsSharing::start(int port)
{
    if (!m_module) {
        LiveResultsServer::Started failed;
        m_module = LiveSharingLoader::create(&failed.error);
        if (!m_module)
            return failed;
        // Its thread only once sharing is asked for: a start without sharing
        // starts none.
        m_encoder = std::make_unique<LiveSnapshotEncoder>(
            [this](std::shared_ptr<const LiveSnapshot> snapshot) {
                m_module->publish(std::move(snapshot));
            });
    }
    LiveResultsServer::Started started;
    if (port != 0) {
        started = m_module->start(m_host, port, port);
    } else {
        if (m_portHad != 0)
            started = m_module->start(m_host, m_portHad, m_portHad);
        if (!started.ok)
            started = m_module->start(m_host, m_firstPort, m_lastPort);
    }
    if (started.ok) {
        // Moved off the port that phones know: that port stays the one to go back to.
        m_movedFrom = port == 0 && m_portHad != 0 && started.port != m_portHad ? m_portHad : 0;
        if (m_movedFrom != 0) {
            m_portWatch.start();
        } else {
            m_portHad = started.port;
            m_portWatch.stop();
        }
        rebuildNow();
    }
    return started;
}

void LiveResultsSharing::checkPortMovedFrom()
{
    if (m_movedFrom == 0 || !isSharing()) {
        m_portWatch.stop();
        return;
    }
    const Platform::ListeningSocket probe = Platform::listenOn(m_host, m_movedFrom);
    if (!probe.isOpen())
        return;
    Platform::closeSocket(probe.handle);
    m_portWatch.stop();
    emit portFreeAgain(m_movedFrom);
}

void LiveResultsSharing::stop()
{
    m_gather.stop();
    if (m_module)
        m_module->stop();
}

QStringList LiveResultsSharing::addresses() const
{
    return m_module ? m_module->addresses() : QStringList();
}

void LiveResultsSharing::rebuildNow()
{
    rebuild();
    if (m_encoder)
        m_encoder->waitUntilIdle();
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
    // The window only copies what the standings need, which takes no time whatever
    // the size of the meet: the rows are shared, block by block, until the window
    // next changes them. The standings, the page and the files are made on the encoder's thread.
    const MeetSheet &sheet = m_session.sheet();
    // The jump order goes along: ties and the vaulters with no height are listed in
    // it, and who is up follows it, whatever order the sheet is sorted in.
    m_encoder->submit([rows = sheet.rowBlocks(), numbers = sheet.numbers(),
                       jumpOrder = sheet.jumpOrder(), vaulters = sheet.vaulterCount(),
                       plan = sheet.barPlan(), barUp = sheet.barUp(), factors = m_session.factors(),
                       path = named ? source : todays, today = m_session.today(),
                       now = QDateTime::currentDateTime()] {
        MeetSheet copy;
        copy.setRows(rows, numbers);
        copy.jumpOrder() = jumpOrder;
        copy.setHeightUnit(plan.unit());
        copy.setBarPlan(plan);
        copy.setBarUp(barUp);
        copy.setVaulterCount(vaulters);
        ResultsDocument document = makeResultsDocument(copy, factors, path, now);
        document.date = today;
        return document;
    });
}
