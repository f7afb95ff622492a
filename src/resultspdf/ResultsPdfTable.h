// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/StandingRow.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <array>
#include <vector>

class QPaintDevice;

// The standings laid out as a table of a given width: how wide each column is, and
// which text stands on which line of each cell. A text wider than its column wraps
// (between words where it can, anywhere in a word that is too long on its own), so
// every character lands inside the table. Lengths are in the device's pixels.
class ResultsPdfTable
{
public:
    static constexpr int ColumnCount = 16;
    // The overall table leads with the overall place and gives the division place
    // beside it; the tables of the results by division the other way round.
    enum class Kind { Overall, Division };
    // What the short headings stand for, for a line above the table.
    static QString legend();

    struct Column
    {
        QString title;
        bool alignRight = false; // numbers line up on their last digit
        qreal x = 0;
        qreal width = 0;
        QStringList titleLines;
    };

    struct Row
    {
        std::array<QStringList, ColumnCount> cells;
        int lineCount = 1;
    };

    // One piece of a row on a page: lines [firstLine, firstLine + lineCount). A row
    // taller than a whole page is the only one split across pages.
    struct Slice
    {
        int row = 0;
        int firstLine = 0;
        int lineCount = 0;
        // The first slice of a row that opens a section (a division's table).
        bool opensSection = false;
    };
    using Page = QList<Slice>;

    ResultsPdfTable(const QList<StandingRow> &standings, const QFont &font, const QFont &titleFont,
                    QPaintDevice *device, qreal width, Kind kind = Kind::Overall);

    const std::array<Column, ColumnCount> &columns() const { return m_columns; }
    const std::vector<Row> &rows() const { return m_rows; }
    qreal lineHeight() const { return m_lineHeight; }
    // Blank space above and below the lines of every row.
    qreal rowPadding() const { return m_rowPadding; }
    qreal headingHeight() const;
    qreal rowHeight(int lineCount) const { return lineCount * m_lineHeight + 2 * m_rowPadding; }

    // The rows dealt out to pages whose table area (heading row included) is
    // bodyHeight high. There is always at least one page.
    QList<Page> pages(qreal bodyHeight) const;
    // The same for rows in sections (the divisions), each starting at one of
    // sectionStarts (ascending, the first 0): every section, and every page a section
    // goes on to, starts with a heading of sectionHeadingHeight (its title and the
    // heading row). A section starts on a new page where its heading and first row
    // do not fit.
    QList<Page> pagesInSections(qreal bodyHeight, const QList<int> &sectionStarts,
                                qreal sectionHeadingHeight) const;

    // text broken into lines no wider than width, drawn in font on device.
    static QStringList wrap(const QString &text, const QFont &font, QPaintDevice *device,
                            qreal width);

private:
    std::array<Column, ColumnCount> m_columns;
    std::vector<Row> m_rows;
    qreal m_lineHeight = 0;
    qreal m_rowPadding = 0;
};
