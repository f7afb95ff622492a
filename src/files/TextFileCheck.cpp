// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFileCheck.h"

#include <QDir>
#include <QFile>

#include <cstring>

FileResult checkHoldsText(const QString &path)
{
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
