// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinterOps.h"

#include "resultspdf/PageCanvas.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

QtPrinterOps::QtPrinterOps(QPrinter &printer) : m_printer(printer) {}

QFontMetricsF QtPrinterOps::metrics() const
{
    // Measured at the printer's resolution, as the painter will draw it.
    return QFontMetricsF(m_font, &m_printer);
}

// Every field is reset, so one object can print several documents in turn.
bool QtPrinterOps::startDocument()
{
    m_font = QFont();
    m_lines.clear();
    m_line = Line();
    m_x = 0;
    m_scale = 1;
    m_error.clear();
    return true;
}

// Each run keeps the x it starts at. The line's width is the furthest x reached, which paint()
// uses to fit the page.
bool QtPrinterOps::printText(const QString &text, PrintEnding ending)
{
    if (!text.isEmpty()) {
        const qreal advance = metrics().horizontalAdvance(text);
        m_line.runs.append({m_x, text});
        m_x += advance;
        m_line.width = std::max(m_line.width, m_x);
    }

    switch (ending) {
    case PrintEnding::None:
        break;
    case PrintEnding::NextZone: {
        const qreal zone = ZoneColumns * metrics().averageCharWidth();
        // Always onward, also from a zone start. The small allowance keeps a
        // position that is a whole number of zones from rounding up a zone.
        m_x = (std::floor(m_x / zone + 1e-9) + 1) * zone;
        break;
    }
    case PrintEnding::EndOfLine:
        finishLine();
        break;
    }
    return true;
}

bool QtPrinterOps::printBlanks(int count)
{
    // Blanks are measured as spaces in the current font. A count of zero or less moves nothing.
    if (count > 0)
        m_x += metrics().horizontalAdvance(QString(count, QLatin1Char(' ')));
    return true;
}

void QtPrinterOps::finishLine()
{
    m_lines.append(m_line);
    m_line = Line();
    m_x = 0;
}

bool QtPrinterOps::endDocument()
{
    // After EndOfLine the line is already empty, so no blank line is added. A line that only
    // advanced x, with no text, is dropped.
    if (!m_line.runs.isEmpty())
        finishLine();
    const bool painted = paint();
    m_lines.clear();
    return painted;
}

qreal QtPrinterOps::fitToPage(qreal widest)
{
    const int resolution = m_printer.resolution();
    QPageLayout layout = m_printer.pageLayout();
    // Both widths are paintable-rect widths in device pixels at the printer's resolution.
    qreal available = layout.paintRectPixels(resolution).width();
    if (widest <= available)
        return 1;

    // Landscape is tried only from portrait, and kept only if it is wider. The printer's
    // orientation is changed as a side effect, before the painter begins.
    if (layout.orientation() == QPageLayout::Portrait) {
        layout.setOrientation(QPageLayout::Landscape);
        const qreal landscape = layout.paintRectPixels(resolution).width();
        if (landscape > available) {
            m_printer.setPageOrientation(QPageLayout::Landscape);
            available = landscape;
        }
    }
    if (widest <= available)
        return 1;
    // A hair under the exact ratio, so that rounding never pushes the last
    // character past the edge.
    return available / widest * 0.999;
}

bool QtPrinterOps::paint()
{
    qreal widest = 0;
    for (const Line &line : std::as_const(m_lines))
        widest = std::max(widest, line.width);
    // The scale is worked out before painting begins, because fitToPage may turn the page to
    // landscape.
    m_scale = fitToPage(widest);

    QPainter painter;
    if (!painter.begin(&m_printer)) {
        if (m_printer.outputFormat() == QPrinter::PdfFormat)
            return fail(QStringLiteral("Could not write %1.")
                            .arg(QDir::toNativeSeparators(m_printer.outputFileName())));
        return fail(QStringLiteral("Could not start printing on %1.").arg(m_printer.printerName()));
    }
    // Scaling the painter lets everything below draw in unscaled units. That is why the page
    // height is divided by the scale.
    painter.scale(m_scale, m_scale);

    PageCanvas canvas(m_printer, painter);
    canvas.startPage(1);
    const qreal pageHeight =
        m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height() / m_scale;
    const qreal lineHeight = metrics().lineSpacing();
    qreal top = 0;
    int page = 1;
    for (const Line &line : std::as_const(m_lines)) {
        // The top > 0 test puts at least one line on each page, even when one line is taller than
        // the page.
        if (top > 0 && top + lineHeight > pageHeight) {
            canvas.startPage(++page);
            if (canvas.newPageFailed()) {
                painter.end();
                return fail(QStringLiteral("The printer could not start a new page."));
            }
            top = 0;
        }
        for (const Run &run : line.runs)
            canvas.drawText(m_font, run.text, run.x, top);
        top += lineHeight;
    }

    // A failed end and a printer left in its error state are both reported as one printing error.
    if (!painter.end() || m_printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("The printer reported an error while printing."));
    return true;
}

// Stores the message and returns false, so callers can return fail(...) directly.
bool QtPrinterOps::fail(const QString &error)
{
    m_error = error;
    return false;
}
