// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/TextReading.h"

class MeetSheet;

// How a row's texts read when its vaulter is graded: the age code trimmed, as a make
// trims it, and the height. Plain when both read plainly; otherwise the notes of
// both, so that standings and results can mark a vaulter graded from such a text.
TextReading readRow(const MeetSheet &sheet, int row);
// The same for the texts of a row: the age code already trimmed, the height as is.
TextReading readRowTexts(const QString &code, const QString &height,
                         HeightUnit unit = HeightUnit::FeetInches);
