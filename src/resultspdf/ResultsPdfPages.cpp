// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsPdfPages.h"

#include "results/ResultsDivisions.h"
#include "results/ResultsDocument.h"
#include "results/UnreadTextMark.h"
#include "resultspdf/PageCanvas.h"
#include "resultspdf/ResultsPdfTable.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// RuleColour draws the line under each heading row; ShadeColour fills every odd-numbered row.
const QColor RuleColour(80, 80, 80);
const QColor ShadeColour(238, 238, 238);

QFont makeFont(qreal points, bool bold = false)
{
    // The style hint lets font matching fall back to a sans serif when no family is named "Sans
    // Serif".
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Narrow letters leave room for thirteen columns across a portrait page.
    font.setStretch(QFont::SemiCondensed);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

using ResultsPdfPages::documentTitle;

// The lines of the table in the order drawn: the standings, or the divisions one
// after the other, each section starting at a row.
struct Sections
{
    // All rows of the table end to end; by division, the divisions follow each other.
    QList<StandingRow> rows;
    // Index in rows of each section's first row, with one title each in titles; both are empty
    // when the document is not by division.
    QList<int> starts;
    QStringList titles;
};

// Example: divisions of 3 and 2 vaulters give starts {0, 3} and five rows.
Sections sectionsOf(const ResultsDocument &document)
{
    Sections sections;
    if (!document.byDivision) {
        sections.rows = document.standings;
        return sections;
    }
    for (const ResultsDivision &division : divideStandings(document.standings)) {
        sections.starts.append(int(sections.rows.size()));
        sections.titles.append(division.title());
        sections.rows += division.standings;
    }
    return sections;
}

// Draws the results page by page on a painter that is already open on the writer.
class PageDrawer
{
public:
    // Members are built in declaration order, so m_sections, the fonts and m_width exist before
    // m_table is built from them; reordering the fields would hand m_table unbuilt values.
    PageDrawer(const ResultsDocument &document, QPagedPaintDevice &writer, QPainter &painter,
               int firstPage = 0, int lastPage = 0)
        : m_document(document), m_writer(writer), m_painter(painter),
          m_canvas(writer, painter, firstPage, lastPage), m_titleFont(makeFont(14, true)),
          m_textFont(makeFont(8)), m_headingFont(makeFont(7.5, true)), m_footFont(makeFont(8)),
          m_sectionFont(makeFont(11, true)), m_width(writer.width()), m_height(writer.height()),
          m_sections(sectionsOf(document)),
          m_table(m_sections.rows, m_textFont, m_headingFont, &writer, m_width,
                  document.byDivision ? ResultsPdfTable::Kind::Division
                                      : ResultsPdfTable::Kind::Overall)
    {
        const QFontMetricsF text(m_textFont, &writer);
        // The lines under the title, in order: the date line, the factors, the table's legend, and
        // the unread-text legend only when a row is marked.
        m_aboutLines.append(aboutText());
        if (!document.factors.isEmpty())
            m_aboutLines += ResultsPdfTable::wrap(document.factors, m_textFont, &writer, m_width);
        m_aboutLines +=
            ResultsPdfTable::wrap(ResultsPdfTable::legend(), m_textFont, &writer, m_width);
        if (UnreadTextMark::anyMarked(document.standings))
            m_aboutLines +=
                ResultsPdfTable::wrap(UnreadTextMark::legend(), m_textFont, &writer, m_width);
        // The top block is the title, the about lines and three quarters of a line of space before
        // the table.
        m_topHeight = QFontMetricsF(m_titleFont, &writer).lineSpacing() +
                      m_aboutLines.size() * text.lineSpacing() + text.lineSpacing() * 0.75;
        // The foot reserves one and a half foot lines, leaving half a line between the table and
        // the foot's text.
        m_footHeight = QFontMetricsF(m_footFont, &writer).lineSpacing() * 1.5;
    }

    void draw()
    {
        if (m_document.byDivision) {
            drawSections();
            return;
        }
        const QList<ResultsPdfTable::Page> pages =
            m_table.pages(m_height - m_topHeight - m_footHeight);
        for (int p = 0; p < pages.size(); ++p) {
            // Pages outside the range are skipped but still counted, so the foot keeps the full
            // page count.
            if (!m_canvas.startPage(p + 1))
                continue;
            drawTop();
            qreal y = drawHeadingRow(m_topHeight);
            for (const ResultsPdfTable::Slice &slice : pages.at(p))
                y = drawSlice(slice, y);
            // Without standings, the note goes one padding below the heading row.
            if (m_document.standings.isEmpty())
                m_canvas.drawText(m_textFont, QStringLiteral("No vaulters yet."), 0,
                                  y + m_table.rowPadding());
            drawFoot(p + 1, int(pages.size()));
        }
    }

private:
    // One table per division, each under its title; a division that goes on to the
    // next page has its title and heading row there again.
    void drawSections()
    {
        // A section's title takes 1.4 lines of the section font; with a heading row, that is
        // passed to pagesInSections as the height that opening a section takes.
        const qreal titleHeight = QFontMetricsF(m_sectionFont, &m_writer).lineSpacing() * 1.4;
        const QList<ResultsPdfTable::Page> pages =
            m_table.pagesInSections(m_height - m_topHeight - m_footHeight, m_sections.starts,
                                    titleHeight + m_table.headingHeight());
        for (int p = 0; p < pages.size(); ++p) {
            if (!m_canvas.startPage(p + 1))
                continue;
            drawTop();
            qreal y = m_topHeight;
            const ResultsPdfTable::Page &page = pages.at(p);
            for (int i = 0; i < page.size(); ++i) {
                const ResultsPdfTable::Slice &slice = page.at(i);
                // The first slice on a page repeats its section's title, with " (continued)" when
                // it does not open the section; each title is followed by a heading row.
                if (slice.opensSection || i == 0) {
                    QString title = sectionTitle(slice.row);
                    if (!slice.opensSection)
                        title += QStringLiteral(" (continued)");
                    // The title is placed a fifth of its height below y.
                    m_canvas.drawText(m_sectionFont, title, 0, y + titleHeight * 0.2);
                    y = drawHeadingRow(y + titleHeight);
                }
                y = drawSlice(slice, y);
            }
            if (m_sections.rows.isEmpty())
                m_canvas.drawText(m_textFont, QStringLiteral("No vaulters yet."), 0, y);
            drawFoot(p + 1, int(pages.size()));
        }
    }

    // Finds the last section that starts at or before row: with starts {0, 3, 7}, row 5 gives
    // section 1. With no sections, value() gives an empty title.
    QString sectionTitle(int row) const
    {
        qsizetype section = 0;
        while (section + 1 < m_sections.starts.size() && m_sections.starts.at(section + 1) <= row)
            ++section;
        return m_sections.titles.value(section);
    }

    QString aboutText() const
    {
        // The C locale keeps the month names in English, whatever the system language.
        const QLocale c = QLocale::c();
        QString text = c.toString(m_document.date, QStringLiteral("d MMMM yyyy"));
        if (m_document.generated.isValid())
            text += QStringLiteral(" \u00b7 made ") +
                    c.toString(m_document.generated, QStringLiteral("yyyy-MM-dd HH:mm"));
        return text;
    }

    void drawTop()
    {
        qreal y = m_canvas.drawText(m_titleFont, documentTitle(m_document), 0, 0);
        for (const QString &line : m_aboutLines)
            y += m_canvas.drawText(m_textFont, line, 0, y);
    }

    void drawCellLine(const ResultsPdfTable::Column &column, const QFont &font, const QString &text,
                      qreal y)
    {
        qreal x = column.x;
        // A right-aligned column moves the text so that its end meets the column's right edge.
        if (column.alignRight)
            x += column.width - QFontMetricsF(font, &m_writer).horizontalAdvance(text);
        m_canvas.drawText(font, text, x, y);
    }

    qreal drawHeadingRow(qreal top)
    {
        // Example: a heading row 30 high with padding 2 and two title lines of 10 puts the first
        // line at top + 8, so the last ends 2 above the rule.
        const qreal height = m_table.headingHeight();
        const qreal lineHeight = m_table.lineHeight();
        for (const ResultsPdfTable::Column &column : m_table.columns()) {
            // Headings sit on the rule under them, like the numbers they name.
            const qreal first =
                top + height - m_table.rowPadding() - column.titleLines.size() * lineHeight;
            for (int i = 0; i < column.titleLines.size(); ++i)
                drawCellLine(column, m_headingFont, column.titleLines.at(i),
                             first + i * lineHeight);
        }
        // logicalDpiX() / 144 pixels is half a point, since a point is 1/72 inch.
        m_painter.setPen(QPen(RuleColour, m_writer.logicalDpiX() / 144.0));
        m_painter.drawLine(QPointF(0, top + height), QPointF(m_width, top + height));
        return top + height;
    }

    qreal drawSlice(const ResultsPdfTable::Slice &slice, qreal top)
    {
        // A slice is lineCount lines of one row from firstLine on, so a row may be split across
        // pages.
        const ResultsPdfTable::Row &row = m_table.rows()[size_t(slice.row)];
        const qreal height = m_table.rowHeight(slice.lineCount);
        // Shading goes by the row's index in the table, so the stripes keep their order across
        // pages.
        if (slice.row % 2 == 1)
            m_painter.fillRect(QRectF(0, top, m_width, height), ShadeColour);
        m_painter.setPen(Qt::black);
        const auto &columns = m_table.columns();
        for (int c = 0; c < ResultsPdfTable::ColumnCount; ++c) {
            const QStringList &lines = row.cells[size_t(c)];
            // Cells shorter than the slice stop early: a cell of 3 lines with firstLine 2 and
            // lineCount 2 gives end 3 and draws one line.
            const int end = std::min<int>(int(lines.size()), slice.firstLine + slice.lineCount);
            for (int i = slice.firstLine; i < end; ++i) {
                const qreal y =
                    top + m_table.rowPadding() + (i - slice.firstLine) * m_table.lineHeight();
                drawCellLine(columns[size_t(c)], m_textFont, lines.at(i), y);
            }
        }
        return top + height;
    }

    void drawFoot(int page, int pageCount)
    {
        // The foot's line sits at the very bottom of the page, inside the space that m_footHeight
        // keeps free.
        const qreal top = m_height - QFontMetricsF(m_footFont, &m_writer).lineSpacing();
        m_canvas.drawText(m_footFont, documentTitle(m_document), 0, top);
        m_canvas.drawTextRightAligned(
            m_footFont, QStringLiteral("Page %1 of %2").arg(page).arg(pageCount), m_width, top);
    }

    const ResultsDocument &m_document;
    QPagedPaintDevice &m_writer;
    QPainter &m_painter;
    PageCanvas m_canvas;
    QFont m_titleFont;
    QFont m_textFont;
    QFont m_headingFont;
    QFont m_footFont;
    QFont m_sectionFont;
    // The device's width and height in pixels, read once when the drawer is made.
    qreal m_width;
    qreal m_height;
    Sections m_sections;
    ResultsPdfTable m_table;
    // Filled by the constructor and drawn under the title on every page that is started.
    QStringList m_aboutLines;
    qreal m_topHeight = 0;
    qreal m_footHeight = 0;
};

} // namespace

namespace ResultsPdfPages {

QString documentTitle(const ResultsDocument &document)
{
    // The same title heads every page, ends each foot and becomes the PDF's title in render().
    return (document.byDivision ? QStringLiteral("Results by division: %1")
                                : QStringLiteral("Results: %1"))
        .arg(document.meet);
}

void draw(const ResultsDocument &document, QPagedPaintDevice &device, QPainter &painter,
          int firstPage, int lastPage)
{
    // A drawer lives for one call only; nothing is kept between drawings.
    PageDrawer(document, device, painter, firstPage, lastPage).draw();
}

} // namespace ResultsPdfPages
