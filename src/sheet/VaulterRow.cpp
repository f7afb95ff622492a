// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaulterRow.h"

#include "grading/HeightConversion.h"
#include "sheet/RowGrading.h"
#include "text/TextConventions.h"

QString VaulterRow::applyHeight(const QString &text)
{
    const QString edited = text.isEmpty() ? Text::trimBlanks(heightText) : text;
    heightText = edited;
    if (const auto converted = HeightTextToCentimetres(edited))
        centimetres = Text::numberToText(*converted);
    return edited;
}

bool VaulterRow::regrade(const GradeFactors &factors)
{
    const GradedTexts graded = gradedTexts(factors, ageCode, centimetres, record);
    if (graded.centimetres == gradedCentimetres && graded.heightText == gradedHeightText)
        return false;
    gradedCentimetres = graded.centimetres;
    gradedHeightText = graded.heightText;
    return true;
}
