// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// One name per data directory, whatever its path looks like: the same folder
// always gives the same name, two folders never share one.
QString keyOf(const QString &dataDirectory)
{
    QString path = QDir::cleanPath(QDir(dataDirectory).absolutePath());
#ifdef Q_OS_WIN
    path = path.toLower(); // one folder, however its letters are typed
#endif
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vaultrix-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, const QString &lockDirectory,
                               QObject *parent)
    : QObject(parent), m_dataDirectory(QDir(dataDirectory).absolutePath()),
      m_lockDirectory(lockDirectory), m_lock(lockPath(dataDirectory, lockDirectory))
{
    // Never given up by age: a meet runs for hours. A copy that was killed leaves a
    // lock whose process is gone, and that one is taken over.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::lockPath(const QString &dataDirectory, const QString &lockDirectory)
{
    return lockDirectory + QLatin1Char('/') + keyOf(dataDirectory) + QStringLiteral(".lock");
}

QString SingleInstance::requestPath(const QString &dataDirectory, const QString &lockDirectory)
{
    return lockDirectory + QLatin1Char('/') + keyOf(dataDirectory) + QStringLiteral(".raise");
}

QString SingleInstance::requestPath() const
{
    return requestPath(m_dataDirectory, m_lockDirectory);
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_dataDirectory);
    QDir().mkpath(m_lockDirectory);
    if (!m_lock.tryLock(0)) {
        // No lock file can be made (a read-only folder): nothing to share it with
        // either, so the window runs and tells its save failures itself.
        return m_lock.error() != QLockFile::LockFailedError;
    }
    watchRequests();
    return true;
}

void SingleInstance::watchRequests()
{
    // Emptied, so that only a request written from now on counts.
    QFile requests(requestPath());
    if (!requests.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    requests.close();
    m_watcher.addPath(requestPath());
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        QFile file(requestPath());
        const bool asked = file.open(QIODevice::ReadOnly) && file.size() > 0;
        file.close();
        if (!asked)
            return;
        emit raiseRequested();
        // Ready for the next request; an editor that replaced the file drops the watch.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
        if (!m_watcher.files().contains(requestPath()))
            m_watcher.addPath(requestPath());
    });
}

bool SingleInstance::raiseRunningCopy()
{
    QFile requests(requestPath());
    if (!requests.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return requests.write("raise\n") > 0 && requests.flush();
}
