// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

struct ResultsDocument;

// The results as a PDF: portrait pages with the meet and its day at the top, the
// standings as a table whose heading row starts every page, "Page 2 of 5" at the
// foot. Long names and records wrap inside their column, so nothing is cut off.
//
// Drawing needs a QGuiApplication (fonts); no widgets.
namespace ResultsPdf {

// Letter where the system measures in US units, A4 everywhere else.
QPageSize defaultPageSize();

// The PDF's bytes; empty when nothing could be drawn (no QGuiApplication).
QByteArray render(const ResultsDocument &document, const QPageSize &pageSize);

// Draws the document and writes it to path atomically: an older file stays whole
// until the new one is complete on disk.
FileResult write(const ResultsDocument &document, const QString &path,
                 const QPageSize &pageSize = defaultPageSize());

} // namespace ResultsPdf
