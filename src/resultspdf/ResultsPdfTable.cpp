// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsPdfTable.h"

#include "results/UnreadTextMark.h"
#include "text/TextConventions.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace {

struct ColumnTitle
{
    const char *title;
    bool alignRight;
};

// The columns of every results format, in the CSV's order except that the record,
// the one that can run long, comes last where it has the most room to wrap.
// Each "cm" stands right of the feet and inches it gives in centimetres. Sixteen
// columns share a portrait page, so the columns of short values have the short
// headings officials know (Pl, Grp, Fac.), which the legend under the page heading
// spells out; no heading then needs more room than its values.
constexpr ColumnTitle Titles[ResultsPdfTable::ColumnCount] = {
    {"Pl", true},    {"Div.", true},     {"Name", false}, {"Age", false},
    {"Grp", false},  {"Cleared", false}, {"cm", true},    {"Graded", false},
    {"cm", true},    {"Fac.", true},     {"AG %", true},  {"Att.", true},
    {"Miss.", true}, {"To lead", false}, {"cm", true},    {"Record", false},
};
constexpr int NameColumn = 2;
constexpr int SecondPlaceColumn = 1;
constexpr int RecordColumn = ResultsPdfTable::ColumnCount - 1;

QString centimetres(const std::optional<ResultHeight> &height)
{
    return height && height->centimetres ? Text::numberToText(*height->centimetres) : QString();
}

std::array<QString, ResultsPdfTable::ColumnCount> cellTexts(const StandingRow &row,
                                                            ResultsPdfTable::Kind kind)
{
    const bool overall = kind == ResultsPdfTable::Kind::Overall;
    return {
        overall ? row.placeText() : row.divisionPlaceText(),
        overall ? row.divisionPlaceText() : row.placeText(),
        (row.out ? row.name + QStringLiteral(" (out)") : row.name) +
            (row.readsPlainly() ? QString() : QLatin1Char('\n') + UnreadTextMark::noteText(row)),
        row.age,
        row.group,
        row.cleared ? row.cleared->text : QString(),
        centimetres(row.cleared),
        UnreadTextMark::gradedText(row),
        centimetres(row.graded),
        row.factorText(),
        row.ageGradePercentText(),
        row.placed() ? QString::number(row.attemptsAtCleared) : QString(),
        QString::number(row.misses),
        row.toLead ? row.toLead->text : QString(),
        centimetres(row.toLead),
        row.record,
    };
}

// Line breaks typed into a name stay line breaks; tabs become blanks.
QString printable(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    out.replace(QLatin1Char('\r'), QChar::LineSeparator);
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

// The width of the widest line the text holds when nothing wraps it.
qreal naturalWidth(const QString &text, const QFontMetricsF &metrics)
{
    if (!text.contains(QChar::LineSeparator))
        return metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QString &line : text.split(QChar::LineSeparator))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Widths that fill `available`: every column gets what its widest text needs, up
// to a common cap chosen so that the total fits; no column is narrower than its
// minimum. Whatever is left over goes to the record.
std::array<qreal, ResultsPdfTable::ColumnCount>
fitWidths(const std::array<qreal, ResultsPdfTable::ColumnCount> &natural,
          const std::array<qreal, ResultsPdfTable::ColumnCount> &minimum, qreal available)
{
    auto widthsFor = [&](qreal cap) {
        std::array<qreal, ResultsPdfTable::ColumnCount> widths{};
        for (int c = 0; c < ResultsPdfTable::ColumnCount; ++c)
            widths[c] = std::max(minimum[c], std::min(natural[c], cap));
        return widths;
    };
    auto total = [](const std::array<qreal, ResultsPdfTable::ColumnCount> &widths) {
        qreal sum = 0;
        for (qreal width : widths)
            sum += width;
        return sum;
    };

    // Where even the minimums do not fit, they shrink alike; a heading then breaks
    // inside a word, but nothing crosses the edge.
    const qreal least = total(minimum);
    if (least > available) {
        std::array<qreal, ResultsPdfTable::ColumnCount> widths{};
        for (int c = 0; c < ResultsPdfTable::ColumnCount; ++c)
            widths[c] = minimum[c] * available / least;
        return widths;
    }

    qreal low = 0;
    qreal high = *std::max_element(natural.begin(), natural.end());
    if (total(widthsFor(high)) > available) {
        for (int step = 0; step < 50; ++step) {
            const qreal middle = (low + high) / 2;
            (total(widthsFor(middle)) > available ? high : low) = middle;
        }
        high = low;
    }
    std::array<qreal, ResultsPdfTable::ColumnCount> widths = widthsFor(high);
    widths[RecordColumn] += std::max<qreal>(0, available - total(widths));
    return widths;
}

} // namespace

QString ResultsPdfTable::legend()
{
    return QStringLiteral(
        "Pl: place. Div.: place within the age group, by the bar cleared and the same "
        "count-back. Grp: age group. Fac.: the grade factor of "
        "the vaulter's age. AG %: age-graded "
        "percentage, the bar cleared x factor over 6.20 m (men) or 5.06 m (women). "
        "Att.: attempts at the height last cleared. Miss.: misses up "
        "to the last clearance. To lead: the lowest bar whose clearance would grade "
        "above the leader.");
}

QStringList ResultsPdfTable::wrap(const QString &text, const QFont &font, QPaintDevice *device,
                                  qreal width)
{
    const QString shown = printable(text);
    if (shown.isEmpty())
        return {};
    const QFontMetricsF metrics(font, device);
    if (!shown.contains(QChar::LineSeparator) && metrics.horizontalAdvance(shown) <= width)
        return {shown};

    QTextLayout layout(shown, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = shown.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() &&
               (piece.back() == QLatin1Char(' ') || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines.append(piece);
    }
    layout.endLayout();
    return lines;
}

ResultsPdfTable::ResultsPdfTable(const QList<StandingRow> &standings, const QFont &font,
                                 const QFont &titleFont, QPaintDevice *device, qreal width,
                                 Kind kind)
{
    const QFontMetricsF metrics(font, device);
    const QFontMetricsF titleMetrics(titleFont, device);
    m_lineHeight = std::max(metrics.lineSpacing(), titleMetrics.lineSpacing());
    m_rowPadding = m_lineHeight / 6;
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("M")) * 0.5;

    std::vector<std::array<QString, ColumnCount>> texts;
    texts.reserve(size_t(standings.size()));
    std::array<qreal, ColumnCount> natural{};
    std::array<qreal, ColumnCount> minimum{};
    for (int c = 0; c < ColumnCount; ++c) {
        m_columns[c].title = QString::fromLatin1(Titles[c].title);
        if (c == SecondPlaceColumn && kind == Kind::Division)
            m_columns[c].title = QStringLiteral("Overall");
        m_columns[c].alignRight = Titles[c].alignRight;
        // Headings are short enough to stand whole on one line; any column fits a
        // few letters.
        minimum[c] = std::max(titleMetrics.horizontalAdvance(m_columns[c].title),
                              metrics.horizontalAdvance(QStringLiteral("MMM")));
        natural[c] = minimum[c];
    }
    for (const StandingRow &row : standings) {
        std::array<QString, ColumnCount> cells = cellTexts(row, kind);
        for (int c = 0; c < ColumnCount; ++c) {
            cells[c] = printable(cells[c]);
            natural[c] = std::max(natural[c], naturalWidth(cells[c], metrics));
        }
        texts.push_back(std::move(cells));
    }
    // The name and the record keep at least an eighth of the width each where they
    // need it, however long other texts run; they are what the list is read for.
    const qreal available = width - gap * (ColumnCount - 1);
    for (int c : {NameColumn, RecordColumn})
        minimum[c] = std::max(minimum[c], std::min(natural[c], available / 8));
    // Places, codes, heights and counts are short: they stay whole on one line
    // unless one is absurdly long.
    for (int c = 0; c < ColumnCount; ++c) {
        if (c != NameColumn && c != RecordColumn)
            minimum[c] = std::max(minimum[c], std::min(natural[c], available / 12));
    }
    const std::array<qreal, ColumnCount> widths = fitWidths(natural, minimum, available);
    qreal x = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        m_columns[c].x = x;
        m_columns[c].width = widths[c];
        m_columns[c].titleLines = wrap(m_columns[c].title, titleFont, device, widths[c]);
        x += widths[c] + gap;
    }

    m_rows.reserve(texts.size());
    for (const auto &cells : texts) {
        Row row;
        for (int c = 0; c < ColumnCount; ++c) {
            row.cells[c] = wrap(cells[c], font, device, widths[c]);
            row.lineCount = std::max(row.lineCount, int(row.cells[c].size()));
        }
        m_rows.push_back(std::move(row));
    }
}

qreal ResultsPdfTable::headingHeight() const
{
    int lines = 1;
    for (const Column &column : m_columns)
        lines = std::max(lines, int(column.titleLines.size()));
    return rowHeight(lines);
}

QList<ResultsPdfTable::Page> ResultsPdfTable::pages(qreal bodyHeight) const
{
    const qreal room = bodyHeight - headingHeight();
    // However small the page, each holds at least one line of one row.
    const int linesPerPage = std::max(1, int((room - 2 * m_rowPadding) / m_lineHeight));

    QList<Page> pages(1);
    qreal used = 0;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const int lines = m_rows[size_t(r)].lineCount;
        if (used + rowHeight(lines) > room && !pages.last().isEmpty()) {
            // A row that fits a page is never split: it starts the next one.
            if (lines <= linesPerPage || used + rowHeight(1) > room) {
                pages.append(Page());
                used = 0;
            }
        }
        int first = 0;
        while (first < lines) {
            int fit = std::max(1, int((room - used - 2 * m_rowPadding) / m_lineHeight));
            fit = std::min(fit, lines - first);
            pages.last().append({r, first, fit});
            used += rowHeight(fit);
            first += fit;
            if (first < lines) {
                pages.append(Page());
                used = 0;
            }
        }
    }
    return pages;
}

QList<ResultsPdfTable::Page> ResultsPdfTable::pagesInSections(qreal bodyHeight,
                                                              const QList<int> &sectionStarts,
                                                              qreal sectionHeadingHeight) const
{
    const int linesPerPage =
        std::max(1, int((bodyHeight - sectionHeadingHeight - 2 * m_rowPadding) / m_lineHeight));
    QList<Page> pages(1);
    qreal used = 0;
    auto newPage = [&pages, &used, sectionHeadingHeight] {
        pages.append(Page());
        used = sectionHeadingHeight; // the section's heading again, continued
    };
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const int lines = m_rows[size_t(r)].lineCount;
        const bool opens = sectionStarts.contains(r);
        if (opens) {
            const qreal first = rowHeight(std::min(lines, linesPerPage));
            if (!pages.last().isEmpty() && used + sectionHeadingHeight + first > bodyHeight) {
                pages.append(Page());
                used = 0;
            }
            used += sectionHeadingHeight;
        } else if (used + rowHeight(lines) > bodyHeight && lines <= linesPerPage) {
            newPage();
        }
        int first = 0;
        while (first < lines) {
            int fit = std::max(1, int((bodyHeight - used - 2 * m_rowPadding) / m_lineHeight));
            fit = std::min(fit, lines - first);
            pages.last().append({r, first, fit, opens && first == 0});
            used += rowHeight(fit);
            first += fit;
            if (first < lines)
                newPage();
        }
    }
    return pages;
}
