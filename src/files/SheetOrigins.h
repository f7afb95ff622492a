// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileStamp.h"

#include <QHash>
#include <QString>

// The files the sheet on screen descends from: today's file when start-up read it
// whole, the file it was opened from, and every file a save wrote it to since; each
// with its stamp from the moment this window last read or wrote it. Replacing such a
// file unchanged loses nothing the sheet does not hold; replacing any other file
// that holds something could lose a whole meet.
class SheetOrigins
{
public:
    // New Meet: the sheet descends from no file.
    void forgetAll() { m_files.clear(); }
    // Open Meet, or start-up: the sheet descends from this file alone.
    void onlyFrom(const QString &path, const FileStamp &stamp);
    // A save wrote the sheet to this file.
    void add(const QString &path, const FileStamp &stamp);

    bool descendsFrom(const QString &path) const;

    // True when the file at path holds something and the sheet does not descend
    // from it, or it changed on disk since this window last read or wrote it.
    bool mustKeepBeforeReplacing(const QString &path, const FileStamp &now) const;

private:
    static QString key(const QString &path);

    QHash<QString, FileStamp> m_files;
};
