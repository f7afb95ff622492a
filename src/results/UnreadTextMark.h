// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/StandingRow.h"

#include <QLatin1Char>
#include <QList>
#include <QString>

// How every view of the results marks a vaulter graded from a text that does not
// read plainly (StandingRow::readingNote): a star after the graded height, the
// note with the vaulter where there is room for it, and a legend under the list.
// Nothing else changes: the numbers are those the program computed from the text.
namespace UnreadTextMark {

inline constexpr QLatin1Char Mark('*');

// The graded height's text, with the mark when the row carries it.
QString gradedText(const StandingRow &row);
// "* No age group matches X9: not graded"; empty for a row that reads plainly.
QString noteText(const StandingRow &row);
bool anyMarked(const QList<StandingRow> &rows);
// The line under a list that holds a marked vaulter.
QString legend();

} // namespace UnreadTextMark
