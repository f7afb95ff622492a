// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPagedPaintDevice;
class QPainter;
struct ResultsDocument;

// The pages of the results PDF: the meet and its day at the top, the standings (or
// the divisions one after the other, each under its title) as a table whose heading
// row starts every page, "Page 2 of 5" at the foot.
namespace ResultsPdfPages {

// "Results: Spring Masters", "Results by division: Spring Masters".
QString documentTitle(const ResultsDocument &document);

// Draws the document on a painter already open on device, pages firstPage to
// lastPage only (1-based, 0 for no bound).
void draw(const ResultsDocument &document, QPagedPaintDevice &device, QPainter &painter,
          int firstPage = 0, int lastPage = 0);

} // namespace ResultsPdfPages
