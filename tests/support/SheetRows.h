// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QList>
#include <QStringList>

namespace SheetRows {

using Rows = QList<QStringList>;

// The seven fields a meet file keeps for a vaulter, in the order a line holds them.
inline constexpr MeetSheet::Column Fields[] = {
    MeetSheet::NameColumn,        MeetSheet::AgeColumn,          MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn, MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
    MeetSheet::RecordColumn,
};

// Every column of the sheet, in the window's order.
inline constexpr MeetSheet::Column AllColumns[] = {
    MeetSheet::DeleteColumn,       MeetSheet::NumberColumn,
    MeetSheet::NameColumn,         MeetSheet::AgeColumn,
    MeetSheet::HeightColumn,       MeetSheet::CentimetresColumn,
    MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
    MeetSheet::MakeColumn,         MeetSheet::MissColumn,
    MeetSheet::UndoColumn,         MeetSheet::RecordColumn,
};

inline VaulterRow vaulterRow(const QStringList &fields)
{
    return {fields.value(0), fields.value(1), fields.value(2), fields.value(3),
            fields.value(4), fields.value(5), fields.value(6)};
}

// Replaces the sheet's rows with rows numbered 1, 2, ... as plain numbers, counted
// and sized, as the window holds them after they were added and one was removed.
inline void fill(MeetSheet &sheet, const Rows &rows)
{
    QList<VaulterRow> vaulters;
    QStringList numbers;
    for (const QStringList &fields : rows) {
        vaulters << vaulterRow(fields);
        numbers << QString::number(numbers.size() + 1);
    }
    sheet.ClearSheet();
    sheet.setRows(vaulters, numbers);
    sheet.setVaulterCount(int(rows.size()));
    sheet.SizeColumns();
}

// Exchanges rows i and j; their places in the jump order go with them.
inline void swap(MeetSheet &sheet, int i, int j)
{
    const VaulterRow kept = sheet.row(i);
    sheet.replaceRow(i, sheet.row(j));
    sheet.replaceRow(j, kept);
    sheet.jumpOrder().swap(i, j);
}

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
