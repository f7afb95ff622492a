// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Replaces the file at path with bytes in one step: a temporary file in the same
// folder is written, flushed and synced to disk, then renamed over the old file,
// and the folder is synced. Every write is checked, so a save the disk did not
// take is never reported as done; whenever anything fails the old file stays whole
// and the temporary file is removed. The sync to disk is checked too on Linux
// (fsync of the file and its folder) and on Windows (FlushFileBuffers, and a
// rename that writes through); the form built on Qt alone syncs through QSaveFile,
// which does not report a sync that failed, nor syncs the folder. On Linux a file
// reached through a symbolic link is replaced where the link points, and keeps its
// permissions; on Windows the file itself is replaced, a link included, and takes
// the folder's permissions.
FileResult writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same with the file's bytes given as parts in order, written straight out
// without first joining them into one buffer.
FileResult writeFileAtomically(const QString &path, const QList<QByteArray> &parts);

// Syncs the folder that holds path, so that a name just made in it survives a
// power cut. A file system that cannot sync a folder counts as success.
FileResult syncFolderOf(const QString &path);
