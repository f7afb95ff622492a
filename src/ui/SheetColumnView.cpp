// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetColumnView.h"

#include "results/RecordCountBack.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>

SheetColumnView::SheetColumnView(MeetSheet &sheet, MeetSheet::Column column,
                                 const QColor &background, QWidget *parent)
    : SheetRowsView(sheet, column, background, parent), m_column(column), m_background(background)
{
    setObjectName(MeetSheet::columnName(column));

    connect(&sheet, &MeetSheet::itemChanged, this, [this](int c, int row) {
        if (c == m_column)
            update(rowRect(row));
    });
    connect(&sheet, &MeetSheet::rowsChanged, this, [this](int c) {
        if (c == m_column)
            update();
    });
    connect(&sheet, &MeetSheet::currentChanged, this, [this](int c) {
        // A marker column shows the highlighted row of the data columns.
        if (c == m_column || (MeetSheet::isMarkerColumn(m_column) && c == MeetSheet::HeightColumn))
            update();
    });
}

QString SheetColumnView::rowText(int row) const
{
    const QString item = sheet().item(m_column, row);
    // The record's height groups show their bars as officials set them.
    return m_column == MeetSheet::RecordColumn ? recordWithBars(item, sheet().heightUnit()) : item;
}

int SheetColumnView::currentRow() const
{
    // The marker columns keep no row of their own: O, X, ~ and Del act on the one
    // vaulter highlighted, whichever column the keys are in.
    return MeetSheet::isMarkerColumn(m_column) ? sheet().currentRow()
                                               : sheet().currentItem(m_column);
}

int SheetColumnView::pageRows() const
{
    const int visible = visibleRegion().boundingRect().height();
    return qMax(1, visible * Twips::PerPixel / MeetSheet::RowHeight - 1);
}

void SheetColumnView::rowPressed(int row)
{
    emit rowClicked(m_column, row);
}

void SheetColumnView::rowSteppedTo(int row)
{
    emit rowStepped(m_column, row);
}

void SheetColumnView::rowChosen(int row)
{
    emit rowActivated(m_column, row);
}

// Only names and age codes are corrected in place.
bool SheetColumnView::editable() const
{
    return m_column == MeetSheet::NameColumn || m_column == MeetSheet::AgeColumn;
}

bool SheetColumnView::ownKeyPressed(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F2)
        return false;
    if (rowCount() > 0 && editable())
        emit rowEditRequested(m_column, cursorRow());
    return true;
}

void SheetColumnView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Elsewhere the second click of a double click is a click like the first (two
    // misses on "X" are two).
    if (!editable() || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    if (row >= 0 && row < rowCount())
        emit rowEditRequested(m_column, row);
}
