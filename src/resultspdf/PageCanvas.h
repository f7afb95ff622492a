// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Text drawn on the pages of a paged device (a PDF or a printer): the drawing that
// the results PDF and the printed results share. Text is placed by the top of its
// line, measured in the device's pixels with the device's font metrics. The painter
// must already be open on the device.
class PageCanvas
{
public:
    // Pages firstPage to lastPage only (1-based, 0 for no bound) are drawn.
    PageCanvas(QPagedPaintDevice &device, QPainter &painter, int firstPage = 0, int lastPage = 0);

    // False for a page outside the range asked for; otherwise starts it: the first
    // page drawn is the device's current one, every later one a new page.
    bool startPage(int page);
    // A new page that the device could not start (the drawing goes on regardless).
    bool newPageFailed() const { return m_newPageFailed; }

    // Draws text with its left edge at x and its top at y; returns the line's height.
    qreal drawText(const QFont &font, const QString &text, qreal x, qreal y);
    // The same with its right edge at right.
    qreal drawTextRightAligned(const QFont &font, const QString &text, qreal right, qreal y);

private:
    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    int m_firstPage = 0;
    int m_lastPage = 0;
    bool m_anyPageStarted = false;
    bool m_newPageFailed = false;
};
