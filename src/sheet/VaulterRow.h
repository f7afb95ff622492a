// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QString>

class GradeFactors;

// One vaulter on the sheet: the seven texts a meet file keeps for the vaulter, kept
// as text because the file and the window give each back exactly as it was read or
// typed. The row's number and the marker cells belong to the sheet, not the vaulter.
struct VaulterRow
{
    QString name;
    QString ageCode;
    QString heightText;  // in the meet's unit, "12-6" or "3.20"
    QString centimetres; // the height in centimetres
    QString gradedHeightText;
    QString gradedCentimetres;
    QString record; // the attempt record

    bool operator==(const VaulterRow &other) const = default;

    // Puts a confirmed height in force: the text itself, and the centimetres it
    // reads as when it reads as a height. An empty text puts the row's own height
    // back, blanks trimmed. Returns the height the row now holds.
    QString applyHeight(const QString &text, HeightUnit unit = HeightUnit::FeetInches);

    // Grades the row afresh from its age code, its height and its record with the
    // factors in force (gradeRow), both graded texts empty when no age group matches
    // the code. True when the graded texts changed.
    bool regrade(const GradeFactors &factors, HeightUnit unit = HeightUnit::FeetInches);
};
