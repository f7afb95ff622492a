// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsCsv.h"

#include "results/ResultsDocument.h"
#include "results/TextOutput.h"
#include "results/UnreadTextMark.h"

namespace {

// The separators Import Entries splits on, any of which a spreadsheet may split a
// line on too, and the line ends.
bool splitsCells(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool needsQuotes(QStringView field)
{
    for (QChar c : field) {
        if (splitsCells(c) || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

// A spreadsheet reads a cell that begins with one of these as a formula and runs
// it; a leading apostrophe makes it show the cell as the text it is.
bool readsAsFormula(QChar first)
{
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

// Each piece between separators is guarded, not only the field's start: a
// spreadsheet that splits on ";" and ignores the quotes makes a cell of every piece.
void appendField(TextOutput::Utf8Text &out, QStringView field)
{
    const bool quoted = needsQuotes(field);
    if (quoted)
        out += QLatin1Char('"');
    // Runs of plain characters go in whole, so that a surrogate pair stays one.
    qsizetype run = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool pieceStarts = i == 0 || splitsCells(field[i - 1]);
        if (!(pieceStarts && readsAsFormula(c)) && c != QLatin1Char('"'))
            continue;
        out += field.sliced(run, i - run);
        out += c == QLatin1Char('"') ? QLatin1String("\"") : QLatin1String("'");
        run = i;
    }
    out += field.sliced(run);
    if (quoted)
        out += QLatin1Char('"');
}

// Two fields: the text, then the centimetres; both empty without a height.
const TextOutput::HeightFormat CsvHeight = {
    QLatin1String(","), QLatin1String(),    appendField,     QLatin1String(","),
    QLatin1String(),    QLatin1String(","), QLatin1String(),
};

} // namespace

namespace ResultsCsv {

QByteArray encode(const ResultsDocument &document)
{
    TextOutput::Utf8Text out(110 * (document.standings.size() + 1));
    // The byte order mark tells spreadsheet programs the text is UTF-8.
    out += QLatin1String("\xEF\xBB\xBF");
    out += HeaderRow;
    out += QLatin1String("\r\n");

    const QLatin1Char comma(',');
    for (const StandingRow &row : document.standings) {
        out += row.placeText();
        out += comma;
        appendField(out, row.name);
        out += comma;
        appendField(out, row.age);
        out += comma;
        appendField(out, row.group);
        out += comma;
        TextOutput::appendHeight(out, row.cleared, CsvHeight);
        out += comma;
        const char mark = UnreadTextMark::Mark.toLatin1();
        TextOutput::appendHeight(out, row.graded, CsvHeight,
                                 row.readsPlainly() ? QLatin1String() : QLatin1String(&mark, 1));
        out += comma;
        if (row.placed())
            TextOutput::appendNumber(out, row.attemptsAtCleared);
        out += comma;
        TextOutput::appendNumber(out, row.misses);
        out += comma;
        appendField(out, row.record);
        out += comma;
        TextOutput::appendHeight(out, row.toLead, CsvHeight);
        out += comma;
        out += row.factorText();
        out += comma;
        out += row.ageGradePercentText();
        out += QLatin1String("\r\n");
    }
    return out.take();
}

} // namespace ResultsCsv
