// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingsHtml.h"

#include "results/ResultsDivisions.h"
#include "results/UnreadTextMark.h"

namespace StandingsHtml {

namespace {

// The characters written as references, and their references.
constexpr TextOutput::Replacement References[] = {
    {u'&', QLatin1String("&amp;")},  {u'<', QLatin1String("&lt;")},   {u'>', QLatin1String("&gt;")},
    {u'"', QLatin1String("&quot;")}, {u'\'', QLatin1String("&#39;")},
};

// The five characters (&, <, >, " and ') all have codes no higher than '>'. Anything above it,
// such as 'a' or any non-ASCII letter, returns null without searching the table, and null means
// the character is written as it is.
const TextOutput::Replacement *referenceFor(QChar c)
{
    // All of them stand below '?' in the character table.
    return c.unicode() > u'>' ? nullptr : TextOutput::replacementFor(References, c);
}

// Each row with place 0 gets the "unplaced" class, whether it shows "NH" or "-". Cells follow the
// order of the columns span, which must be the same span whose headings appendTable wrote, so that
// cells line up under their headings.
void appendTableRow(TextOutput::Utf8Text &out, std::span<const Column> columns,
                    const StandingRow &row)
{
    out += row.placed() ? QLatin1String("<tr>") : QLatin1String("<tr class=\"unplaced\">");
    for (const Column &column : columns) {
        if (column.cellClass) {
            out += QLatin1String("<td class=\"");
            out += QLatin1String(column.cellClass);
            out += QLatin1String("\">");
        } else {
            out += QLatin1String("<td>");
        }
        column.content(out, row);
        out += QLatin1String("</td>");
    }
    out += QLatin1String("</tr>\n");
}

} // namespace

// A missing height writes nothing. The height text is escaped, and its centimetres go inside a
// "cm" span followed by " cm".
const TextOutput::HeightFormat Height = {
    QLatin1String(),
    QLatin1String(),
    appendEscaped,
    QLatin1String("<span class=\"cm\">"),
    QLatin1String(" cm</span>"),
    QLatin1String(),
    QLatin1String(),
};

// The writer uses referenceFor's result without a null check. That holds only because
// TextOutput::appendEscaped calls it just for characters the test above accepted.
void appendEscaped(TextOutput::Utf8Text &out, QStringView text)
{
    TextOutput::appendEscaped(
        out, text, [](QChar c) { return referenceFor(c) != nullptr; },
        [](TextOutput::Utf8Text &html, QChar c) { html += referenceFor(c)->text; });
}

QString escaped(const QString &text)
{
    // The buffer is sized at three times the text length. The result is decoded back from UTF-8
    // into a QString.
    TextOutput::Utf8Text out(text.size() * 3);
    appendEscaped(out, text);
    return QString::fromUtf8(out.take());
}

// The head is left open after the title, so the caller adds whatever else it needs and closes it.
void appendPageStart(TextOutput::Utf8Text &out, QStringView title)
{
    out += QLatin1String(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    appendEscaped(out, title);
    out += QLatin1String("</title>\n");
}

// attributes are written straight after "<table", so they must begin with a space, as in "
// class=\"x\"". Column headings are copied as ready markup, not escaped, while every cell body
// comes from its column's content function.
void appendTable(TextOutput::Utf8Text &out, QLatin1String attributes,
                 std::span<const Column> columns, const QList<StandingRow> &rows)
{
    out += QLatin1String("<table");
    out += attributes;
    out += QLatin1String(">\n<thead><tr>");
    for (const Column &column : columns)
        out += column.heading;
    out += QLatin1String("</tr></thead>\n<tbody>\n");
    for (const StandingRow &row : rows)
        appendTableRow(out, columns, row);
    out += QLatin1String("</tbody>\n</table>\n");
}

// Only the anchor and the title are escaped; open, middle and close are markup.
void appendDivisionMarkup(TextOutput::Utf8Text &out, const ResultsDivision &division,
                          QLatin1String open, QLatin1String middle, QLatin1String close)
{
    out += open;
    appendEscaped(out, division.anchor());
    out += middle;
    appendEscaped(out, division.title());
    out += close;
}

// With no divisions, no nav element is written at all. navOpen supplies the opening tag, and each
// link points to its division's anchor.
void appendDivisionLinks(TextOutput::Utf8Text &out, QLatin1String navOpen,
                         const QList<ResultsDivision> &divisions)
{
    if (divisions.isEmpty())
        return;
    out += navOpen;
    for (const ResultsDivision &division : divisions)
        appendDivisionMarkup(out, division, QLatin1String("<a href=\"#"), QLatin1String("\">"),
                             QLatin1String("</a>"));
    out += QLatin1String("</nav>\n");
}

// The legend appears only when at least one row carries a mark.
void appendLegend(TextOutput::Utf8Text &out, const QList<StandingRow> &rows)
{
    if (!UnreadTextMark::anyMarked(rows))
        return;
    out += QLatin1String("<p class=\"legend\">");
    appendEscaped(out, UnreadTextMark::legend());
    out += QLatin1String("</p>\n");
}

void appendPlace(TextOutput::Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.placeText());
}

void appendDivisionPlace(TextOutput::Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.divisionPlaceText());
}

// Writes only the marks that follow a name: "out" for a vaulter out of the competition, and the
// note for a row that does not read plainly.
void appendNameMarks(TextOutput::Utf8Text &out, const StandingRow &row)
{
    if (row.out)
        out += QLatin1String(" <span class=\"out\">out</span>");
    if (!row.readsPlainly()) {
        out += QLatin1String("<span class=\"unread\">");
        appendEscaped(out, UnreadTextMark::noteText(row));
        out += QLatin1String("</span>");
    }
}

void appendAge(TextOutput::Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.age);
}

void appendCleared(TextOutput::Utf8Text &out, const StandingRow &row)
{
    TextOutput::appendHeight(out, row.cleared, Height);
}

void appendGroup(TextOutput::Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.group);
}

// An unplaced vaulter's attempts cell stays empty, but misses are always shown.
void appendAttempts(TextOutput::Utf8Text &out, const StandingRow &row)
{
    if (row.placed())
        TextOutput::appendNumber(out, row.attemptsAtCleared);
}

void appendMisses(TextOutput::Utf8Text &out, const StandingRow &row)
{
    TextOutput::appendNumber(out, row.misses);
}

void appendFactor(TextOutput::Utf8Text &out, const StandingRow &row)
{
    out += row.factorText();
}

void appendAgeGradePercent(TextOutput::Utf8Text &out, const StandingRow &row)
{
    // QString::number with 'f' and one decimal yields only digits, a point and perhaps a minus
    // sign, none of which needs a reference.
    out += row.ageGradePercentText();
}

void appendToLead(TextOutput::Utf8Text &out, const StandingRow &row)
{
    TextOutput::appendHeight(out, row.toLead, Height);
}

void appendRecord(TextOutput::Utf8Text &out, const StandingRow &row)
{
    // The record text is escaped like every other text from the sheet.
    appendEscaped(out, row.record);
}

} // namespace StandingsHtml
