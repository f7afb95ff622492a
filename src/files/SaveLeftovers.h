// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The temporary files a save leaves beside its target when the program is killed
// in the middle of it.
namespace SaveLeftovers {

// Whether a file name is one that a save of this program makes for a while: the
// temporary name of a dated meet file, a kept copy, the factor file or the results
// printout (the target's name, the program's own mark, six random letters).
bool isLeftoverName(const QString &fileName);

// Removes the leftovers in folder last modified before modifiedBefore; a save that
// is still running in another copy of the program keeps its file. Returns the names
// removed.
QStringList removeStale(const QString &folder, const QDateTime &modifiedBefore);

} // namespace SaveLeftovers
