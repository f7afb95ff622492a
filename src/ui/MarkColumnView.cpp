// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkColumnView.h"

#include "sheet/MeetSheet.h"
#include "ui/SheetColumnView.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Its rows and height are those of the "O" column beside it.
constexpr MeetSheet::Column RowsOf = MeetSheet::lstMake;

} // namespace

MarkColumnView::MarkColumnView(MeetSheet &sheet, const QString &mark, const QColor &background,
                               QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_mark(mark)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    setPalette(pal);

    connect(&m_sheet, &MeetSheet::rowsChanged, this, [this](int c) {
        if (c == RowsOf) {
            setCurrent(m_current < rowCount() ? m_current : -1);
            update();
        }
    });
    connect(&m_sheet, &MeetSheet::heightChanged, this, [this](int c) {
        if (c == RowsOf)
            followHeight();
    });
    connect(&m_sheet, &MeetSheet::sheetReset, this, [this] {
        if (m_current >= rowCount())
            m_current = -1;
        followHeight();
        update();
    });
}

int MarkColumnView::rowCount() const
{
    return m_sheet.count(RowsOf);
}

QRect MarkColumnView::rowRect(int row) const
{
    const int top = SheetColumnView::rowTop(row);
    return QRect(0, top, width(), SheetColumnView::rowTop(row + 1) - top);
}

void MarkColumnView::followHeight()
{
    const int height = Twips::toPixels(m_sheet.columnHeight(RowsOf));
    if (height != this->height())
        resize(width(), height);
}

void MarkColumnView::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    update();
}

void MarkColumnView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    const int first = qMax(0, SheetColumnView::rowAt(area.top()));
    const int last = qMin(rowCount() - 1, SheetColumnView::rowAt(area.bottom()));
    const QFontMetrics metrics = fontMetrics();
    for (int row = first; row <= last; ++row) {
        const QRect cell = rowRect(row);
        const bool current = row == m_current;
        if (current)
            painter.fillRect(cell, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
        const int baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPoint(SheetColumnView::TextLeft, baseline), m_mark);
    }
    if (hasFocus() && rowCount() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawRect(rowRect(qMax(m_current, 0)).adjusted(1, 1, -1, -1));
    }
}

void MarkColumnView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = SheetColumnView::rowAt(int(event->position().y()));
    // The strip below the last row holds nothing to click.
    if (row >= 0 && row < rowCount()) {
        setCurrent(row);
        emit markRequested(row);
    }
}

void MarkColumnView::keyPressEvent(QKeyEvent *event)
{
    const int count = rowCount();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = m_current < 0 ? count - 1 : m_current - 1;
        break;
    case Qt::Key_Down:
        target = m_current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0 && m_current < count)
            emit markRequested(m_current);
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
    if (target != m_current) {
        setCurrent(target);
        emit rowStepped(target);
    }
}

void MarkColumnView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void MarkColumnView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
