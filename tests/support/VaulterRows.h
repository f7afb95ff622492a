// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightConversion.h"
#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QString>

// Appends a vaulter as a make leaves the row: the graded feet derived from the
// graded centimetres, as the program writes them.
inline void appendVaulter(MeetSheet &sheet, const QString &name, const QString &age,
                          const QString &gradedCentimetres, const QString &record,
                          const QString &feet = QStringLiteral("12-6"))
{
    const int number = sheet.vaulterCount() + 1;
    sheet.appendItem(MeetSheet::lstDelete, MeetSheet::markerText(MeetSheet::lstDelete));
    sheet.appendItem(MeetSheet::lstNumbers, Text::numberToSignedText(number));
    sheet.appendItem(MeetSheet::lstName, name);
    sheet.appendItem(MeetSheet::lstAge, age);
    sheet.appendItem(MeetSheet::lstFeet, feet);
    sheet.appendItem(MeetSheet::lstMetric,
                     Text::numberToText(HeightTextToCentimetres(feet).value_or(0)));
    sheet.appendItem(MeetSheet::lstGFeet, gradedCentimetres.isEmpty()
                                              ? QString()
                                              : CentimetresToHeightText(gradedCentimetres));
    sheet.appendItem(MeetSheet::lstGMetric, gradedCentimetres);
    sheet.appendItem(MeetSheet::lstMake, MeetSheet::markerText(MeetSheet::lstMake));
    sheet.appendItem(MeetSheet::lstMiss, MeetSheet::markerText(MeetSheet::lstMiss));
    sheet.appendItem(MeetSheet::lstUndo, MeetSheet::markerText(MeetSheet::lstUndo));
    sheet.appendItem(MeetSheet::lstRecord, record);
    sheet.setVaulterCount(number);
}
