// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetColumnView.h"

#include "sheet/RecordReading.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

SheetColumnView::SheetColumnView(MeetSheet &sheet, MeetSheet::Column column,
                                 const QColor &background, QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_column(column), m_background(background)
{
    setObjectName(MeetSheet::columnName(column));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background.isValid() ? background : pal.color(QPalette::Base));
    setPalette(pal);

    connect(&m_sheet, &MeetSheet::itemChanged, this, [this](int c, int row) {
        if (c == m_column)
            update(rowRect(row));
    });
    connect(&m_sheet, &MeetSheet::rowsChanged, this, [this](int c) {
        if (c == m_column)
            update();
    });
    connect(&m_sheet, &MeetSheet::currentChanged, this, [this](int c) {
        // A marker column shows the highlighted row of the data columns.
        if (c == m_column || (MeetSheet::isMarkerColumn(m_column) && c == MeetSheet::HeightColumn))
            update();
    });
    connect(&m_sheet, &MeetSheet::heightChanged, this, [this](int c) {
        if (c == m_column)
            followHeight();
    });
    connect(&m_sheet, &MeetSheet::sheetReset, this, [this] {
        followHeight();
        update();
    });
}

int SheetColumnView::rowTop(int row)
{
    return Twips::toPixels(row * MeetSheet::RowHeight);
}

int SheetColumnView::rowAt(int y)
{
    if (y < 0)
        return -1;
    int row = y * Twips::PerPixel / MeetSheet::RowHeight;
    while (row > 0 && rowTop(row) > y)
        --row;
    while (rowTop(row + 1) <= y)
        ++row;
    return row;
}

QRect SheetColumnView::rowRect(int row) const
{
    return QRect(0, rowTop(row), width(), rowTop(row + 1) - rowTop(row));
}

void SheetColumnView::followHeight()
{
    const int height = Twips::toPixels(m_sheet.columnHeight(m_column));
    if (height != this->height())
        resize(width(), height);
}

void SheetColumnView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    paintRows(painter, area);

    // With the focus, a frame around the row the keys work on.
    if (hasFocus()) {
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawRect(rowRect(cursorRow()).adjusted(1, 1, -1, -1));
    }
}

void SheetColumnView::paintRows(QPainter &painter, const QRect &area)
{
    const int count = m_sheet.count(m_column);
    const int first = qMax(0, rowAt(area.top()));
    const int last = qMin(count - 1, rowAt(area.bottom()));
    if (first > last)
        return;
    const int current = currentRow();
    if (current >= first && current <= last)
        painter.fillRect(rowRect(current), palette().color(QPalette::Highlight));

    // Each text starts TextLeft pixels in and may run to the right edge, so that a
    // narrow column shows its whole code or number. The baseline is worked out
    // once: laying out every cell inside its own rectangle cost most of the time a
    // full sheet takes to paint.
    painter.setClipRect(QRect(TextLeft, area.top(), qMax(0, width() - TextLeft), area.height()));
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().color(QPalette::Text);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    painter.setPen(text);
    for (int row = first; row <= last; ++row) {
        const int top = rowTop(row);
        const int baseline =
            top + (rowTop(row + 1) - top - metrics.height()) / 2 + metrics.ascent();
        if (row == current)
            painter.setPen(highlighted);
        const QString cell = m_sheet.item(m_column, row);
        painter.drawText(QPoint(TextLeft, baseline), m_column == MeetSheet::RecordColumn
                                                         ? RecordReading::shownText(cell)
                                                         : cell);
        if (row == current)
            painter.setPen(text);
    }
}

int SheetColumnView::currentRow() const
{
    // The marker columns keep no row of their own: O, X, ~ and Del act on the one
    // vaulter highlighted, whichever column the keys are in.
    return MeetSheet::isMarkerColumn(m_column) ? m_sheet.currentRow()
                                               : m_sheet.currentItem(m_column);
}

int SheetColumnView::cursorRow() const
{
    const int current = currentRow();
    return current >= 0 ? current : 0;
}

int SheetColumnView::rowsPerPage() const
{
    const int visible = visibleRegion().boundingRect().height();
    return qMax(1, visible * Twips::PerPixel / MeetSheet::RowHeight - 1);
}

void SheetColumnView::keyPressEvent(QKeyEvent *event)
{
    const int count = m_sheet.count(m_column);
    const int current = currentRow();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? count - 1 : current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_PageUp:
        target = current < 0 ? 0 : current - rowsPerPage();
        break;
    case Qt::Key_PageDown:
        target = current + rowsPerPage();
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_F2:
        if (count > 0 && (m_column == MeetSheet::NameColumn || m_column == MeetSheet::AgeColumn))
            emit rowEditRequested(m_column, cursorRow());
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0 && current < count)
            emit rowActivated(m_column, current);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (count == 0)
        return;
    target = qBound(0, target, count - 1);
    if (target != current)
        emit rowStepped(m_column, target);
}

void SheetColumnView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update(rowRect(cursorRow()));
}

void SheetColumnView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update(rowRect(cursorRow()));
}

void SheetColumnView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    // The strip below the last row holds nothing to click.
    if (row >= 0 && row < m_sheet.count(m_column))
        emit rowClicked(m_column, row);
}

void SheetColumnView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only names and age codes are corrected in place; elsewhere the second click
    // of a double click is a click like the first (two misses on "X" are two).
    const bool editable = m_column == MeetSheet::NameColumn || m_column == MeetSheet::AgeColumn;
    if (!editable || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    if (row >= 0 && row < m_sheet.count(m_column))
        emit rowEditRequested(m_column, row);
}
