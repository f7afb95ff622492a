// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePage.h"

#include "results/ResultsDivisions.h"
#include "results/ResultsDocument.h"
#include "results/StandingsHtml.h"
#include "results/UnreadTextMark.h"

#include <QLocale>
#include <QStringTokenizer>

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
h1 { font-size: 1.4rem; margin: 0.4rem 0 0.1rem; }
h1 .day { display: block; font-size: 0.8em; font-weight: 600; color: #333; }
.find { padding: 0.4rem 0.5rem 0; }
.find[hidden] { display: none; }
.find label { display: block; font-size: 0.8rem; color: #333; }
.find input { width: 100%; max-width: 24em; font: inherit; padding: 0.3rem 0.4rem;
              border: 2px solid #555; border-radius: 0.3rem; }
nav.divisions { margin: 0 0 0.6rem; font-size: 0.9rem; line-height: 2; }
nav.divisions a { display: inline-block; margin-right: 0.5rem; padding: 0 0.35rem;
                  color: #0645ad; border: 1px solid #99a; border-radius: 0.3rem;
                  text-decoration: none; }
section.division { margin-top: 1.2rem; }
section.division h2 { font-size: 1.15rem; margin: 0 0 0.2rem; }
tr.filtered { display: none; }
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
/* A name breaks only between its words, never inside one, not even at a hyphen. */
td.name { font-weight: 600; overflow-wrap: normal; word-break: normal; hyphens: manual; }
td.name .w { white-space: nowrap; }
td.age { width: 3em; }
td.graded { font-size: 1.25rem; font-weight: 800; white-space: nowrap; }
td.cleared { white-space: nowrap; }
.cm { display: block; font-size: 0.7rem; font-weight: 400; color: #444; white-space: normal; }
/* A phone held upright: a long name keeps its words whole, so the rest makes room. */
@media (max-width: 26em) {
  html { font-size: 14px; }
  th, td { padding: 0.3rem 0.12rem; }
  th.place, td.place { width: 1.8em; }
  thead th { font-size: 0.7rem; }
  td.name { font-size: 0.95rem; }
  td.graded { font-size: 1rem; }
}
@media (max-width: 23em) { html { font-size: 13px; } }
.number { text-align: right; }
/* The record in a face whose zero is marked, so that a make (O) never reads as 0. */
td.record { font-family: "DejaVu Sans Mono", "Noto Sans Mono", Consolas, ui-monospace, monospace;
            font-variant-numeric: slashed-zero; font-feature-settings: "zero" 1;
            overflow-wrap: anywhere; }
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
.divplace { display: block; font-size: 0.7rem; font-weight: 400; color: #444; white-space: nowrap; }
@media (min-width: 36em) { .more { display: table-cell; } .divplace { display: none; } }
@media (min-width: 60em) { .wide { display: table-cell; } }
footer { color: #555; font-size: 0.75rem; margin: 0.8rem 0 1rem; }
footer a { color: #0645ad; }
/* The announcer's board: a projector at 1920 x 1080, read across the stand. */
body.board { background: #000; color: #fff; font-size: 2.6vh; }
body.board main { padding: 0 1.5vw; }
body.board h1 { font-size: 3.4vh; margin: 0.8vh 0 0.4vh; display: flex; gap: 2vw; align-items: baseline; }
body.board h1 .day { display: inline; color: #ccc; font-size: 0.7em; }
body.board .upnext { display: flex; gap: 3vw; margin: 0.6vh 1.5vw 0.6vh; font-size: 3.4vh;
                     font-weight: 700; }
body.board .upnext .label { color: #ffd54f; margin-right: 0.6vw; }
body.board .upnext .who { white-space: nowrap; }
body.board .upnext .barup .who { font-size: 1.3em; }
section.bar { margin: 0 0 0.5rem; }
section.bar p { margin: 0.1rem 0; }
p.barup { font-size: 1.6rem; }
p.plan { font-size: 0.8rem; color: #333; }
p.alldone { font-weight: 700; }
body.board table { font-size: 3.4vh; }
body.board th, body.board td { border-bottom: 1px solid #444; padding: 0.5vh 0.6vw;
                               white-space: nowrap; }
body.board td.name { max-width: 42vw; overflow: hidden; text-overflow: ellipsis; }
body.board thead th { color: #ccc; font-size: 2.4vh; border-bottom: 2px solid #888; }
body.board tbody tr:nth-child(even) { background: #161616; }
body.board td.graded { font-size: 3.8vh; }
body.board .cm { color: #bbb; font-size: 2vh; display: inline; margin-left: 0.5vw; }
body.board tr.unplaced td { color: #aaa; }
body.board tr.later { display: none; }
body.board .pageof { position: fixed; right: 1.5vw; bottom: 1vh; color: #aaa; font-size: 2.2vh; }
)";

// Polls the page with the tag it holds: an unchanged meet costs a 304 without a
// body. A new page is parsed (never run) and its standings swapped in whole.
const char Script[] = R"('use strict';
(function () {
  var tag = null;
  var failures = 0;
  var busy = false;
  var message = document.getElementById('unreachable');
  var board = document.body.classList.contains('board');
  var filter = document.getElementById('filter');

  // The name box: rows whose name does not hold what is typed are hidden, in
  // every table; accents and capitals do not count.
  function plain(text) {
    return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  function applyFilter() {
    if (!filter) return;
    var wanted = plain(filter.value.trim());
    document.querySelectorAll('#live tbody tr').forEach(function (row) {
      var name = row.querySelector('td.name');
      var keep = !wanted || (name && plain(name.textContent).indexOf(wanted) >= 0);
      row.classList.toggle('filtered', !keep);
    });
  }
  if (filter) {
    document.getElementById('find').hidden = false;
    filter.addEventListener('input', applyFilter);
  }

  // The board pages through the standings: as many lines as the screen holds,
  // the next ones every few seconds.
  var pageIndex = 0;
  function showPage() {
    var rows = Array.prototype.slice.call(document.querySelectorAll('#live tbody tr'));
    var table = document.querySelector('#live table');
    var counter = document.getElementById('pageof');
    if (!table || rows.length === 0) { if (counter) counter.textContent = ''; return; }
    rows.forEach(function (row) { row.classList.remove('later'); });
    var top = table.querySelector('tbody').getBoundingClientRect().top;
    var height = rows[0].getBoundingClientRect().height || 1;
    var perPage = Math.max(1, Math.floor((window.innerHeight - top - height * 0.8) / height));
    var pages = Math.ceil(rows.length / perPage);
    if (pageIndex >= pages) pageIndex = 0;
    rows.forEach(function (row, i) {
      row.classList.toggle('later', Math.floor(i / perPage) !== pageIndex);
    });
    if (counter) counter.textContent = pages > 1 ? 'Page ' + (pageIndex + 1) + ' of ' + pages : '';
  }
  if (board) {
    setInterval(function () { pageIndex += 1; showPage(); }, 6000);
    window.addEventListener('resize', showPage);
    // Again once the page is laid out: on a busy computer the first call can come
    // before the rows have a height, and the board would show no pages.
    window.addEventListener('load', showPage);
    showPage();
  }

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
    fetch(location.pathname, { cache: 'no-store', headers: headers, signal: controller.signal })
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
            ['upnext'].forEach(function (id) {
              var next = fresh.getElementById(id);
              var now = document.getElementById(id);
              if (next && now) now.replaceWith(document.adoptNode(next));
            });
            applyFilter();
            if (board) showPage();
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

using StandingsHtml::appendEscaped;
using StandingsHtml::Column;
using TextOutput::Utf8Text;

// Writes everything up to and including the opening body tag and the hidden unreachable notice;
// bodyClass is null for the page and "board" for the board, which turns on the board's CSS and
// makes the script page through the rows.
void appendHead(Utf8Text &out, const ResultsDocument &document, const char *bodyClass)
{
    StandingsHtml::appendPageStart(out, LivePage::title(document));
    // The script is deferred, so it runs after the document is parsed, when its getElementById
    // calls find the notice, the filter box and the live element.
    out += QLatin1String("<link rel=\"stylesheet\" href=\"/live.css\">\n"
                         "<script src=\"/live.js\" defer></script>\n</head>\n<body");
    if (bodyClass) {
        out += QLatin1String(" class=\"");
        out += QLatin1String(bodyClass);
        out += QLatin1String("\"");
    }
    // The script finds this paragraph by the id 'unreachable'; the id written here must stay equal
    // to it, or a lost server is never shown.
    out += QLatin1String(">\n<p id=\"");
    out += QLatin1String(LivePage::UnreachableElementId);
    // It starts hidden; the script shows it after two failed polls in a row and hides it again
    // after the next good one.
    out += QLatin1String("\" class=\"unreachable\" role=\"alert\" hidden>");
    out += QLatin1String(LivePage::UnreachableText);
    out += QLatin1String("</p>\n");
}

// The meet's name, then its day.
void appendHeading(Utf8Text &out, const ResultsDocument &document)
{
    out += QLatin1String("<h1><span class=\"meet\">");
    appendEscaped(out, document.meet);
    out += QLatin1String("</span> <span class=\"day\">");
    // QLocale::c() writes the month's English name whatever the system's locale is, so the heading
    // does not change with the computer it is served from.
    appendEscaped(out, QLocale::c().toString(document.date, QStringLiteral("d MMMM yyyy")));
    out += QLatin1String("</span></h1>\n");
}

void appendAbout(Utf8Text &out, const ResultsDocument &document)
{
    out += QLatin1String("<p class=\"about\">");
    if (document.generated.isValid()) {
        out += QLatin1String("<span class=\"changed\">Last change <time datetime=\"");
        appendEscaped(out, isoTimestamp(document.generated));
        out += QLatin1String("\">");
        // The visible text is the time of day alone; the datetime attribute holds the full
        // timestamp from isoTimestamp.
        appendEscaped(out, QLocale::c().toString(document.generated, QStringLiteral("HH:mm:ss")));
        out += QLatin1String("</time></span>");
    }
    if (!document.factors.isEmpty()) {
        // The middle dot is written only when both the time and the factors are there; with
        // neither, the paragraph is empty.
        if (document.generated.isValid())
            out += QLatin1String(" &middot; ");
        appendEscaped(out, document.factors);
    }
    out += QLatin1String("</p>\n");
}

// A double-barrelled name (Oberhofer-Lindqvist), which a browser would break at its
// hyphen, is kept whole, so that a line breaks only between words.
bool mayBreakInside(QStringView word)
{
    // Looks for a hyphen-minus, U+2010 hyphen, U+2013 en dash or U+2014 em dash; one is enough for
    // the word to be wrapped in a span that keeps it on one line.
    for (QChar c : word) {
        if (c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2013) || c == QChar(0x2014))
            return true;
    }
    return false;
}

void appendWordsKeptWhole(Utf8Text &out, const QString &name)
{
    bool first = true;
    // QStringTokenizer keeps empty parts by default, so two spaces in a row yield an empty word
    // and both spaces are written again, keeping the spacing as it was.
    for (QStringView word : QStringTokenizer(name, QLatin1Char(' '))) {
        if (!first)
            out += QLatin1Char(' ');
        first = false;
        // A word with no hyphen or dash can break only at the spaces around it, so it needs no
        // span.
        if (!mayBreakInside(word)) {
            appendEscaped(out, word);
            continue;
        }
        // The class "w" matches the CSS rule td.name .w with white-space: nowrap; for example "A
        // B-C" becomes "A <span class="w">B-C</span>".
        out += QLatin1String("<span class=\"w\">");
        appendEscaped(out, word);
        out += QLatin1String("</span>");
    }
}

void appendName(Utf8Text &out, const StandingRow &row)
{
    appendWordsKeptWhole(out, row.name);
    // The marks come after the last word, outside any span.
    StandingsHtml::appendNameMarks(out, row);
}

// On a phone, where the division's column has no room, its place stands under the
// age code.
void appendAgeAndDivision(Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.age);
    // Only a place: "#NH" and "#-" under the code would read as places.
    if (row.divisionPlace <= 0 || !row.readsPlainly() || row.group.isEmpty())
        return;
    const QString division = row.divisionPlaceText();
    out += QLatin1String("<span class=\"divplace\">");
    appendEscaped(out, row.group);
    // The no-break space keeps the group and its place on one line, as "group #place".
    out += QLatin1String("&nbsp;#");
    appendEscaped(out, division);
    out += QLatin1String("</span>");
}

// The group and the place within it, on the board.
void appendDivision(Utf8Text &out, const StandingRow &row)
{
    appendEscaped(out, row.group);
    const QString division = row.divisionPlaceText();
    // The group alone is written when there is no place text; the middle dot and the place follow
    // only when both are present.
    if (row.group.isEmpty() || division.isEmpty())
        return;
    out += QLatin1String(" &middot; ");
    appendEscaped(out, division);
}

// The graded height with the mark of a text that does not read plainly.
void appendGraded(Utf8Text &out, const StandingRow &row)
{
    // The text comes from UnreadTextMark::gradedText and is passed with the graded centimetres,
    // written in StandingsHtml's Height form.
    TextOutput::appendHeight(out,
                             ResultHeight{UnreadTextMark::gradedText(row), row.graded.centimetres},
                             StandingsHtml::Height);
}

// The columns the tables share.
const Column PlaceColumn = {QLatin1String("<th class=\"place\">Place</th>"), "place",
                            StandingsHtml::appendPlace};
// A Column holds the header cell, the class of its data cells, and the function that writes a
// row's cell; the class "name" matches the CSS that keeps names' words whole.
const Column NameColumn = {QLatin1String("<th>Name</th>"), "name", appendName};
// AgeColumn writes the age alone; the overall table uses its own Age column instead, which adds
// the division place for narrow screens.
const Column AgeColumn = {QLatin1String("<th>Age</th>"), "age", StandingsHtml::appendAge};
// The class "cleared" keeps the height on one line through the CSS nowrap rule.
const Column ClearedColumn = {QLatin1String("<th>Cleared</th>"), "cleared",
                              StandingsHtml::appendCleared};
// The class "graded" gives the graded height the largest type in the row.
const Column GradedColumn = {QLatin1String("<th>Graded</th>"), "graded", appendGraded};

// Place, name, age, cleared and graded fit a phone held upright; the "more" columns
// join them where there is room, the "wide" ones on wide screens.
const Column OverallColumns[] = {
    PlaceColumn,
    {QLatin1String("<th class=\"more number\">Div.</th>"), "more number",
     StandingsHtml::appendDivisionPlace},
    NameColumn,
    {QLatin1String("<th>Age</th>"), "age", appendAgeAndDivision},
    ClearedColumn,
    GradedColumn,
    {QLatin1String("<th class=\"more number\">Factor</th>"), "more number",
     StandingsHtml::appendFactor},
    {QLatin1String("<th class=\"more number\">Age-graded %</th>"), "more number",
     StandingsHtml::appendAgeGradePercent},
    {QLatin1String("<th class=\"more\">Group</th>"), "more", StandingsHtml::appendGroup},
    {QLatin1String("<th class=\"more number\">Attempts</th>"), "more number",
     StandingsHtml::appendAttempts},
    {QLatin1String("<th class=\"more number\">Misses</th>"), "more number",
     StandingsHtml::appendMisses},
    {QLatin1String("<th class=\"wide\">To lead</th>"), "wide", StandingsHtml::appendToLead},
    {QLatin1String("<th class=\"wide\">Record</th>"), "wide record", StandingsHtml::appendRecord},
};

// Here the place column is the division place and "Overall" the overall place, the reverse of the
// overall table; there is no graded column.
const Column DivisionColumns[] = {
    {QLatin1String("<th class=\"place\">Place</th>"), "place", StandingsHtml::appendDivisionPlace},
    NameColumn,
    AgeColumn,
    ClearedColumn,
    {QLatin1String("<th class=\"number\">Overall</th>"), "number", StandingsHtml::appendPlace},
};

// The board has no Div. or Group columns, so the group and the place in it share this one cell.
const Column BoardDivisionColumn = {QLatin1String("<th>Division</th>"), "division", appendDivision};
// No board column carries "more" or "wide", so every one stays shown; the board's CSS keeps each
// cell on one line and cuts long names with an ellipsis.
const Column BoardColumns[] = {
    PlaceColumn, NameColumn, AgeColumn, BoardDivisionColumn, ClearedColumn, GradedColumn,
};

// One small table per division, each the target of its link: they work without
// any script.
void appendDivisionTables(Utf8Text &out, const QList<ResultsDivision> &divisions)
{
    // appendDivisionMarkup writes the section's opening, the id, the heading tag and the
    // division's text between the three strings given; the table then uses DivisionColumns with
    // the division's own standings.
    for (const ResultsDivision &division : divisions) {
        StandingsHtml::appendDivisionMarkup(out, division,
                                            QLatin1String("<section class=\"division\" id=\""),
                                            QLatin1String("\">\n<h2>"), QLatin1String("</h2>\n"));
        StandingsHtml::appendTable(out, QLatin1String(" class=\"division\""), DivisionColumns,
                                   division.standings);
        out += QLatin1String("</section>\n");
    }
}

// Up, on deck and in the hole, above the standings, for whoever waits to jump.
void appendUpNext(Utf8Text &out, const QList<UpNext> &upNext)
{
    // With nobody waiting nothing is written, not even an empty list.
    if (upNext.isEmpty())
        return;
    out += QLatin1String("<ol class=\"up\" id=\"up\">\n");
    for (const UpNext &up : upNext) {
        out += QLatin1String("<li><span class=\"call\">");
        appendEscaped(out, up.call);
        out += QLatin1String("</span> <span class=\"who\">");
        appendEscaped(out, up.name);
        out += QLatin1String("</span> <span class=\"bar\">");
        appendEscaped(out, up.barAndAttempt());
        out += QLatin1String("</span></li>\n");
    }
    out += QLatin1String("</ol>\n");
}

// The bar that is up, the plan, and when nobody is left at the bar the sentence
// that says so and names the next one.
void appendBar(Utf8Text &out, const ResultsDocument &document)
{
    // The section depends on barPlan alone: with no plan the page shows neither the bar that is up
    // nor the all-done sentence, even when those are set.
    if (document.barPlan.isEmpty())
        return;
    out += QLatin1String("<section class=\"bar\" id=\"bar\" aria-label=\"The bar\">"
                         "<p class=\"barup\">Bar <strong>");
    appendEscaped(out, document.barUp);
    out += QLatin1String("</strong></p>\n<p class=\"plan\">Plan: ");
    appendEscaped(out, document.barPlan);
    out += QLatin1String("</p>\n");
    // The all-done sentence appears only when there is one, after the plan.
    if (!document.allDone.isEmpty()) {
        out += QLatin1String("<p class=\"alldone\">");
        appendEscaped(out, document.allDone);
        out += QLatin1String("</p>\n");
    }
    out += QLatin1String("</section>\n");
}

// The vaulter the board calls at index of the next ones, with the bar and attempt;
// a dash where nobody is left to call.
void appendCalled(Utf8Text &out, const QList<UpNext> &upNext, qsizetype index)
{
    // The board calls this with index 0 for Up and 1 for On deck: a list of one vaulter gives a
    // dash for On deck, an empty list a dash for both.
    if (index >= upNext.size()) {
        out += QLatin1String("&mdash;");
        return;
    }
    const UpNext &up = upNext.at(index);
    appendEscaped(out, up.name);
    out += QLatin1String(" <span class=\"bar\">");
    appendEscaped(out, up.barAndAttempt());
    out += QLatin1String("</span>");
}

void appendFooter(Utf8Text &out)
{
    // Links to the JSON and CSV exports and to the board, then closes body and html, so it must be
    // the last thing written.
    out += QLatin1String("<footer>Served by Vaultrix on this network: "
                         "<a href=\"/standings.json\">standings.json</a> &middot; "
                         "<a href=\"/results.csv\">results.csv</a> &middot; "
                         "<a href=\"/board\">board</a></footer>\n</body>\n</html>\n");
}

void appendStandings(Utf8Text &out, const QList<StandingRow> &standings)
{
    // An empty list gives this one sentence and no division links, tables or legend.
    if (standings.isEmpty()) {
        out += QLatin1String("<p>No vaulters yet.</p>\n");
        return;
    }
    // The divisions are computed once and used for both the links and the tables, so every link
    // has its section.
    const QList<ResultsDivision> divisions = divideStandings(standings);
    StandingsHtml::appendDivisionLinks(
        out, QLatin1String("<nav class=\"divisions\" aria-label=\"Divisions\">Divisions: "),
        divisions);
    // The overall table uses OverallColumns; its "more" and "wide" columns are hidden by the CSS
    // on narrow screens.
    StandingsHtml::appendTable(out, QLatin1String(" id=\"overall\""), OverallColumns, standings);
    // The legend sits between the overall table and the division tables.
    StandingsHtml::appendLegend(out, standings);
    appendDivisionTables(out, divisions);
}

} // namespace

namespace LivePage {

QString title(const ResultsDocument &document)
{
    // U+00B7 is a middle dot: the title reads meet, dot, day; the script copies the fetched page's
    // title into the open one on each change.
    return QStringLiteral("%1 \u00b7 %2")
        .arg(document.meet, QLocale::c().toString(document.date, QStringLiteral("d MMMM yyyy")));
}

QByteArray encode(const ResultsDocument &document)
{
    // The argument grows with the row count: 20 standings give 640 × 26 = 16640.
    Utf8Text out(640 * (document.standings.size() + 6));
    appendHead(out, document, nullptr);
    // The name box needs the script, which shows it.
    out += QLatin1String("<div class=\"find\" id=\"find\" hidden><label for=\"filter\">Find a "
                         "vaulter by name</label><input id=\"filter\" type=\"search\" "
                         "autocomplete=\"off\" spellcheck=\"false\"></div>\n<main id=\"");
    // The script swaps the element with the id 'live' on each new page, so this main element must
    // carry that id for updates to appear.
    out += QLatin1String(LiveElementId);
    out += QLatin1String("\">\n");
    appendHeading(out, document);
    appendAbout(out, document);
    // The bar and the up list sit inside main, so each swap of the live element refreshes them as
    // well.
    appendBar(out, document);
    appendUpNext(out, document.upNext);
    // The filter box acts on every row of any tbody inside #live, so it hides rows in the overall
    // and division tables alike.
    appendStandings(out, document.standings);
    out += QLatin1String("</main>\n");
    appendFooter(out);
    return out.take();
}

QByteArray encodeBoard(const ResultsDocument &document)
{
    // The board has fewer columns, so 300 per row: 20 standings give 300 × 26 = 7800.
    Utf8Text out(300 * (document.standings.size() + 6));
    // The class "board" on body selects the black, screen-high styles and makes the script page
    // through the rows every six seconds.
    appendHead(out, document, "board");
    // Up and on deck: the vaulters the announcer calls next.
    out += QLatin1String("<section class=\"upnext\" id=\"upnext\" aria-label=\"Up next\">");
    // The bar that is up, first and largest: the stand reads it before the names.
    if (!document.barUp.isEmpty()) {
        // Unlike the page, the board shows the bar that is up whenever there is one, with or
        // without a plan.
        out += QLatin1String("<div class=\"barup\"><span class=\"label\">Bar</span>"
                             "<span class=\"who\">");
        appendEscaped(out, document.barUp);
        out += QLatin1String("</span></div>");
    }
    if (!document.allDone.isEmpty()) {
        out += QLatin1String("<div class=\"alldone\">");
        appendEscaped(out, document.allDone);
        out += QLatin1String("</div>");
    }
    // Up and On deck are always written, with a dash where nobody is left to call.
    out += QLatin1String("<div class=\"up\"><span class=\"label\">Up</span><span class=\"who\">");
    appendCalled(out, document.upNext, 0);
    out += QLatin1String("</span></div><div class=\"deck\"><span class=\"label\">On deck</span>"
                         "<span class=\"who\">");
    appendCalled(out, document.upNext, 1);
    // This section lies outside main; the script replaces it separately, by its id 'upnext', on
    // each new page.
    out += QLatin1String("</span></div></section>\n<main id=\"");
    out += QLatin1String(LiveElementId);
    out += QLatin1String("\">\n");
    appendHeading(out, document);
    // The board has one table only: no filter box, division links, division tables, legend or
    // footer.
    if (document.standings.isEmpty())
        out += QLatin1String("<p>No vaulters yet.</p>\n");
    else
        StandingsHtml::appendTable(out, QLatin1String(), BoardColumns, document.standings);
    // The script fills this paragraph when the rows need more than one screen: 25 rows with 10 to
    // a screen give 3 pages and "Page 1 of 3"; it stays across polls, since only live and upnext
    // are replaced.
    out += QLatin1String("</main>\n<p class=\"pageof\" id=\"pageof\"></p>\n</body>\n</html>\n");
    return out.take();
}

const LiveResource &styleSheet()
{
    // A function-local static is initialized once, on the first call, even when several server
    // threads call at once; later calls return the same resource.
    static const LiveResource resource =
        LiveResource::make(QByteArray(StyleSheet), "text/css; charset=utf-8");
    return resource;
}

const LiveResource &script()
{
    // Built once like the style sheet, with a JavaScript content type so the browser runs it as a
    // script.
    static const LiveResource resource =
        LiveResource::make(QByteArray(Script), "text/javascript; charset=utf-8");
    return resource;
}

} // namespace LivePage
