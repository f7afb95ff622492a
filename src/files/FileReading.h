// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>

class QFile;

// Appends every byte of an open file to bytes, whatever its size. On a read error
// the bytes read so far stay in bytes and the failure carries the system's reason.
FileResult readWholeFile(QFile &file, QByteArray &bytes);
