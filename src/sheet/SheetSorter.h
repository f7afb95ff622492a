// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MeetSheet;

// Reorders the rows by one of the key words of the sort buttons: "name" and "age"
// ascending as upper-cased text, "height" and "graded" descending as numbers read
// from lstMetric and lstGMetric, "jump" back into the jump order (MeetSheet::
// jumpOrder). Any other key leaves the sheet as it is. The row
// numbers, the marker columns and every column's current item stay in place.
//
// The order is that of a plain exchange sort (for each position i, every later
// row whose key goes strictly before row i's is swapped into i), which is not
// stable: rows A 300, B 350, C 300, D 350 by "height" end as B, D, C, A.
void SortSheet(MeetSheet &sheet, const QString &key);
