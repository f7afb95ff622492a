// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct ResultsDocument;

// The standings as comma-separated values (RFC 4180): UTF-8 behind a byte order
// mark, so that spreadsheet programs read names in any script; lines end in CR LF;
// a field holding a comma, a quote or a line break is quoted, its quotes doubled.
// A text field that begins with =, +, -, @, a tab or a carriage return starts with
// an apostrophe, so that a spreadsheet shows it as text and never runs it as a
// formula; numbers (place, centimetres, attempts, misses) are written as numbers.
// One header row, then one line per vaulter in standings order. Place is the
// number or NH; a height that is not there, and the attempts of an unplaced
// vaulter, are empty fields. Centimetres are written with a point. A graded height
// ending in "*" was graded from a text that does not read plainly (UnreadTextMark).
namespace ResultsCsv {

inline constexpr QLatin1String
    HeaderRow("Place,Name,Age,Group,Cleared,Cleared cm,Graded,Graded cm,Attempts at cleared,Misses,"
              "Record,To lead,To lead cm,Factor,Age-graded %");

QByteArray encode(const ResultsDocument &document);

} // namespace ResultsCsv
