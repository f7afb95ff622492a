// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Replaces the file at path with bytes in one step: a temporary file in the same
// folder is written, flushed and synced to disk, then renamed over the old file,
// and the folder is synced. Every step is checked, the file's sync included, so a
// save the disk did not take is never reported as done; whenever anything fails
// the old file stays whole and the temporary file is removed. A file reached
// through a symbolic link is replaced where the link points, and keeps its
// permissions.
FileResult writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same with the file's bytes given as parts in order, written straight out
// without first joining them into one buffer.
FileResult writeFileAtomically(const QString &path, const QList<QByteArray> &parts);

// Syncs the folder that holds path, so that a name just made in it survives a
// power cut. A file system that cannot sync a folder counts as success.
FileResult syncFolderOf(const QString &path);
