// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

void fuzzFailure(const char *check, const char *file, int line, const QString &detail)
{
    // Flushes stderr before abort(), which ends the process at once, so the report is out before
    // it stops.
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s\n  at %s:%d\n  %s\n", check, file, line,
                 detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString fuzzShow(const QString &text)
{
    QString shown = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\' && u != '"')
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    return shown + QLatin1Char('"');
}

QString fuzzShow(const QByteArray &bytes)
{
    QString shown = QStringLiteral("bytes \"");
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The byte form works the same way with \xHH, so a line feed shows as \x0a.
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"')
            shown += QLatin1Char(char(b));
        else
            shown += QStringLiteral("\\x%1").arg(unsigned(b), 2, 16, QLatin1Char('0'));
    }
    return shown + QLatin1Char('"');
}

QString fuzzScratchPath(const QString &name)
{
    // Static, so every call shares one folder, made on first use and removed at exit. Calling
    // again with the same name gives the same path.
    static QTemporaryDir folder;
    if (!folder.isValid())
        fuzzFailure("scratch folder", __FILE__, __LINE__, folder.errorString());
    return folder.filePath(name);
}

void fuzzWriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate keeps a shorter input from leaving the tail of the last one. A short write fails
    // the run just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("write scratch file", __FILE__, __LINE__, file.errorString());
}
