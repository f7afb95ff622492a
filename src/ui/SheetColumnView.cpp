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
    const int current = m_sheet.currentItem(m_column);
    const QStringList &items = m_sheet.items(m_column);
    for (int row = first; row <= last; ++row) {
        const QRect r = rowRect(row);
        if (row == current) {
            painter.fillRect(r, palette().color(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(r.adjusted(2, 0, -1, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, items.at(row));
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
