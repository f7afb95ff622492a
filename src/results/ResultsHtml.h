// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct ResultsDocument;

// The results as one self-contained web page (UTF-8): no outside fonts, scripts or
// images. A heading with the meet and its day, then one table in standings order
// whose first columns are place, name, age, cleared and graded height (each in feet
// and inches over centimetres), then group, attempts, misses, the bar to lead and
// the record. On a narrow screen the table scrolls sideways beside a fixed first
// view of those five columns; printed, it fills the page width with the heading row
// repeated on every page. Every text from the sheet is escaped.
namespace ResultsHtml {

QByteArray encode(const ResultsDocument &document);

} // namespace ResultsHtml
