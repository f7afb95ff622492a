// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

// What the three forms share; not for use outside this folder.
namespace Platform {

// True when a test asked for this flush to fail.
bool takeRefusedFlush();

// False when a test put path on a small disk without room for parts; otherwise
// true, and the room the file takes there is counted as used.
bool takeDiskSpace(const QString &path, const QList<QByteArray> &parts);

// "Could not save <path>: <reason>", the path as the system writes it.
QString saveFailure(const QString &path, const QString &reason);

} // namespace Platform
