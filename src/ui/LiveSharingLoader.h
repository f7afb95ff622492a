// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveSharingModule.h"

#include <QString>

#include <memory>

// Loads the live results sharing module on first use and keeps it loaded. A
// program started in its build tree loads the module built beside it; an installed
// one, the module installed in the package's private library folder.
namespace LiveSharingLoader {

// A new instance of the module, or null with a sentence for the status line.
std::unique_ptr<LiveSharingModule> create(QString *error = nullptr);

// The file the module is loaded from.
QString modulePath();

} // namespace LiveSharingLoader
