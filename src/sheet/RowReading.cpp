// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowReading.h"

#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QCoreApplication>
#include <QStringList>

TextReading readRow(const MeetSheet &sheet, int row)
{
    QStringList notes;
    const QString code = Text::trimBlanks(sheet.item(MeetSheet::lstAge, row));
    const QString height = sheet.item(MeetSheet::lstFeet, row);
    // In an entry field an empty text is one not typed yet; in a row it is missing.
    if (code.isEmpty())
        notes << QCoreApplication::translate("RowReading", "No age code: not graded");
    if (height.isEmpty())
        notes << QCoreApplication::translate("RowReading", "No height: reads as 0 cm");
    for (const TextReading &reading : {readAgeCode(code), readHeightText(height)}) {
        if (!reading.plain)
            notes << reading.note;
    }
    if (notes.isEmpty())
        return TextReading::plainly();
    return TextReading::withNote(notes.join(QStringLiteral("; ")));
}
