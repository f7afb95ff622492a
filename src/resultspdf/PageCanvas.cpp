// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageCanvas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

PageCanvas::PageCanvas(QPagedPaintDevice &device, QPainter &painter, int firstPage, int lastPage)
    : m_device(device), m_painter(painter), m_firstPage(firstPage), m_lastPage(lastPage)
{
}

// Pages out of range are skipped before any newPage(), so the first page in range uses the
// device's current page. A failed newPage() is recorded but still returns true, so drawing
// continues.
bool PageCanvas::startPage(int page)
{
    if ((m_firstPage > 0 && page < m_firstPage) || (m_lastPage > 0 && page > m_lastPage))
        return false;
    if (m_anyPageStarted && !m_device.newPage())
        m_newPageFailed = true;
    m_anyPageStarted = true;
    return true;
}

qreal PageCanvas::drawText(const QFont &font, const QString &text, qreal x, qreal y)
{
    const QFontMetricsF metrics(font, &m_device);
    m_painter.setFont(font);
    // y is the top of the line; adding the ascent gives the baseline QPainter expects. The
    // returned line spacing lets callers step down a line.
    m_painter.drawText(QPointF(x, y + metrics.ascent()), text);
    return metrics.lineSpacing();
}

qreal PageCanvas::drawTextRightAligned(const QFont &font, const QString &text, qreal right, qreal y)
{
    const qreal width = QFontMetricsF(font, &m_device).horizontalAdvance(text);
    return drawText(font, text, right - width, y);
}
