// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One window a data directory: two copies saving into the same day's file would
// keep each other's meet aside in turn until neither file held it. The first copy
// holds a lock file in the data directory and listens for later copies; a later
// copy asks it to bring its window to the front and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr);

    // True when no other copy runs on the data directory; this copy then holds it
    // until it ends. A lock left by a copy that was killed is taken over.
    bool claim();
    // Asks the copy that holds the data directory to show its window; true when it
    // answered.
    bool raiseRunningCopy();

    QString dataDirectory() const { return m_dataDirectory; }

signals:
    // A later copy was started: the window should come to the front.
    void raiseRequested();

private:
    QString serverName() const;

    QString m_dataDirectory;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
