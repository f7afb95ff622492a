// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptCopy.h"

#include "files/AtomicFile.h"
#include "files/FileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Far beyond what a data directory ever holds; the search ends somewhere.
constexpr int MostNumbers = 9999;

FileResult keepFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QStringLiteral("Could not keep %1 under another name: %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
}

// The bytes of path written to a new file called copy, replacing nothing.
FileResult copyWhole(const QString &path, const QString &copy)
{
    QFile source(path);
    if (!QFileInfo(path).isFile())
        return keepFailure(path, QStringLiteral("it is not a plain file"));
    if (!source.open(QIODevice::ReadOnly))
        return keepFailure(path, source.errorString());
    QByteArray bytes;
    const FileResult read = readWholeFile(source, bytes);
    if (!read.ok)
        return keepFailure(path, read.error);
    const FileResult written = writeFileAtomically(copy, bytes);
    if (!written.ok)
        return keepFailure(path, written.error);
    return FileResult::success();
}

} // namespace

namespace KeptCopy {

QString numberedName(const QString &path, int number)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString mark = QStringLiteral(" (%1)").arg(number);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString numbered = dot > 0 ? name.left(dot) + mark + name.mid(dot) : name + mark;
    return QDir(info.path()).filePath(numbered);
}

Outcome keepUnderFreeName(const QString &path)
{
    Outcome outcome;
    for (int number = 1; number <= MostNumbers; ++number) {
        const QString candidate = numberedName(path, number);
#ifdef Q_OS_UNIX
        // A link never replaces a name that is taken, so two copies of the program
        // can never keep their files under the same name.
        if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                     QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0) {
            outcome.result = syncFolderOf(candidate);
            if (outcome.result.ok)
                outcome.keptPath = candidate;
            return outcome;
        }
        const int error = errno;
        if (error == EEXIST)
            continue;
        // No links on this file system (or the file is no plain file): copy it.
        const bool noLinks = error == EPERM || error == EXDEV || error == ENOTSUP ||
                             error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
        if (!noLinks) {
            outcome.result = keepFailure(path, qt_error_string(error));
            return outcome;
        }
#endif
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        outcome.result = copyWhole(path, candidate);
        if (outcome.result.ok)
            outcome.keptPath = candidate;
        return outcome;
    }
    outcome.result =
        keepFailure(path, QStringLiteral("every numbered name up to %1 is taken").arg(MostNumbers));
    return outcome;
}

} // namespace KeptCopy
