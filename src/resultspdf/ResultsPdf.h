// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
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

// Draws the document in the same layout on any paged device (a printer), whose
// page layout is used as it is set; pages firstPage to lastPage only (1-based, 0
// for no bound). False when nothing could be drawn.
bool paint(const ResultsDocument &document, QPagedPaintDevice &device, int firstPage = 0,
           int lastPage = 0);

// Draws the document and writes it to path atomically: an older file stays whole
// until the new one is complete on disk.
FileResult write(const ResultsDocument &document, const QString &path,
                 const QPageSize &pageSize = defaultPageSize());

} // namespace ResultsPdf
