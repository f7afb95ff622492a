// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QString>
#include <QStringList>

// The meet files last opened or saved, newest first, for File > Open Recent. The
// list is the user's, not the meet's: it lives in the user's configuration folder
// ("~/.config/vaultrix/recentMeets.txt"), one absolute path a line, UTF-8, so
// that the data directory holds only meets and factors.
namespace RecentMeets {

inline constexpr int Count = 5;

QString path();
// The files listed, newest first, those no longer on disk left out.
QStringList list();
// Puts file first, drops an older mention of it and anything past Count, and
// writes the list atomically.
FileResult remember(const QString &file);

} // namespace RecentMeets
