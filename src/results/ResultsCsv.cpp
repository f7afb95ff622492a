// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsCsv.h"

#include "results/ResultsDocument.h"
#include "results/TextOutput.h"
#include "results/UnreadTextMark.h"

namespace {

bool needsQuotes(QStringView field)
{
    for (QChar c : field) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// A spreadsheet reads a cell that begins with one of these as a formula and runs
// it; a leading apostrophe makes it show the cell as the text it is.
bool readsAsFormula(QStringView field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

void appendField(TextOutput::Utf8Text &out, QStringView field)
{
    const bool quoted = needsQuotes(field);
    if (quoted)
        out += QLatin1Char('"');
    if (readsAsFormula(field))
        out += QLatin1Char('\'');
    if (!quoted) {
        out += field;
        return;
    }
    TextOutput::appendEscaped(
        out, field, [](QChar c) { return c == QLatin1Char('"'); },
        [](TextOutput::Utf8Text &text, QChar) { text += QLatin1String("\"\""); });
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
