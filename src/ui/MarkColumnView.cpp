// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkColumnView.h"

namespace {

// Its rows and height are those of the "O" column beside it.
constexpr MeetSheet::Column RowsOf = MeetSheet::MakeColumn;

} // namespace

MarkColumnView::MarkColumnView(MeetSheet &sheet, const QString &mark, const QColor &background,
                               QWidget *parent)
    : SheetRowsView(sheet, RowsOf, background, parent), m_mark(mark)
{
    // Its rows are those of the "O" column, so only changes to that column's rows need a repaint.
    connect(&sheet, &MeetSheet::rowsChanged, this, [this](int c) {
        if (c == RowsOf)
            update();
    });
    // The highlight follows the sheet's current row, and a move of the current cell in the height
    // column means the highlighted vaulter changed.
    connect(&sheet, &MeetSheet::currentChanged, this, [this](int c) {
        if (c == MeetSheet::HeightColumn)
            update();
    });
}

int MarkColumnView::focusFrameRow() const
{
    // No focus frame is drawn while the column has no rows.
    return rowCount() > 0 ? cursorRow() : -1;
}

// A click and Space or Enter both ask for the mark, so mouse and keys act alike.
void MarkColumnView::rowPressed(int row)
{
    emit markRequested(row);
}

void MarkColumnView::rowSteppedTo(int row)
{
    emit rowStepped(row);
}

void MarkColumnView::rowChosen(int row)
{
    emit markRequested(row);
}
