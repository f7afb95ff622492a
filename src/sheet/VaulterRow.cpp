// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaulterRow.h"

#include "grading/HeightConversion.h"
#include "sheet/RowGrading.h"
#include "text/TextConventions.h"

// A text that does not read as a height still becomes the height text, but the previous
// centimetres stay in place.
QString VaulterRow::applyHeight(const QString &text, HeightUnit unit)
{
    const QString edited = text.isEmpty() ? Text::trimBlanks(heightText) : text;
    heightText = edited;
    if (const auto converted = heightTextToCentimetres(edited, unit))
        centimetres = Text::numberToText(*converted);
    return edited;
}

// Both graded texts are replaced together, and only when either differs, so the result tells the
// caller whether anything was written.
bool VaulterRow::regrade(const GradeFactors &factors, HeightUnit unit)
{
    const GradedTexts graded = gradedTexts(factors, ageCode, centimetres, record, unit);
    if (graded.centimetres == gradedCentimetres && graded.heightText == gradedHeightText)
        return false;
    gradedCentimetres = graded.centimetres;
    gradedHeightText = graded.heightText;
    return true;
}
