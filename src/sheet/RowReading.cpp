// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowReading.h"

#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QCoreApplication>
#include <QStringList>

TextReading readRow(const MeetSheet &sheet, int row)
{
    return readRowTexts(Text::trimBlanks(sheet.item(MeetSheet::AgeColumn, row)),
                        sheet.item(MeetSheet::HeightColumn, row), sheet.heightUnit());
}

TextReading readRowTexts(const QString &code, const QString &height, HeightUnit unit)
{
    QStringList notes;
    // In an entry field an empty text is one not typed yet; in a row it is missing.
    if (code.isEmpty())
        notes << QCoreApplication::translate("RowReading", "No age code: not graded");
    if (height.isEmpty())
        notes << QCoreApplication::translate("RowReading", "No height: reads as 0 cm");
    for (const TextReading &reading : {readAgeCode(code), readHeightText(height, unit)}) {
        if (!reading.plain)
            notes << reading.note;
    }
    if (notes.isEmpty())
        return TextReading::plainly();
    return TextReading::withNote(notes.join(QStringLiteral("; ")));
}
