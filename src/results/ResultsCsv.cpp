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

void appendField(TextOutput::Utf8Text &out, QStringView field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += QLatin1Char('"');
    TextOutput::appendEscaped(
        out, field, [](QChar c) { return c == QLatin1Char('"'); },
        [](TextOutput::Utf8Text &text, QChar) { text += QLatin1String("\"\""); });
    out += QLatin1Char('"');
}

void appendCentimetres(TextOutput::Utf8Text &out, const std::optional<double> &centimetres)
{
    if (centimetres)
        TextOutput::appendNumber(out, *centimetres);
}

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
        if (row.cleared) {
            appendField(out, row.cleared->text);
            out += comma;
            appendCentimetres(out, row.cleared->centimetres);
        } else {
            out += comma;
        }
        out += comma;
        appendField(out, row.graded.text);
        if (!row.readsPlainly())
            out += UnreadTextMark::Mark;
        out += comma;
        appendCentimetres(out, row.graded.centimetres);
        out += comma;
        if (row.placed())
            TextOutput::appendNumber(out, row.attemptsAtCleared);
        out += comma;
        TextOutput::appendNumber(out, row.misses);
        out += comma;
        appendField(out, row.record);
        out += comma;
        if (row.toLead) {
            appendField(out, row.toLead->text);
            out += comma;
            appendCentimetres(out, row.toLead->centimetres);
        } else {
            out += comma;
        }
        out += QLatin1String("\r\n");
    }
    return out.take();
}

} // namespace ResultsCsv
