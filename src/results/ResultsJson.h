// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct ResultsDocument;

// The results as one JSON object (UTF-8), laid out in docs/results-json.md:
// "meet", "date", "generated", "factors" (only when there is such a line) and
// "standings", an array of one object per vaulter in standings order.
namespace ResultsJson {

QByteArray encode(const ResultsDocument &document);

} // namespace ResultsJson
