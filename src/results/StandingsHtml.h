// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/StandingRow.h"
#include "results/TextOutput.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <span>

struct ResultsDivision;

// The HTML that the results page and the live page share: the escaping, the start
// of a page, the standings table with its cells, the links to the divisions and
// the legend. Each page chooses its columns and adds only what is its own.
namespace StandingsHtml {

// text with &, <, >, " and ' written as character references.
void appendEscaped(TextOutput::Utf8Text &out, QStringView text);
QString escaped(const QString &text);

// A height's text, then its centimetres in a <span class="cm">.
extern const TextOutput::HeightFormat Height;

// What one column of a cell writes for a vaulter (markup).
using CellContent = void (*)(TextOutput::Utf8Text &out, const StandingRow &row);

struct Column
{
    QLatin1String heading; // the whole heading cell: <th class="number">Place</th>
    const char *cellClass; // the class of its cells; nullptr for none
    CellContent content;
};

// From <!DOCTYPE html> to the page's <title> element and the line break after it.
void appendPageStart(TextOutput::Utf8Text &out, QStringView title);

// <table attributes> with the headings of columns and a row per vaulter; an
// unplaced vaulter's row has the class "unplaced".
void appendTable(TextOutput::Utf8Text &out, QLatin1String attributes,
                 std::span<const Column> columns, const QList<StandingRow> &rows);

// open, the division's anchor, middle, its title, close: a link to it, or the
// heading that is the link's target.
void appendDivisionMarkup(TextOutput::Utf8Text &out, const ResultsDivision &division,
                          QLatin1String open, QLatin1String middle, QLatin1String close);

// navOpen (<nav ...> and what leads the links), a link to each division, </nav>;
// nothing without divisions.
void appendDivisionLinks(TextOutput::Utf8Text &out, QLatin1String navOpen,
                         const QList<ResultsDivision> &divisions);

// The line under a list that holds a vaulter graded from a text that does not read
// plainly; nothing when none is.
void appendLegend(TextOutput::Utf8Text &out, const QList<StandingRow> &rows);

// The cells' contents that the pages share.
void appendPlace(TextOutput::Utf8Text &out, const StandingRow &row);
void appendDivisionPlace(TextOutput::Utf8Text &out, const StandingRow &row);
// " out" and the reading note, after the name.
void appendNameMarks(TextOutput::Utf8Text &out, const StandingRow &row);
void appendAge(TextOutput::Utf8Text &out, const StandingRow &row);
void appendCleared(TextOutput::Utf8Text &out, const StandingRow &row);
void appendGroup(TextOutput::Utf8Text &out, const StandingRow &row);
// Attempts at the bar cleared; nothing for an unplaced vaulter.
void appendAttempts(TextOutput::Utf8Text &out, const StandingRow &row);
void appendMisses(TextOutput::Utf8Text &out, const StandingRow &row);
// The factor that graded the vaulter and the age-graded percentage; nothing when
// unplaced.
void appendFactor(TextOutput::Utf8Text &out, const StandingRow &row);
void appendAgeGradePercent(TextOutput::Utf8Text &out, const StandingRow &row);
void appendToLead(TextOutput::Utf8Text &out, const StandingRow &row);
void appendRecord(TextOutput::Utf8Text &out, const StandingRow &row);

} // namespace StandingsHtml
