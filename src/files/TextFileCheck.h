// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QString>

// Fails when the file holds a NUL byte, which no text file holds: a photo or a
// program chosen by mistake would otherwise be read as hundreds of garbage rows.
// A file that cannot be opened or read passes: the loader reports that itself. A
// folder, a pipe, a device or a file larger than any meet fails without being
// opened (checkPlainFile). The error names the file and ends without a full stop,
// for the caller to go on.
FileResult checkHoldsText(const QString &path);

// Fails when a line of the file is not a meet line, seven fields separated by ">":
// a results export or any other text file opened by mistake would otherwise become
// as many "vaulters" as it has lines; a line of more than seven fields would fold
// other vaulters into its record. Lines end as MeetFile::readRows ends them. The
// error names the first such line. Other files pass or fail as above.
FileResult checkMeetLines(const QString &path);
