#include "SheetColumnView.h"

#include "ui/Twips.h"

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
        if (c == m_column)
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

    const int count = m_sheet.count(m_column);
    const int first = qMax(0, rowAt(area.top()));
    const int last = qMin(count - 1, rowAt(area.bottom()));
    if (first > last)
        return;
    const int current = m_sheet.currentItem(m_column);
    if (current >= first && current <= last)
        painter.fillRect(rowRect(current), palette().color(QPalette::Highlight));

    // Each text starts 2 pixels in and is cut 1 pixel short of the right edge. The
    // baseline is worked out once: laying out every cell inside its own rectangle
    // cost most of the time a full sheet takes to paint.
    painter.setClipRect(QRect(2, area.top(), qMax(0, width() - 3), area.height()));
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().color(QPalette::Text);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    const QStringList &items = m_sheet.items(m_column);
    painter.setPen(text);
    for (int row = first; row <= last; ++row) {
        const int top = rowTop(row);
        const int baseline =
            top + (rowTop(row + 1) - top - metrics.height()) / 2 + metrics.ascent();
        if (row == current)
            painter.setPen(highlighted);
        painter.drawText(QPoint(2, baseline), items.at(row));
        if (row == current)
            painter.setPen(text);
    }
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
