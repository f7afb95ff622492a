// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePage.h"

#include "results/ResultsDocument.h"
#include "results/ResultsHtml.h"
#include "results/UnreadTextMark.h"
#include "text/TextConventions.h"

#include <QLocale>

namespace {

// Large type that grows with the screen, so the same page reads on a phone in one
// hand and on a projector across the stand. Names wrap rather than push the
// table sideways.
const char StyleSheet[] = R"(:root { color-scheme: light; }
* { box-sizing: border-box; }
html { font-size: clamp(17px, 0.9rem + 0.8vw, 40px); }
body { margin: 0; font: 1rem/1.3 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans",
       "DejaVu Sans", Arial, sans-serif; color: #111; background: #fff; }
main, footer { padding: 0 0.5rem; }
h1 { font-size: 1.4rem; margin: 0.4rem 0 0.1rem; overflow-wrap: anywhere; }
p.about { margin: 0 0 0.5rem; color: #333; font-size: 0.9rem; }
p.about .changed { white-space: nowrap; font-weight: 600; }
.unreachable { margin: 0; padding: 0.6rem 0.5rem; background: #b00020; color: #fff;
               font-weight: 700; font-size: 1.05rem; position: sticky; top: 0; z-index: 1; }
.unreachable[hidden] { display: none; }
html.stale main { opacity: 0.6; }
table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 0.35rem 0.25rem; text-align: left; vertical-align: top;
         border-bottom: 1px solid #ccc; }
thead th { font-size: 0.75rem; color: #333; border-bottom: 2px solid #555; }
th.place, td.place { text-align: right; width: 2.4em; font-weight: 700; }
td.name { font-weight: 600; overflow-wrap: anywhere; }
td.age { width: 3em; }
td.graded { font-size: 1.25rem; font-weight: 800; white-space: nowrap; }
td.cleared { white-space: nowrap; }
.cm { display: block; font-size: 0.7rem; font-weight: 400; color: #444; }
.number { text-align: right; }
td.record { font-family: ui-monospace, "DejaVu Sans Mono", monospace; overflow-wrap: anywhere; }
tr.unplaced td { color: #555; }
.unread { display: block; font-size: 0.75rem; font-weight: 400; color: #a00; }
span.out { font-weight: 400; color: #a00; }
ol.up { list-style: none; margin: 0 0 0.5rem; padding: 0; }
ol.up li { margin: 0.1rem 0; }
ol.up .call { display: inline-block; min-width: 6.5em; font-weight: 800; }
ol.up .who { font-weight: 600; }
ol.up .bar { white-space: nowrap; color: #333; }
p.legend { margin: 0.5rem 0 0; color: #333; font-size: 0.8rem; }
tr.unplaced td.graded { font-weight: 600; }
tbody tr:nth-child(even) { background: #f3f3f3; }
.more, .wide { display: none; }
@media (min-width: 36em) { .more { display: table-cell; } }
@media (min-width: 60em) { .wide { display: table-cell; } }
footer { color: #555; font-size: 0.75rem; margin: 0.8rem 0 1rem; }
footer a { color: #0645ad; }
)";

// Polls the page with the tag it holds: an unchanged meet costs a 304 without a
// body. A new page is parsed (never run) and its standings swapped in whole.
const char Script[] = R"('use strict';
(function () {
  var tag = null;
  var failures = 0;
  var busy = false;
  var message = document.getElementById('unreachable');

  function reachable(yes) {
    if (message) message.hidden = yes;
    document.documentElement.classList.toggle('stale', !yes);
  }

  function poll() {
    if (busy) return;
    busy = true;
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, 4000);
    var headers = {};
    if (tag) headers['If-None-Match'] = tag;
    fetch('/', { cache: 'no-store', headers: headers, signal: controller.signal })
      .then(function (response) {
        if (response.status === 304) return null;
        if (!response.ok) throw new Error('HTTP ' + response.status);
        var next = response.headers.get('ETag');
        return response.text().then(function (text) { tag = next; return text; });
      })
      .then(function (text) {
        if (text !== null) {
          var fresh = new DOMParser().parseFromString(text, 'text/html');
          var live = fresh.getElementById('live');
          var current = document.getElementById('live');
          if (live && current) {
            current.replaceWith(document.adoptNode(live));
            document.title = fresh.title;
          }
        }
        failures = 0;
        reachable(true);
      })
      .catch(function () {
        failures += 1;
        // One lost answer can be the network; two in a row is worth saying.
        if (failures >= 2) reachable(false);
      })
      .finally(function () {
        clearTimeout(timer);
        busy = false;
      });
  }

  setInterval(poll, 1000);
  poll();
})();
)";

QString escaped(const QString &text)
{
    return ResultsHtml::escaped(text);
}

void appendHeight(QString &out, const std::optional<ResultHeight> &height)
{
    if (!height)
        return;
    out += escaped(height->text);
    if (height->centimetres) {
        out += QLatin1String("<span class=\"cm\">");
        out += Text::numberToText(*height->centimetres);
        out += QLatin1String(" cm</span>");
    }
}

void appendCell(QString &out, const char *cssClass, const QString &content)
{
    out += QLatin1String("<td class=\"");
    out += QLatin1String(cssClass);
    out += QLatin1String("\">");
    out += content;
    out += QLatin1String("</td>");
}

QString heightText(const std::optional<ResultHeight> &height)
{
    QString text;
    appendHeight(text, height);
    return text;
}

// Up, on deck and in the hole, above the standings, for whoever waits to jump.
void appendUpNext(QString &out, const QList<UpNext> &upNext)
{
    if (upNext.isEmpty())
        return;
    out += QLatin1String("<ol class=\"up\" id=\"up\">\n");
    for (const UpNext &up : upNext) {
        out += QLatin1String("<li><span class=\"call\">");
        out += escaped(up.call);
        out += QLatin1String("</span> <span class=\"who\">");
        out += escaped(up.name);
        out += QLatin1String("</span> <span class=\"bar\">");
        out += escaped(up.barAndAttempt());
        out += QLatin1String("</span></li>\n");
    }
    out += QLatin1String("</ol>\n");
}

} // namespace

namespace LivePage {

QByteArray encode(const ResultsDocument &document)
{
    const QLocale c = QLocale::c();
    const QString title = QStringLiteral("Live results: %1").arg(document.meet);

    QString out;
    out.reserve(420 * (document.standings.size() + 6));
    out += QLatin1String(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    out += escaped(title);
    out += QLatin1String("</title>\n<link rel=\"stylesheet\" href=\"/live.css\">\n"
                         "<script src=\"/live.js\" defer></script>\n</head>\n<body>\n"
                         "<p id=\"");
    out += QLatin1String(UnreachableElementId);
    out += QLatin1String("\" class=\"unreachable\" role=\"alert\" hidden>");
    out += QLatin1String(UnreachableText);
    out += QLatin1String("</p>\n<main id=\"");
    out += QLatin1String(LiveElementId);
    out += QLatin1String("\">\n<h1>");
    out += escaped(document.meet);
    out += QLatin1String("</h1>\n<p class=\"about\">");
    out += escaped(c.toString(document.date, QStringLiteral("d MMMM yyyy")));
    if (document.generated.isValid()) {
        out += QLatin1String(" &middot; <span class=\"changed\">Last change <time datetime=\"");
        out += escaped(isoTimestamp(document.generated));
        out += QLatin1String("\">");
        out += escaped(c.toString(document.generated, QStringLiteral("HH:mm:ss")));
        out += QLatin1String("</time></span>");
    }
    if (!document.factors.isEmpty()) {
        out += QLatin1String(" &middot; ");
        out += escaped(document.factors);
    }
    out += QLatin1String("</p>\n");

    appendUpNext(out, document.upNext);
    if (document.standings.isEmpty()) {
        out += QLatin1String("<p>No vaulters yet.</p>\n");
    } else {
        out += QLatin1String(
            "<table>\n<thead><tr><th class=\"place\">Place</th><th>Name</th><th>Age</th>"
            "<th>Cleared</th><th>Graded</th><th class=\"more\">Group</th>"
            "<th class=\"more number\">Attempts</th><th class=\"more number\">Misses</th>"
            "<th class=\"wide\">To lead</th><th class=\"wide\">Record</th></tr></thead>\n"
            "<tbody>\n");
        for (const StandingRow &row : document.standings) {
            out += row.placed() ? QLatin1String("<tr>") : QLatin1String("<tr class=\"unplaced\">");
            appendCell(out, "place", escaped(row.placeText()));
            appendCell(out, "name",
                       (row.out
                            ? escaped(row.name) + QLatin1String(" <span class=\"out\">out</span>")
                            : escaped(row.name)) +
                           (row.readsPlainly() ? QString()
                                               : QLatin1String("<span class=\"unread\">") +
                                                     escaped(UnreadTextMark::noteText(row)) +
                                                     QLatin1String("</span>")));
            appendCell(out, "age", escaped(row.age));
            appendCell(out, "cleared", heightText(row.cleared));
            appendCell(
                out, "graded",
                heightText(ResultHeight{UnreadTextMark::gradedText(row), row.graded.centimetres}));
            appendCell(out, "more", escaped(row.group));
            appendCell(out, "more number",
                       row.placed() ? QString::number(row.attemptsAtCleared) : QString());
            appendCell(out, "more number", QString::number(row.misses));
            appendCell(out, "wide", heightText(row.toLead));
            appendCell(out, "wide record", escaped(row.record));
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</tbody>\n</table>\n");
        if (UnreadTextMark::anyMarked(document.standings)) {
            out += QLatin1String("<p class=\"legend\">");
            out += escaped(UnreadTextMark::legend());
            out += QLatin1String("</p>\n");
        }
    }
    out += QLatin1String("</main>\n<footer>Served by Vaultrix on this network: "
                         "<a href=\"/standings.json\">standings.json</a> &middot; "
                         "<a href=\"/results.csv\">results.csv</a></footer>\n</body>\n</html>\n");
    return out.toUtf8();
}

const LiveResource &styleSheet()
{
    static const LiveResource resource =
        LiveResource::make(QByteArray(StyleSheet), "text/css; charset=utf-8");
    return resource;
}

const LiveResource &script()
{
    static const LiveResource resource =
        LiveResource::make(QByteArray(Script), "text/javascript; charset=utf-8");
    return resource;
}

} // namespace LivePage
