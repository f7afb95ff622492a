// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QList>
#include <QStringList>

namespace SheetRows {

using Rows = QList<QStringList>;

// The seven fields a meet file keeps for a vaulter, in the order a line holds them.
inline constexpr MeetSheet::Column Fields[] = {
    MeetSheet::lstName,  MeetSheet::lstAge,     MeetSheet::lstFeet,   MeetSheet::lstMetric,
    MeetSheet::lstGFeet, MeetSheet::lstGMetric, MeetSheet::lstRecord,
};

inline Rows rowsOf(const MeetSheet &sheet)
{
    Rows rows;
    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        QStringList fields;
        for (MeetSheet::Column column : Fields)
            fields << sheet.item(column, row);
        rows << fields;
    }
    return rows;
}

} // namespace SheetRows
