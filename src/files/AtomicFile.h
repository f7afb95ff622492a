#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes in one step: a temporary file in the same
// folder is written, flushed and synced to disk, then renamed over the old file,
// and the folder is synced. Whenever anything fails the old file stays whole.
FileResult writeFileAtomically(const QString &path, const QByteArray &bytes);
