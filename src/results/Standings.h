#pragma once

#include "results/StandingRow.h"

#include <QList>

class GradeFactors;
class MeetSheet;

// The standings of the sheet as it is at this moment, computed afresh at every
// call (32,767 rows take a few milliseconds, so a view may recompute on every
// change of the sheet).
//
// Placed vaulters (a record holding an "O") come first, by graded centimetres
// (lstGMetric read as a number), higher first. Equal graded heights are split by
// count-back: fewer attempts at the bar last cleared, then fewer misses up to the
// last clearance. Rows equal in all three share a place and the next place is
// skipped (1, 2, 2, 4); they keep their sheet order. Unplaced vaulters follow in
// sheet order with place 0 ("NH").
//
// The group and the bar to lead come from the trimmed age code graded as a make
// grades it (the last matching group decides) with the factors given, which should
// be the factors in force.
QList<StandingRow> computeStandings(const MeetSheet &sheet, const GradeFactors &factors);
