// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFileCheck.h"

#include "files/FileReading.h"
#include "files/MeetFile.h"
#include "text/FileTextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

FileResult checkHoldsText(const QString &path)
{
    // Before any open: opening a pipe waits for a writer that may never come.
    const FileResult plain =
        checkPlainFile(path, MeetFile::LargestFile, QStringLiteral("a meet file"));
    if (!plain.ok)
        return plain;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::success();
    constexpr qint64 Chunk = 1 << 16;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), Chunk);
        if (got <= 0)
            return FileResult::success();
        if (std::memchr(buffer.constData(), 0, size_t(got)))
            return FileResult::failure(
                QStringLiteral("%1 is not a meet file: it holds bytes that no text file holds "
                               "(is it a picture?)")
                    .arg(QDir::toNativeSeparators(path)));
    }
}

FileResult checkMeetLines(const QString &path)
{
    QByteArray bytes;
    const PlainFileRead read =
        readPlainFile(path, MeetFile::LargestFile, QStringLiteral("a meet file"), bytes);
    if (!read.ok)
        return read.partial || !QFileInfo::exists(path) ? FileResult::success() : FileResult(read);
    // The loader reads one row a line, ended as it ends them; the end of the last
    // line ends the file.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return FileResult::success();
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // ">" is one byte in both encodings a meet file is written in.
        if (lines.at(i).count('>') == 6)
            continue;
        QString shown = Text::decodeFileText(lines.at(i)).trimmed();
        if (shown.size() > 40)
            shown = shown.left(40) + QStringLiteral("...");
        return FileResult::failure(
            QStringLiteral("%1 is not a meet file: line %2 (\"%3\") is not seven fields "
                           "separated by \">\"")
                .arg(QDir::toNativeSeparators(path), QString::number(i + 1), shown));
    }
    return FileResult::success();
}
