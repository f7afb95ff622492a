// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class MeetSheet;

// What the sort buttons sort by.
enum class SortKey {
    Name,         // ascending as upper-cased text
    AgeCode,      // the same
    Height,       // descending as centimetres
    GradedHeight, // descending as graded centimetres
    JumpOrder,    // back into the jump order (MeetSheet::jumpOrder)
};

// The key of a sort button's key word: "name", "age", "height", "graded", "jump".
std::optional<SortKey> sortKeyNamed(const QString &word);

// Reorders the rows by the key. The row numbers, the marker columns and every
// column's current item stay in place.
//
// The order is that of a plain exchange sort (for each position i, every later
// row whose key goes strictly before row i's is swapped into i), which is not
// stable: rows A 300, B 350, C 300, D 350 by "height" end as B, D, C, A.
void sortSheet(MeetSheet &sheet, SortKey key);
