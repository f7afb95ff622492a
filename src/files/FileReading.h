// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QString>

class QFile;

// Appends every byte of an open file to bytes, whatever its size. On a read error
// the bytes read so far stay in bytes and the failure carries the system's reason.
FileResult readWholeFile(QFile &file, QByteArray &bytes);

// Fails, naming the file as what (say "a meet file"), when path is a folder, a
// device or a pipe (reading one could wait for ever or never end), or a file larger
// than largest bytes; passes a plain file within that, and a path with nothing
// there, which the caller's open then reports. Links are followed.
FileResult checkPlainFile(const QString &path, qint64 largest, const QString &what);

// checkPlainFile, then every byte of the file, never more than largest. On a read
// error, partial says that bytes hold what arrived before it, and error starts
// "Could not read all of" the file.
struct [[nodiscard]] PlainFileRead : FileResult
{
    bool partial = false;
};
PlainFileRead readPlainFile(const QString &path, qint64 largest, const QString &what,
                            QByteArray &bytes);
