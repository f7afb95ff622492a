// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReading.h"

#include <QFile>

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
