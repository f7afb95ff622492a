// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightConversion.h"
#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QString>

// A row with a name and, where given, an age code and a height; the rest empty.
inline VaulterRow namedRow(const QString &name, const QString &age = {},
                           const QString &height = {})
{
    return VaulterRow{name, age, height, {}, {}, {}, {}};
}

// Appends a row and counts it, numbered as Add numbers it.
inline void addVaulter(MeetSheet &sheet, const VaulterRow &row)
{
    sheet.appendRow(row);
    sheet.setVaulterCount(sheet.rowCount());
}

// Appends a vaulter as a make leaves the row: the graded feet derived from the
// graded centimetres, as the program writes them.
inline void appendVaulter(MeetSheet &sheet, const QString &name, const QString &age,
                          const QString &gradedCentimetres, const QString &record,
                          const QString &feet = QStringLiteral("12-6"))
{
    addVaulter(
        sheet,
        {name, age, feet, Text::numberToText(HeightTextToCentimetres(feet).value_or(0)),
         gradedCentimetres.isEmpty() ? QString() : CentimetresToHeightText(gradedCentimetres),
         gradedCentimetres, record});
}
