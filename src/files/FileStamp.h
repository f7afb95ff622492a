// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// What the file system says about a file at one moment: enough to tell whether
// anybody wrote to it, replaced it or removed it since. A writer that replaces the
// file gives it a new inode; one that writes into it moves its change time, which
// no program can set back.
struct FileStamp
{
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileStamp of(const QString &path);

    // A missing file or a regular file of no bytes: nothing that could be lost.
    bool holdsNothing() const { return !exists || (regular && size == 0); }

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
