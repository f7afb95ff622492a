// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptCopy.h"

#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "files/MeetFile.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!QFileInfo(path).isFile())
        return keepFailure(path, QStringLiteral("it is not a plain file"));
    // Copied in memory: never more than the largest meet file is read to.
    QByteArray bytes;
    const FileResult read =
        readPlainFile(path, MeetFile::LargestFile, QStringLiteral("a copy to keep"), bytes);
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
        QString reason;
        switch (Platform::keepCopy(path, candidate, &reason)) {
        case Platform::CopyOutcome::Made:
            // The kept name is on disk before anything replaces the file.
            outcome.result = syncFolderOf(candidate);
            if (outcome.result.ok)
                outcome.keptPath = candidate;
            return outcome;
        case Platform::CopyOutcome::NameTaken:
            continue;
        case Platform::CopyOutcome::Failed:
            outcome.result = keepFailure(path, reason);
            return outcome;
        case Platform::CopyOutcome::NotPossible:
            break;
        }
        // No second name possible on this file system: copy the bytes.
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
