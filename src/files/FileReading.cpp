#include "FileReading.h"

#include <QFile>

FileResult readWholeFile(QFile &file, QByteArray &bytes)
{
    constexpr qint64 Chunk = 1 << 16;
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
