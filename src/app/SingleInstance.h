// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>

// One window a data directory: two copies saving into the same day's file would
// keep each other's meet aside in turn until neither file held it. The first copy
// holds a lock file and watches a request file beside it; a later copy writes a
// request there, which brings the first window to the front, and ends. Both files
// lie in the user's runtime folder, named after the data directory, so that the
// data directory holds the official's files alone. QtCore alone, so that a start
// loads nothing of the network.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The lock and request files of dataDirectory go into lockDirectory.
    SingleInstance(const QString &dataDirectory, const QString &lockDirectory,
                   QObject *parent = nullptr);

    // The lock file of dataDirectory in lockDirectory, and the request file beside
    // it: "vaultrix-<16 hex digits of the folder's SHA-256>.lock" and ".raise".
    static QString lockPath(const QString &dataDirectory, const QString &lockDirectory);
    static QString requestPath(const QString &dataDirectory, const QString &lockDirectory);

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
    QString m_lockDirectory;
    QLockFile m_lock;
    QFileSystemWatcher m_watcher;
};
