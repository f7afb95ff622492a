// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files a hostile or careless hand puts where the program reads a meet or factor
// file, made by name so that start-up, Open Meet and --export meet the same ones.
#include "support/FileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace HostileFiles {

// Ann and Bob of a file written on a system that ends lines with CR alone.
inline const QByteArray CrLineEnds = "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r"
                                     "Bob Hart>M30>12-6>381> 12-6>381>12-6\r";

// Makes kind at path; false where this system cannot make it (no pipes, no
// sparse files, no links).
inline bool make(const QString &kind, const QString &path)
{
    QFile::remove(path);
    if (kind == QLatin1String("empty"))
        return writeBytes(path, {});
    if (kind == QLatin1String("binary"))
        return writeBytes(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(64));
    if (kind == QLatin1String("NUL bytes"))
        return writeBytes(path,
                          "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n" + QByteArray(100, '\0'));
    if (kind == QLatin1String("random bytes")) {
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        QRandomGenerator random(33);
        for (char &c : bytes)
            c = char(random.bounded(256));
        return writeBytes(path, bytes);
    }
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("CR line ends"))
        return writeBytes(path, CrLineEnds);
    if (kind == QLatin1String("crowded line"))
        return writeBytes(path, "Ann Lee>M37>12-6>381> 13-0.3>397>12-6XO\r\n"
                                "Bob>Hart>M30>12-6>381> 12-6>381>12-6\r\n");
    if (kind == QLatin1String("50 MB name"))
        return writeBytes(path, QByteArray(50 * 1024 * 1024, 'A') +
                                    ">M37>12-6>381> 13-0.3>397>12-6O\r\n");
    if (kind == QLatin1String("factor -5"))
        return writeBytes(path, QByteArray(" -5 \r\n").repeated(41));
    if (kind == QLatin1String("factor 1e308"))
        return writeBytes(path, " 1 \r\n 1e308 \r\n");
    if (kind == QLatin1String("3 GB sparse") || kind == QLatin1String("8 GB sparse")) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.resize(qint64(kind.front().digitValue()) << 30);
    }
#ifndef _WIN32
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("endless device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
#endif
    return false;
}

} // namespace HostileFiles
