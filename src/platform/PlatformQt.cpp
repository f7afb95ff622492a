// SPDX-License-Identifier: GPL-3.0-or-later
// The form that uses Qt alone, for a system that is neither POSIX nor Windows; it
// is built and tested on Linux too. QSaveFile does the atomic replace; files have
// no number, so their times and sizes tell a change.
#include "platform/Platform.h"
#include "platform/PlatformShared.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// Gives up on the temporary file: the old file stays as it was and the temporary
// file is removed.
QString abandon(QSaveFile &file, const QString &path, const QString &reason)
{
    file.cancelWriting();
    (void)file.commit();
    return Platform::saveFailure(path, reason);
}

QString writeParts(QSaveFile &file, const QList<QByteArray> &parts)
{
    for (const QByteArray &part : parts) {
        qint64 done = 0;
        while (done < part.size()) {
            const qint64 written = file.write(part.constData() + done, part.size() - done);
            if (written <= 0)
                return written < 0 ? file.errorString()
                                   : QStringLiteral("the file took no more data");
            done += written;
        }
    }
    return QString();
}

} // namespace

namespace Platform {

QString form()
{
    return QStringLiteral("qt");
}

QString replaceFile(const QString &path, const QList<QByteArray> &parts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(path, file.errorString());

    // commit() alone is not enough: it can report success after a write that the
    // disk refused while the buffer was flushed. So every step is checked here and
    // the temporary file is dropped at the first sign of trouble.
    if (!takeDiskSpace(path, parts))
        return abandon(file, path, QStringLiteral("No space left on device"));
    const QString reason = writeParts(file, parts);
    if (!reason.isEmpty())
        return abandon(file, path, reason);
    if (takeRefusedFlush())
        return abandon(file, path, QStringLiteral("No space left on device"));
    if (!file.flush())
        return abandon(file, path, file.errorString());
    if (file.error() != QFileDevice::NoError)
        return abandon(file, path, file.errorString());
    if (!file.commit())
        return saveFailure(path, file.errorString());
    return QString();
}

QString syncFolderOf(const QString &)
{
    // Qt has no way to flush a folder; QSaveFile's rename is as far as it goes.
    return QString();
}

FileIdentity identityOf(const QString &path)
{
    FileIdentity identity;
    const QFileInfo info(path);
    if (!info.exists())
        return identity;
    identity.exists = true;
    identity.regular = info.isFile();
    identity.size = info.size();
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    identity.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return identity;
}

CopyOutcome keepCopy(const QString &path, const QString &copy, QString *)
{
    Q_UNUSED(path);
    // QFile::link() makes a shortcut, not a second name: the caller copies.
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        return CopyOutcome::NameTaken;
    return CopyOutcome::NotPossible;
}

void lowerCurrentThreadPriority(int niceness)
{
    Q_UNUSED(niceness);
    if (QThread *thread = QThread::currentThread())
        thread->setPriority(QThread::LowPriority);
}

QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

QString runtimeDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vaultrix");
}

QByteArray platformWithoutScreen()
{
    return QByteArrayLiteral("offscreen");
}

void useParentConsole() {}

} // namespace Platform
