#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace {

FileResult saveFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(
        QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

// Gives up on the temporary file: the old file stays as it was and the temporary
// file is removed.
FileResult abandon(QSaveFile &file, const QString &path, const QString &reason)
{
    file.cancelWriting();
    (void)file.commit();
    return saveFailure(path, reason);
}

// For a file that exists but may not be replaced, Qt's own message repeats the
// name and leaves out why; the system knows (read-only file system, no access).
QString openFailureReason(const QSaveFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return qt_error_string(errno);
#endif
    return file.errorString();
}

// Writes every part in order; the system's reason on failure, else an empty text.
// A short write carries no reason; writing the rest either goes on or fails with
// the system's reason (a full disk, most often).
QString writeParts(QSaveFile &file, const QList<QByteArray> &parts)
{
#ifdef Q_OS_UNIX
    // Straight to the file, many parts per call: a sheet's blocks are written as
    // they are kept, with no copy into one buffer first.
    const int fd = file.handle();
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
#else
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
#endif
}

} // namespace

FileResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeFileAtomically(path, QList<QByteArray>{bytes});
}

FileResult writeFileAtomically(const QString &path, const QList<QByteArray> &parts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(path, openFailureReason(file, path));

    // commit() alone is not enough: it can report success after a write that the
    // disk refused while the buffer was flushed. So every step is checked here and
    // the temporary file is dropped at the first sign of trouble.
    const QString reason = writeParts(file, parts);
    if (!reason.isEmpty())
        return abandon(file, path, reason);
    if (!file.flush())
        return abandon(file, path, file.errorString());
    if (file.error() != QFileDevice::NoError)
        return abandon(file, path, file.errorString());

    // commit() syncs the file to disk before the rename. A sync of its own here
    // would make every save wait for the disk twice: a second sync still flushes
    // the disk's cache.
    if (!file.commit())
        return saveFailure(path, file.errorString());

    return syncFolderOf(path);
}

FileResult syncFolderOf(const QString &path)
{
#ifndef Q_OS_UNIX
    Q_UNUSED(path);
    return FileResult::success();
#else
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return FileResult::failure(
            QStringLiteral("Saved %1, but could not open its folder to sync it to disk: %2")
                .arg(QDir::toNativeSeparators(path), qt_error_string(error)));
    }
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the file itself is on disk.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        return FileResult::failure(
            QStringLiteral("Saved %1, but could not sync its folder to disk: %2")
                .arg(QDir::toNativeSeparators(path), qt_error_string(error)));
    }
    return FileResult::success();
#endif
}
