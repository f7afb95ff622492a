// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QString>

struct ResultsDocument;

// Writing a results file in the format its name asks for.
//
// An export runs in three steps, the same from the window and the command line:
//   1. the document: makeResultsDocument() from the sheet on screen, or
//      loadResultsDocument() from a meet file;
//   2. the format: formatForPath(OUT);
//   3. the file: exportResults() for CSV, HTML and JSON; for PDF the caller draws
//      the document with the PDF renderer above this layer (ResultsPdf) instead;
//      ResultsFile::write() there does either.
namespace ResultsExport {

enum class Format {
    Unknown,
    Csv,  // .csv
    Html, // .html or .htm
    Json, // .json
    Pdf,  // .pdf: drawn above this layer, which links QtCore only
};

// By the file name's extension, whatever its letter case.
Format formatForPath(const QString &path);

// The file name extensions the formats go by, for a save dialog: "csv", "html", ...
QString extension(Format format);

// The bytes of a text format; empty for Pdf and Unknown.
QByteArray encode(const ResultsDocument &document, Format format);

// Writes the document to path in the format of its extension, atomically: the old
// file, if any, stays whole until the new one is complete on disk. Fails with a
// one-line reason for an unknown extension, for .pdf (which needs the PDF
// renderer: check formatForPath first), and for a file that cannot be written.
FileResult exportResults(const ResultsDocument &document, const QString &path);

} // namespace ResultsExport
