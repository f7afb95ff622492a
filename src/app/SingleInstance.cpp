// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr int AnswerMilliseconds = 3000;
const QByteArray RaiseRequest = "raise\n";

} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent), m_dataDirectory(QDir(dataDirectory).absolutePath()),
      m_lock(m_dataDirectory + QStringLiteral("/.vaultrix.lock"))
{
    // Never given up by age: a meet runs for hours. A copy that was killed leaves a
    // lock whose process is gone, and that one is taken over.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::serverName() const
{
    // One name a data directory and user, short enough for any socket path.
    const QByteArray hash =
        QCryptographicHash::hash(m_dataDirectory.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vaultrix-") + QString::fromLatin1(hash.toHex().left(24));
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_dataDirectory);
    if (!m_lock.tryLock(0)) {
        // No lock file can be made (a read-only folder): nothing to share it with
        // either, so the window runs and tells its save failures itself.
        return m_lock.error() != QLockFile::LockFailedError;
    }
    m_server = new QLocalServer(this);
    // A socket left by a killed copy is ours to replace: the lock is ours.
    QLocalServer::removeServer(serverName());
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(serverName())) {
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (socket->readAll().contains("raise"))
                        emit raiseRequested();
                    socket->disconnectFromServer();
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    return true;
}

bool SingleInstance::raiseRunningCopy()
{
    // The running copy may be starting up still: it listens just after it locks.
    const QDeadlineTimer deadline(AnswerMilliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(RaiseRequest);
            return socket.waitForBytesWritten(int(deadline.remainingTime()));
        }
        QThread::msleep(50);
    }
    return false;
}
