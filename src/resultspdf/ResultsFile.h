// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QString>

struct ResultsDocument;

// Writes a results file in the format of its name's extension (.csv, .html, .htm,
// .json or .pdf), atomically. The window's Export Results... and the command line's
// --export both end here. A PDF needs a QGuiApplication; the other formats need
// none.
namespace ResultsFile {

FileResult write(const ResultsDocument &document, const QString &path);

} // namespace ResultsFile
