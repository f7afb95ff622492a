// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX form (Linux): file descriptors, inodes, links and thread niceness.
#include "platform/Platform.h"
#include "platform/PlatformShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Syncs folder, so that a name just made in it survives a power cut; messages
// name path, the file that was saved.
QString syncFolder(const QString &folder, const QString &path)
{
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return QStringLiteral("Saved %1, but could not open its folder to sync it to disk: %2")
            .arg(QDir::toNativeSeparators(path), qt_error_string(error));
    }
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the file itself is on disk.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        return QStringLiteral("Saved %1, but could not sync its folder to disk: %2")
            .arg(QDir::toNativeSeparators(path), qt_error_string(error));
    }
    return QString();
}

// Writes every part in order, many parts per call: a sheet's blocks are written
// as they are kept, with no copy into one buffer first. The system's reason on
// failure, else an empty text. A short write carries no reason; writing the rest
// either goes on or fails with the system's reason (a full disk, most often).
QString writeParts(int fd, const QList<QByteArray> &parts)
{
    qsizetype next = 0;
    qsizetype offset = 0; // bytes of parts[next] already written
    while (next < parts.size()) {
        iovec vectors[64];
        int count = 0;
        for (qsizetype i = next; i < parts.size() && count < 64 && count < IOV_MAX; ++i) {
            const QByteArray &part = parts.at(i);
            const qsizetype skip = i == next ? offset : 0;
            if (part.size() - skip <= 0)
                continue;
            vectors[count].iov_base = const_cast<char *>(part.constData()) + skip;
            vectors[count].iov_len = size_t(part.size() - skip);
            ++count;
        }
        if (count == 0)
            break;
        const ssize_t written = ::writev(fd, vectors, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return qt_error_string(errno);
        if (written == 0)
            return QStringLiteral("the file took no more data");
        // Move past what went out.
        qint64 left = written;
        while (left > 0 && next < parts.size()) {
            const qint64 rest = parts.at(next).size() - offset;
            if (left >= rest) {
                left -= rest;
                ++next;
                offset = 0;
            } else {
                offset += left;
                left = 0;
            }
        }
        while (next < parts.size() && parts.at(next).size() == offset) {
            ++next;
            offset = 0;
        }
    }
    return QString();
}

// 0 or the system's error.
int syncToDisk(int fd)
{
    if (Platform::takeRefusedFlush())
        return ENOSPC;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// The permissions a file made by open(..., 0666) gets.
mode_t permissionsOfNewFile()
{
#ifdef Q_OS_LINUX
    // Read without changing it: setting the mask, even for a moment, would give
    // files made meanwhile by other threads the wrong permissions.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("\nUmask:");
        if (at >= 0) {
            bool ok = false;
            const qsizetype end = text.indexOf('\n', at + 1);
            const uint mask =
                text.mid(at + 7, end < 0 ? -1 : end - at - 7).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mode_t(mask);
        }
    }
#endif
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file that a save through a symbolic link replaces: the link's target, so
// that the link stays.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

// Writes the file through a temporary file of the same folder named
// "<name>.vaultrix-unsaved-XXXXXX" (the leftovers start-up removes): written, synced,
// closed and renamed, every step checked, so that a sync the disk refused is a
// failed save. The rename is on disk once the folder is synced.
QString writeThroughTemporaryFile(const QString &path, const QList<QByteArray> &parts)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat existing;
    const bool exists = ::stat(native.constData(), &existing) == 0;
    // A file that may not be replaced, or a folder, is refused before any
    // temporary file is made.
    if (exists && ::access(native.constData(), W_OK) != 0)
        return Platform::saveFailure(path, qt_error_string(errno));
    if (exists && S_ISDIR(existing.st_mode))
        return Platform::saveFailure(path, QStringLiteral("Filename refers to a directory"));

    struct stat link;
    const bool isLink = ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    const QString target = isLink ? followLinks(path) : path;
    const QByteArray targetName = isLink ? QFile::encodeName(target) : native;

    QByteArray temporary = targetName + Platform::TemporaryNameMark + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Platform::saveFailure(path, qt_error_string(errno));

    // The old file stays as it was; the temporary file goes.
    auto abandon = [&](const QString &reason, bool stillOpen) {
        if (stillOpen)
            ::close(fd);
        ::unlink(temporary.constData());
        return Platform::saveFailure(path, reason);
    };

    // A replaced file keeps its permissions; a new one gets what any new file would.
    // A file system without permissions (a memory stick) refuses this, which
    // harms nothing, so it is not a reason to give up the save.
    (void)::fchmod(fd, exists ? (existing.st_mode & 0777) : permissionsOfNewFile());

    if (!Platform::takeDiskSpace(target, parts))
        return abandon(qt_error_string(ENOSPC), true);
    const QString reason = writeParts(fd, parts);
    if (!reason.isEmpty())
        return abandon(reason, true);
    if (const int error = syncToDisk(fd))
        return abandon(qt_error_string(error), true);
    // The file is on disk by now, and an interrupted close has still closed it.
    if (::close(fd) != 0 && errno != EINTR)
        return abandon(qt_error_string(errno), false);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return abandon(qt_error_string(errno), false);

    return syncFolder(QFileInfo(target).absolutePath(), path);
}

} // namespace

namespace Platform {

QString form()
{
    return QStringLiteral("posix");
}

QString replaceFile(const QString &path, const QList<QByteArray> &parts)
{
    return writeThroughTemporaryFile(path, parts);
}

QString syncFolderOf(const QString &path)
{
    return syncFolder(QFileInfo(path).absolutePath(), path);
}

FileIdentity identityOf(const QString &path)
{
    FileIdentity identity;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Something may well be there that this user may not look at (a folder
        // without search permission, a link that goes round in circles).
        identity.exists = errno != ENOENT && errno != ENOTDIR;
        return identity;
    }
    identity.exists = true;
    identity.regular = S_ISREG(status.st_mode);
    identity.size = qint64(status.st_size);
    identity.device = quint64(status.st_dev);
    identity.file = quint64(status.st_ino);
    identity.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    identity.changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return identity;
}

CopyOutcome keepCopy(const QString &path, const QString &copy, QString *reason)
{
    // A link never replaces a name that is taken, so two copies of the program
    // can never keep their files under the same name.
    if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                 QFile::encodeName(copy).constData(), AT_SYMLINK_FOLLOW) == 0)
        return CopyOutcome::Made;
    const int error = errno;
    if (error == EEXIST)
        return CopyOutcome::NameTaken;
    // No links on this file system (or the file is no plain file).
    const bool noLinks = error == EPERM || error == EXDEV || error == ENOTSUP ||
                         error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
    if (noLinks)
        return CopyOutcome::NotPossible;
    *reason = qt_error_string(error);
    return CopyOutcome::Failed;
}

void lowerCurrentThreadPriority(int niceness)
{
    // The batch policy's threads never interrupt the window when they wake (a woken
    // thread of normal policy may, whatever its niceness).
#ifdef SCHED_BATCH
    sched_param parameters{};
    parameters.sched_priority = 0;
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &parameters);
#endif
#ifdef Q_OS_LINUX
    // On Linux the niceness belongs to each thread, named by its thread id.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), niceness);
#else
    Q_UNUSED(niceness);
#endif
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
    // XDG_RUNTIME_DIR, which only the user may enter; Qt makes one in /tmp if unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QByteArray platformWithoutScreen()
{
    return QByteArrayLiteral("offscreen");
}

void useParentConsole()
{
    // A program's output always goes where it was started from.
}

} // namespace Platform
