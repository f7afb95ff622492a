// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsJson.h"

#include "results/ResultsDocument.h"
#include "results/TextOutput.h"

namespace {

// The characters with an escape of their own; other control characters are
// written as \u and four hexadecimal digits.
struct Escape
{
    char16_t character;
    QLatin1String text;
};
constexpr Escape Escapes[] = {
    {u'"', QLatin1String("\\\"")}, {u'\\', QLatin1String("\\\\")}, {u'\n', QLatin1String("\\n")},
    {u'\r', QLatin1String("\\r")}, {u'\t', QLatin1String("\\t")},
};

void appendEscape(TextOutput::Utf8Text &json, QChar c)
{
    for (const Escape &escape : Escapes) {
        if (escape.character == c.unicode()) {
            json += escape.text;
            return;
        }
    }
    json += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
}

void appendString(TextOutput::Utf8Text &out, QStringView text)
{
    out += QLatin1Char('"');
    TextOutput::appendEscaped(
        out, text,
        [](QChar c) {
            return c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\\');
        },
        appendEscape);
    out += QLatin1Char('"');
}

void appendKey(TextOutput::Utf8Text &out, const char *key)
{
    out += QLatin1Char('"');
    out += QLatin1String(key);
    out += QLatin1String("\": ");
}

// {"text": "12-6", "cm": 381}, or null.
const TextOutput::HeightFormat JsonHeight = {
    QLatin1String("null"), QLatin1String("{\"text\": "),
    appendString,          QLatin1String(", \"cm\": "),
    QLatin1String(),       QLatin1String(", \"cm\": null"),
    QLatin1String("}"),
};

void appendRow(TextOutput::Utf8Text &out, const StandingRow &row)
{
    out += QLatin1String("    {");
    appendKey(out, "place");
    if (row.placed())
        TextOutput::appendNumber(out, row.place);
    else
        out += QLatin1String("null");
    out += QLatin1String(", ");
    appendKey(out, "name");
    appendString(out, row.name);
    out += QLatin1String(", ");
    appendKey(out, "age");
    appendString(out, row.age);
    out += QLatin1String(", ");
    appendKey(out, "group");
    appendString(out, row.group);
    out += QLatin1String(", ");
    appendKey(out, "division");
    if (row.division().isEmpty())
        out += QLatin1String("null");
    else
        appendString(out, row.division());
    out += QLatin1String(", ");
    appendKey(out, "divisionPlace");
    if (row.divisionPlace > 0)
        TextOutput::appendNumber(out, row.divisionPlace);
    else
        out += QLatin1String("null");
    out += QLatin1String(", ");
    appendKey(out, "cleared");
    TextOutput::appendHeight(out, row.cleared, JsonHeight);
    out += QLatin1String(", ");
    appendKey(out, "graded");
    TextOutput::appendHeight(out, row.graded, JsonHeight);
    out += QLatin1String(", ");
    appendKey(out, "attemptsAtCleared");
    if (row.placed())
        TextOutput::appendNumber(out, row.attemptsAtCleared);
    else
        out += QLatin1String("null");
    out += QLatin1String(", ");
    appendKey(out, "misses");
    TextOutput::appendNumber(out, row.misses);
    out += QLatin1String(", ");
    appendKey(out, "record");
    appendString(out, row.record);
    out += QLatin1String(", ");
    appendKey(out, "out");
    out += row.out ? QLatin1String("true") : QLatin1String("false");
    out += QLatin1String(", ");
    appendKey(out, "toLead");
    TextOutput::appendHeight(out, row.toLead, JsonHeight);
    out += QLatin1String(", ");
    appendKey(out, "readingNote");
    if (row.readsPlainly())
        out += QLatin1String("null");
    else
        appendString(out, row.readingNote);
    out += QLatin1Char('}');
}

} // namespace

namespace ResultsJson {

QByteArray encode(const ResultsDocument &document)
{
    TextOutput::Utf8Text out(300 * (document.standings.size() + 1));
    out += QLatin1String("{\n  ");
    appendKey(out, "meet");
    appendString(out, document.meet);
    out += QLatin1String(",\n  ");
    appendKey(out, "date");
    appendString(out, document.date.toString(Qt::ISODate));
    out += QLatin1String(",\n  ");
    appendKey(out, "generated");
    appendString(out, isoTimestamp(document.generated));
    if (!document.factors.isEmpty()) {
        out += QLatin1String(",\n  ");
        appendKey(out, "factors");
        appendString(out, document.factors);
    }
    out += QLatin1String(",\n  ");
    appendKey(out, "standings");
    if (document.standings.isEmpty()) {
        out += QLatin1String("[]");
    } else {
        out += QLatin1String("[\n");
        for (qsizetype i = 0; i < document.standings.size(); ++i) {
            if (i > 0)
                out += QLatin1String(",\n");
            appendRow(out, document.standings.at(i));
        }
        out += QLatin1String("\n  ]");
    }
    out += QLatin1String("\n}\n");
    return out.take();
}

} // namespace ResultsJson
