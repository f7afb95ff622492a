// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>

// One window a data directory: two copies saving into the same day's file would
// keep each other's meet aside in turn until neither file held it. The first copy
// holds a lock file in the data directory and watches a request file beside it; a
// later copy writes a request there, which brings the first window to the front,
// and ends. QtCore alone, so that a start loads nothing of the network.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr);

    // True when no other copy runs on the data directory; this copy then holds it
    // until it ends. A lock left by a copy that was killed is taken over.
    bool claim();
    // Asks the copy that holds the data directory to show its window; true when the
    // request was written.
    bool raiseRunningCopy();

    QString dataDirectory() const { return m_dataDirectory; }

signals:
    // A later copy was started: the window should come to the front.
    void raiseRequested();

private:
    QString requestPath() const;
    void watchRequests();

    QString m_dataDirectory;
    QLockFile m_lock;
    QFileSystemWatcher m_watcher;
};
