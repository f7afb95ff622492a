// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The lowest whole-centimetre bar (0 or more) whose clearance, graded with factor
// exactly as a make grades it (the bar times the factor, rounded half to even),
// comes out strictly above leaderCentimetres. The factor is GroupFactor() of the
// vaulter's deciding group and code.
//
// None when no bar can do it: a factor of 0 or less never grades higher for a
// higher bar, and a bar above 2,147,483,647 centimetres is no bar.
std::optional<int> barToLead(double factor, double leaderCentimetres);
