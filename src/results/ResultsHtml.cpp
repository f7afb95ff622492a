// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsHtml.h"

#include "results/ResultsDivisions.h"
#include "results/ResultsDocument.h"
#include "results/TextOutput.h"
#include "results/UnreadTextMark.h"

#include <QLocale>

namespace {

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

// The height's text, then `mark` (markup, not escaped), then its centimetres.
void appendHeight(TextOutput::Utf8Text &out, const std::optional<ResultHeight> &height,
                  QLatin1String mark = QLatin1String())
{
    if (!height)
        return;
    ResultsHtml::appendEscaped(out, height->text);
    out += mark;
    if (height->centimetres) {
        out += QLatin1String("<span class=\"cm\">");
        TextOutput::appendNumber(out, *height->centimetres);
        out += QLatin1String(" cm</span>");
    }
}

void openCell(TextOutput::Utf8Text &out, const char *cssClass = nullptr)
{
    if (!cssClass) {
        out += QLatin1String("<td>");
        return;
    }
    out += QLatin1String("<td class=\"");
    out += QLatin1String(cssClass);
    out += QLatin1String("\">");
}

void textCell(TextOutput::Utf8Text &out, const QString &text, const char *cssClass = nullptr)
{
    openCell(out, cssClass);
    ResultsHtml::appendEscaped(out, text);
    out += QLatin1String("</td>");
}

void heightCell(TextOutput::Utf8Text &out, const std::optional<ResultHeight> &height)
{
    openCell(out);
    appendHeight(out, height);
    out += QLatin1String("</td>");
}

// The graded height, marked after its text when the vaulter was graded from a text
// that does not read plainly.
void gradedCell(TextOutput::Utf8Text &out, const StandingRow &row)
{
    openCell(out);
    appendHeight(out, row.graded,
                 row.readsPlainly() ? QLatin1String()
                                    : QLatin1String("<span class=\"mark\">*</span>"));
    out += QLatin1String("</td>");
}

void nameCell(TextOutput::Utf8Text &out, const StandingRow &row)
{
    openCell(out, "name");
    ResultsHtml::appendEscaped(out, row.name);
    if (!row.readsPlainly()) {
        out += QLatin1String("<span class=\"unread\">");
        ResultsHtml::appendEscaped(out, UnreadTextMark::noteText(row));
        out += QLatin1String("</span>");
    }
    out += QLatin1String("</td>");
}

void numberCell(TextOutput::Utf8Text &out, std::optional<int> number)
{
    openCell(out, "number");
    if (number)
        TextOutput::appendNumber(out, *number);
    out += QLatin1String("</td>");
}

// The overall table leads with the overall place, the division place beside it; a
// division's table the other way round.
enum class TableKind { Overall, Division };

void placeCell(TextOutput::Utf8Text &out, const StandingRow &row)
{
    openCell(out, "number");
    out += row.placeText();
    out += QLatin1String("</td>");
}

void divisionPlaceCell(TextOutput::Utf8Text &out, const StandingRow &row)
{
    openCell(out, "number");
    ResultsHtml::appendEscaped(out, row.divisionPlaceText());
    out += QLatin1String("</td>");
}

void appendTable(TextOutput::Utf8Text &out, const QList<StandingRow> &rows, TableKind kind)
{
    out += QLatin1String("<div class=\"table\">\n<table>\n<thead><tr>");
    out += kind == TableKind::Overall ? QLatin1String("<th class=\"number\">Place</th>"
                                                      "<th class=\"number\">Division place</th>")
                                      : QLatin1String("<th class=\"number\">Place</th>"
                                                      "<th class=\"number\">Overall</th>");
    out += QLatin1String(
        "<th>Name</th><th>Age</th><th>Cleared</th>"
        "<th>Graded</th><th>Group</th><th class=\"number\">Attempts at cleared</th>"
        "<th class=\"number\">Misses</th><th>To lead</th><th>Record</th></tr></thead>\n<tbody>\n");
    for (const StandingRow &row : rows) {
        out += row.placed() ? QLatin1String("<tr>") : QLatin1String("<tr class=\"unplaced\">");
        if (kind == TableKind::Overall) {
            placeCell(out, row);
            divisionPlaceCell(out, row);
        } else {
            divisionPlaceCell(out, row);
            placeCell(out, row);
        }
        nameCell(out, row);
        textCell(out, row.age);
        heightCell(out, row.cleared);
        gradedCell(out, row);
        textCell(out, row.group);
        numberCell(out, row.placed() ? std::optional<int>(row.attemptsAtCleared) : std::nullopt);
        numberCell(out, row.misses);
        heightCell(out, row.toLead);
        textCell(out, row.record, "record");
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</tbody>\n</table>\n</div>\n");
}

} // namespace

namespace ResultsHtml {

void appendEscaped(TextOutput::Utf8Text &out, QStringView text)
{
    TextOutput::appendEscaped(
        out, text,
        [](QChar c) {
            const char16_t u = c.unicode();
            return u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'';
        },
        [](TextOutput::Utf8Text &html, QChar c) {
            switch (c.unicode()) {
            case u'&':
                html += QLatin1String("&amp;");
                break;
            case u'<':
                html += QLatin1String("&lt;");
                break;
            case u'>':
                html += QLatin1String("&gt;");
                break;
            case u'"':
                html += QLatin1String("&quot;");
                break;
            default:
                html += QLatin1String("&#39;");
            }
        });
}

QString escaped(const QString &text)
{
    TextOutput::Utf8Text out(text.size() * 3);
    appendEscaped(out, text);
    return QString::fromUtf8(out.take());
}

QByteArray encode(const ResultsDocument &document)
{
    const QString day = QLocale::c().toString(document.date, QStringLiteral("d MMMM yyyy"));
    const QString title = (document.byDivision ? QStringLiteral("Results by division: %1")
                                               : QStringLiteral("Results: %1"))
                              .arg(document.meet);

    TextOutput::Utf8Text out(600 * (document.standings.size() + 4));
    out +=
        QLatin1String("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>");
    out += escaped(title);
    out += QLatin1String("</title>\n<style>");
    out += QLatin1String(StyleSheet);
    out += QLatin1String("</style>\n</head>\n<body>\n<h1>");
    out += escaped(title);
    out += QLatin1String("</h1>\n<p class=\"about\">");
    out += escaped(day);
    if (document.generated.isValid()) {
        out += QLatin1String(" &middot; made <time datetime=\"");
        out += escaped(isoTimestamp(document.generated));
        out += QLatin1String("\">");
        out +=
            escaped(QLocale::c().toString(document.generated, QStringLiteral("yyyy-MM-dd HH:mm")));
        out += QLatin1String("</time>");
    }
    if (!document.factors.isEmpty()) {
        out += QLatin1String(" &middot; ");
        out += escaped(document.factors);
    }
    out += QLatin1String("</p>\n");

    if (!document.byDivision) {
        appendTable(out, document.standings, TableKind::Overall);
    } else {
        const QList<ResultsDivision> divisions = divideStandings(document.standings);
        if (!divisions.isEmpty()) {
            out += QLatin1String("<nav class=\"divisions\">");
            for (const ResultsDivision &division : divisions) {
                out += QLatin1String("<a href=\"#");
                out += escaped(division.anchor());
                out += QLatin1String("\">");
                out += escaped(division.title());
                out += QLatin1String("</a>");
            }
            out += QLatin1String("</nav>\n");
        }
        for (const ResultsDivision &division : divisions) {
            out += QLatin1String("<h2 id=\"");
            out += escaped(division.anchor());
            out += QLatin1String("\">");
            out += escaped(division.title());
            out += QLatin1String("</h2>\n");
            appendTable(out, division.standings, TableKind::Division);
        }
    }
    if (UnreadTextMark::anyMarked(document.standings)) {
        out += QLatin1String("<p class=\"legend\">");
        out += escaped(UnreadTextMark::legend());
        out += QLatin1String("</p>\n");
    }
    if (document.standings.isEmpty())
        out += QLatin1String("<p>No vaulters yet.</p>\n");
    out += QLatin1String("</body>\n</html>\n");
    return out.take();
}

} // namespace ResultsHtml
