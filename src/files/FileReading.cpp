// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FileResult readWholeFile(QFile &file, QByteArray &bytes)
{
    constexpr qint64 Chunk = 1 << 16;
    // One buffer for the whole file where its size is known; the loop still reads to
    // the real end, so a file that grows or shrinks meanwhile is read as it is.
    const qint64 expected = file.size() - file.pos();
    if (expected > 0 && expected < (qint64(1) << 30))
        bytes.reserve(bytes.size() + qsizetype(expected) + Chunk);
    for (;;) {
        const qsizetype had = bytes.size();
        bytes.resize(had + Chunk);
        const qint64 got = file.read(bytes.data() + had, Chunk);
        if (got <= 0) {
            bytes.resize(had);
            if (got < 0)
                return FileResult::failure(file.errorString());
            return FileResult::success();
        }
        bytes.resize(had + got);
    }
}

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes < 10 * 1024 * 1024 ? 1 : 0);
}

FileResult tooLarge(const QString &path, qint64 size, qint64 largest, const QString &what)
{
    return FileResult::failure(
        QStringLiteral("%1 is too large for %2: %3 MB, where %2 holds at "
                       "most %4 MB")
            .arg(QDir::toNativeSeparators(path), what, megabytes(size), megabytes(largest)));
}

} // namespace

FileResult checkPlainFile(const QString &path, qint64 largest, const QString &what)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::success();
    const QString shown = QDir::toNativeSeparators(path);
    if (info.isDir())
        return FileResult::failure(QStringLiteral("%1 is a folder, not %2").arg(shown, what));
    // Only what the system says is no plain file: where its type could not be
    // had (a folder on the way that may not be searched), the open fails at once
    // and says why, as it cannot wait on a pipe either.
    if (!info.isFile() && info.lastModified().isValid()) {
        return FileResult::failure(
            QStringLiteral("%1 is not %2 but a device or a pipe, which is never read")
                .arg(shown, what));
    }
    if (info.isFile() && info.size() > largest)
        return tooLarge(path, info.size(), largest, what);
    return FileResult::success();
}

PlainFileRead readPlainFile(const QString &path, qint64 largest, const QString &what,
                            QByteArray &bytes)
{
    const FileResult plain = checkPlainFile(path, largest, what);
    if (!plain.ok)
        return {plain};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {FileResult::failure(QStringLiteral("Could not open %1: %2")
                                        .arg(QDir::toNativeSeparators(path), file.errorString()))};
    }
    // Never past the bound, even for a file that grows while it is read.
    constexpr qint64 Chunk = 1 << 16;
    bytes.reserve(qsizetype(qMin(file.size(), largest)) + 1);
    for (;;) {
        const qsizetype had = bytes.size();
        const qint64 want = qMin<qint64>(Chunk, largest + 1 - had);
        bytes.resize(had + qsizetype(want));
        const qint64 got = file.read(bytes.data() + had, want);
        bytes.resize(had + qsizetype(qMax<qint64>(got, 0)));
        if (got < 0) {
            return {
                FileResult::failure(QStringLiteral("Could not read all of %1: %2")
                                        .arg(QDir::toNativeSeparators(path), file.errorString())),
                true};
        }
        if (bytes.size() > largest) {
            bytes.clear();
            return {tooLarge(path, qMax(file.size(), largest + 1), largest, what)};
        }
        if (got == 0)
            return {FileResult::success()};
    }
}
