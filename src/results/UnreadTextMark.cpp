// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnreadTextMark.h"

#include <algorithm>

namespace UnreadTextMark {

QString gradedText(const StandingRow &row)
{
    // A row that does not read plainly gets the star straight after its text, so "3.20" becomes
    // "3.20*".
    return row.readsPlainly() ? row.graded.text : row.graded.text + Mark;
}

QString noteText(const StandingRow &row)
{
    // The note leads with the mark and a space, matching the star that the legend explains.
    return row.readsPlainly() ? QString() : QString(Mark) + QLatin1Char(' ') + row.readingNote;
}

bool anyMarked(const QList<StandingRow> &rows)
{
    // False for an empty list.
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const StandingRow &row) { return !row.readsPlainly(); });
}

QString legend()
{
    return QStringLiteral("* Graded from a text the program does not read plainly (a height "
                          "read as 0 cm, an age code no group matches): check the entry.");
}

} // namespace UnreadTextMark
