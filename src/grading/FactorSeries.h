// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"

#include <QString>

#include <array>

// The four series of age groups and the order their factors keep: for men and
// women a factor rises with age, for boys and girls it falls. A factor out of that
// order is almost always a slip of the hand, but it is the official's to judge:
// these only say which factors break the order and against which neighbours.
namespace FactorSeries {

// The name of age group i, 0 to 39: M30 ... M100, W30 ... W100, B5 ... B25, G5 ... G25.
QString groupName(int i);

// For each group, an empty text when its factor keeps the order of its series, or
// a note naming the neighbours it breaks the order against. The factors that are
// out of order are those left out of some longest run that keeps the order, so that
// one slip marks one box, not the whole series behind it.
std::array<QString, GradeFactors::GroupCount> notes(const GradeFactors &factors);

} // namespace FactorSeries
