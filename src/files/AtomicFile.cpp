#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

#ifdef Q_OS_UNIX
// After a rename only a sync of the folder makes the new name survive a power cut.
FileResult syncFolder(const QString &path)
{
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
}
#endif

} // namespace

FileResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(path, openFailureReason(file, path));

    // commit() alone is not enough: it can report success after a write that the
    // disk refused while the buffer was flushed. So every step is checked here and
    // the temporary file is dropped at the first sign of trouble.
    // A short write carries no reason; writing the rest either goes on or fails
    // with the system's reason (a full disk, most often).
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason =
                written < 0 ? file.errorString() : QStringLiteral("the file took no more data");
            return abandon(file, path, reason);
        }
        done += written;
    }
    if (!file.flush())
        return abandon(file, path, file.errorString());
    if (file.error() != QFileDevice::NoError)
        return abandon(file, path, file.errorString());

#ifdef Q_OS_UNIX
    int synced;
    do {
        synced = ::fsync(file.handle());
    } while (synced != 0 && errno == EINTR);
    if (synced != 0)
        return abandon(file, path, qt_error_string(errno));
#endif

    if (!file.commit())
        return saveFailure(path, file.errorString());

#ifdef Q_OS_UNIX
    return syncFolder(path);
#else
    return FileResult::success();
#endif
}
