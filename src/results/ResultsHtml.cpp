// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsHtml.h"

#include "results/ResultsDivisions.h"
#include "results/ResultsDocument.h"
#include "results/StandingsHtml.h"

#include <QLocale>

#include <array>

namespace {

// The whole sheet goes into the page's style element, and its selectors include the classes this
// file writes (table, number, name, record, mark, about, divisions). On screens up to 40em wide
// the first column stays in view while the table scrolls. In print the header row repeats on each
// page, rows are not split across pages, and the striping is dropped.
const char *const StyleSheet = R"(
:root { color-scheme: light; }
body { margin: 1rem; font: 18px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans",
       "Helvetica Neue", Arial, sans-serif; color: #111; background: #fff; }
h1 { font-size: 1.6em; margin: 0 0 0.2em; }
p.about { margin: 0 0 1em; color: #444; }
.table { overflow-x: auto; -webkit-overflow-scrolling: touch; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 0.45em 0.7em; text-align: left; vertical-align: top;
         border-bottom: 1px solid #ccc; white-space: nowrap; }
thead th { background: #eee; border-bottom: 2px solid #888; }
.number { text-align: right; }
td.name { font-weight: 600; white-space: normal; min-width: 8em; }
span.out { font-weight: 400; color: #a00; }
td.record { font-family: ui-monospace, "DejaVu Sans Mono", Consolas, monospace;
            white-space: pre-wrap; }
.cm { display: block; font-size: 0.8em; color: #555; }
tr.unplaced td { color: #555; }
.mark { color: #a00; font-weight: 700; }
.unread { display: block; font-size: 0.8em; font-weight: 400; color: #a00; }
p.legend { margin: 0.6em 0 0; color: #444; }
h2 { font-size: 1.25em; margin: 1.2em 0 0.4em; }
nav.divisions { margin: 0 0 1em; }
nav.divisions a { display: inline-block; margin: 0 0.6em 0.3em 0; }
tbody tr:nth-child(even) { background: #f7f7f7; }
@media (max-width: 40em) {
  body { margin: 0.5rem; font-size: 16px; }
  th, td { padding: 0.4em 0.5em; }
  td:first-child { position: sticky; left: 0; background: #fff; }
}
@media print {
  @page { margin: 15mm; }
  body { margin: 0; font-size: 10pt; }
  .table { overflow: visible; }
  table { width: 100%; }
  thead { display: table-header-group; }
  thead th { background: none; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  tbody tr:nth-child(even) { background: none; }
  th, td { white-space: normal; }
}
)";

using StandingsHtml::appendEscaped;
using StandingsHtml::Column;

// The name is escaped first, and StandingsHtml then adds its marks after it.
void appendName(TextOutput::Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.name);
    StandingsHtml::appendNameMarks(out, row);
}

// The graded height, marked after its text when the vaulter was graded from a text
// that does not read plainly.
void appendGraded(TextOutput::Utf8Text &out, const StandingRow &row)
{
    // A plainly read row gets an empty suffix; otherwise a star styled by .mark follows the
    // height.
    TextOutput::appendHeight(out, row.graded, StandingsHtml::Height,
                             row.readsPlainly() ? QLatin1String()
                                                : QLatin1String("<span class=\"mark\">*</span>"));
}

// The overall table leads with the overall place, the division place beside it; a
// division's table the other way round. The other columns are the same in both.
std::array<Column, 13> columnsLeadingWith(const Column &first, const Column &second)
{
    // Thirteen columns: the two leading ones as given, then eleven fixed ones. Each entry holds
    // the header cell, a class the stylesheet styles or null, and the function that writes the
    // cell.
    return {{
        first,
        second,
        {QLatin1String("<th>Name</th>"), "name", appendName},
        {QLatin1String("<th>Age</th>"), nullptr, StandingsHtml::appendAge},
        {QLatin1String("<th>Cleared</th>"), nullptr, StandingsHtml::appendCleared},
        {QLatin1String("<th>Graded</th>"), nullptr, appendGraded},
        {QLatin1String("<th class=\"number\">Factor</th>"), "number", StandingsHtml::appendFactor},
        {QLatin1String("<th class=\"number\">Age-graded %</th>"), "number",
         StandingsHtml::appendAgeGradePercent},
        {QLatin1String("<th>Group</th>"), nullptr, StandingsHtml::appendGroup},
        {QLatin1String("<th class=\"number\">Attempts at cleared</th>"), "number",
         StandingsHtml::appendAttempts},
        {QLatin1String("<th class=\"number\">Misses</th>"), "number", StandingsHtml::appendMisses},
        {QLatin1String("<th>To lead</th>"), nullptr, StandingsHtml::appendToLead},
        {QLatin1String("<th>Record</th>"), "record", StandingsHtml::appendRecord},
    }};
}

// The overall table heads its second column "Division place". A division's table calls the overall
// place "Overall", since there "Place" is the division place.
const std::array<Column, 13> OverallColumns = columnsLeadingWith(
    {QLatin1String("<th class=\"number\">Place</th>"), "number", StandingsHtml::appendPlace},
    {QLatin1String("<th class=\"number\">Division place</th>"), "number",
     StandingsHtml::appendDivisionPlace});
const std::array<Column, 13> DivisionColumns = columnsLeadingWith(
    {QLatin1String("<th class=\"number\">Place</th>"), "number",
     StandingsHtml::appendDivisionPlace},
    {QLatin1String("<th class=\"number\">Overall</th>"), "number", StandingsHtml::appendPlace});

// On a narrow screen the table scrolls sideways in its own box.
void appendTable(TextOutput::Utf8Text &out, const QList<StandingRow> &rows,
                 const std::array<Column, 13> &columns)
{
    // The wrapper's class matches the stylesheet's .table rule, which gives it overflow-x: auto.
    out += QLatin1String("<div class=\"table\">\n");
    StandingsHtml::appendTable(out, QLatin1String(), columns, rows);
    out += QLatin1String("</div>\n");
}

// The day, when the results were made and the factors used.
void appendAbout(TextOutput::Utf8Text &out, const ResultsDocument &document)
{
    out += QLatin1String("<p class=\"about\">");
    // The C locale keeps English month names whatever the system's language, for example "5
    // December 2010".
    appendEscaped(out, QLocale::c().toString(document.date, QStringLiteral("d MMMM yyyy")));
    // Without a valid time the "made" part is left out, and the date stays.
    if (document.generated.isValid()) {
        out += QLatin1String(" &middot; made <time datetime=\"");
        // The datetime attribute carries the full ISO time with its offset, while the visible text
        // shows only the minutes, for example "2010-12-05 14:30".
        appendEscaped(out, isoTimestamp(document.generated));
        out += QLatin1String("\">");
        appendEscaped(
            out, QLocale::c().toString(document.generated, QStringLiteral("yyyy-MM-dd HH:mm")));
        out += QLatin1String("</time>");
    }
    // An empty factors line adds neither the separator nor any text.
    if (!document.factors.isEmpty()) {
        out += QLatin1String(" &middot; ");
        appendEscaped(out, document.factors);
    }
    out += QLatin1String("</p>\n");
}

void appendDivisions(TextOutput::Utf8Text &out, const QList<StandingRow> &standings)
{
    // Links to every division come first in a nav. Then each division gets a heading of the form
    // <h2 id="...">...</h2> and its own table with the division columns.
    const QList<ResultsDivision> divisions = divideStandings(standings);
    StandingsHtml::appendDivisionLinks(out, QLatin1String("<nav class=\"divisions\">"), divisions);
    for (const ResultsDivision &division : divisions) {
        StandingsHtml::appendDivisionMarkup(out, division, QLatin1String("<h2 id=\""),
                                            QLatin1String("\">"), QLatin1String("</h2>\n"));
        appendTable(out, division.standings, DivisionColumns);
    }
}

} // namespace

namespace ResultsHtml {

QByteArray encode(const ResultsDocument &document)
{
    // The same title goes into the page start and the h1: meet "2010-12-05" gives "Results:
    // 2010-12-05", or "Results by division: 2010-12-05".
    const QString title = (document.byDivision ? QStringLiteral("Results by division: %1")
                                               : QStringLiteral("Results: %1"))
                              .arg(document.meet);

    TextOutput::Utf8Text out(600 * (document.standings.size() + 4));
    // The markup written next closes the head, so the style element lands inside the head this
    // call begins.
    StandingsHtml::appendPageStart(out, title);
    out += QLatin1String("<style>");
    out += QLatin1String(StyleSheet);
    out += QLatin1String("</style>\n</head>\n<body>\n<h1>");
    appendEscaped(out, title);
    out += QLatin1String("</h1>\n");
    appendAbout(out, document);
    // Only the table layout changes with byDivision; the legend and the empty-list note follow
    // either way.
    if (document.byDivision)
        appendDivisions(out, document.standings);
    else
        appendTable(out, document.standings, OverallColumns);
    // The legend is given the whole standings, whichever layout was used.
    StandingsHtml::appendLegend(out, document.standings);
    // With no standings this sentence comes after the legend.
    if (document.standings.isEmpty())
        out += QLatin1String("<p>No vaulters yet.</p>\n");
    out += QLatin1String("</body>\n</html>\n");
    return out.take();
}

} // namespace ResultsHtml
