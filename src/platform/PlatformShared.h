// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

// What the three forms share; not for use outside this folder.
namespace Platform {

// True when a test asked for this flush to fail.
bool takeRefusedFlush();

// "Could not save <path>: <reason>", the path as the system writes it.
QString saveFailure(const QString &path, const QString &reason);

} // namespace Platform
