// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QString>

// What the file system says about a file at one moment: enough to tell whether
// anybody wrote to it, replaced it or removed it since. A writer that replaces the
// file gives it a new file number; one that writes into it moves its change time,
// which no program can set back.
struct FileStamp : Platform::FileIdentity
{
    static FileStamp of(const QString &path);

    // A missing file or a regular file of no bytes: nothing that could be lost.
    bool holdsNothing() const { return !exists || (regular && size == 0); }

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
