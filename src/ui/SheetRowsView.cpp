// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetRowsView.h"

#include "ui/TextContrast.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

SheetRowsView::SheetRowsView(MeetSheet &sheet, MeetSheet::Column rowsOf, const QColor &background,
                             QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_rowsOf(rowsOf)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A column without a colour of its own follows the desktop's palette.
    if (background.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, background);
        setPalette(pal);
    }

    connect(&m_sheet, &MeetSheet::heightChanged, this, [this](int c) {
        if (c == m_rowsOf)
            followHeight();
    });
    connect(&m_sheet, &MeetSheet::sheetReset, this, [this] {
        followHeight();
        update();
    });
}

int SheetRowsView::rowTop(int row)
{
    return Twips::toPixels(row * MeetSheet::RowHeight);
}

int SheetRowsView::rowAt(int y)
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

QRect SheetRowsView::rowRect(int row) const
{
    return QRect(0, rowTop(row), width(), rowTop(row + 1) - rowTop(row));
}

int SheetRowsView::cursorRow() const
{
    const int current = currentRow();
    return current >= 0 ? current : 0;
}

void SheetRowsView::followHeight()
{
    const int height = Twips::toPixels(m_sheet.columnHeight(m_rowsOf));
    if (height != this->height())
        resize(width(), height);
}

void SheetRowsView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    paintRows(painter, area);

    // With the focus, a frame around the row the keys work on.
    const int framed = focusFrameRow();
    if (hasFocus() && framed >= 0) {
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        const QColor base = palette().color(QPalette::Base);
        painter.setPen(QPen(TextContrast::readableOn(base, palette().color(QPalette::Text)), 2));
        painter.drawRect(rowRect(framed).adjusted(1, 1, -1, -1));
    }
}

void SheetRowsView::paintRows(QPainter &painter, const QRect &area)
{
    const int first = qMax(0, rowAt(area.top()));
    const int last = qMin(rowCount() - 1, rowAt(area.bottom()));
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
    // The text reads on the cell's own colour whatever the palette says.
    const QColor text =
        TextContrast::readableOn(palette().color(QPalette::Base), palette().color(QPalette::Text));
    const QColor highlighted = TextContrast::readableOn(palette().color(QPalette::Highlight),
                                                        palette().color(QPalette::HighlightedText));
    painter.setPen(text);
    for (int row = first; row <= last; ++row) {
        const int top = rowTop(row);
        const int baseline =
            top + (rowTop(row + 1) - top - metrics.height()) / 2 + metrics.ascent();
        if (row == current)
            painter.setPen(highlighted);
        painter.drawText(QPoint(TextLeft, baseline), rowText(row));
        if (row == current)
            painter.setPen(text);
    }
}

void SheetRowsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = rowAt(int(event->position().y()));
    // The strip below the last row holds nothing to click.
    if (row >= 0 && row < rowCount())
        rowPressed(row);
}

std::optional<int> SheetRowsView::steppedRow(int key, int current, int count) const
{
    const int page = pageRows();
    switch (key) {
    case Qt::Key_Up:
        return current < 0 ? count - 1 : current - 1;
    case Qt::Key_Down:
        return current + 1;
    case Qt::Key_PageUp:
        return page > 0 ? std::optional<int>(current < 0 ? 0 : current - page) : std::nullopt;
    case Qt::Key_PageDown:
        return page > 0 ? std::optional<int>(current + page) : std::nullopt;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

void SheetRowsView::keyPressEvent(QKeyEvent *event)
{
    if (ownKeyPressed(event)) {
        event->accept();
        return;
    }
    const int count = rowCount();
    const int current = currentRow();
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The framed row: with none highlighted yet, the first.
        if (count > 0)
            rowChosen(qMin(cursorRow(), count - 1));
        event->accept();
        return;
    }
    const std::optional<int> target = steppedRow(key, current, count);
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (count == 0)
        return;
    // With nothing highlighted yet, the first key highlights the framed row.
    const int row = current < 0 ? qMin(cursorRow(), count - 1) : qBound(0, *target, count - 1);
    if (row != current)
        rowSteppedTo(row);
}

void SheetRowsView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Reached with the keys while no row is highlighted, the framed first row is
    // highlighted too: the keys then act on the vaulter the official sees marked.
    const Qt::FocusReason reason = event->reason();
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::ShortcutFocusReason;
    if (byKeys && currentRow() < 0 && rowCount() > 0)
        rowSteppedTo(0);
    update(rowRect(cursorRow()));
}

void SheetRowsView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update(rowRect(cursorRow()));
}
