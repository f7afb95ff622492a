// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeightEditorState.h"

HeightEditorState::HeightEditorState(MeetSheet &sheet, QObject *parent)
    : QObject(parent), m_sheet(sheet)
{
    connect(&sheet, &MeetSheet::rowSelected, this, &HeightEditorState::layOver);
    // The editor stays over the current row and shows its vaulter's height, never
    // that of a vaulter who was on that line before.
    connect(&sheet, &MeetSheet::itemChanged, this, &HeightEditorState::followCurrentRow);
    connect(&sheet, &MeetSheet::currentChanged, this, &HeightEditorState::followCurrentRow);
    // Rows that moved (a removal above it) may bring another vaulter under it: what
    // was typed for the one before must not be confirmed for this one.
    connect(&sheet, &MeetSheet::rowsChanged, this, &HeightEditorState::followMovedRows);
    connect(&sheet, &MeetSheet::sheetReset, this, &HeightEditorState::followMovedRows);
}

void HeightEditorState::followMovedRows()
{
    const bool visible = m_visible;
    const QString text = m_text;
    followCurrentRow();
    // followCurrentRow told nothing: the same height is shown, yet the text typed
    // and not confirmed gives way to it.
    if (m_visible && visible && m_text == text)
        emit changed();
}

void HeightEditorState::layOver(int column, int row)
{
    m_row = row;
    m_top = row * MeetSheet::RowHeight + MeetSheet::SheetTop - 10;
    m_visible = true;
    m_text = m_sheet.row(row).heightText;
    emit changed();
    // A click on O, X, ~ or Del leaves the keys where they were: a letter typed
    // next must not land in the height.
    if (!MeetSheet::isMarkerColumn(MeetSheet::Column(column)))
        emit focusRequested();
}

void HeightEditorState::followCurrentRow()
{
    const int row = m_sheet.currentRow();
    if (row < 0) {
        // With no row current, typing into the editor must not touch any row.
        if (m_visible) {
            m_visible = false;
            emit changed();
        }
        return;
    }
    if (!m_visible)
        return;
    // A sort takes the current row, and the editor with it, to the vaulter's new line.
    const bool moved = row != m_row;
    if (moved) {
        m_row = row;
        m_top = row * MeetSheet::RowHeight + MeetSheet::SheetTop - 10;
    }
    if (!moved && m_sheet.row(row).heightText == m_text)
        return;
    m_text = m_sheet.row(row).heightText;
    emit changed();
}
