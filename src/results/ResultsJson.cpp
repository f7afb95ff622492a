// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsJson.h"

#include "results/ResultsDocument.h"
#include "results/TextOutput.h"

namespace {

// The characters with an escape of their own; other control characters are
// written as \u and four hexadecimal digits.
constexpr TextOutput::Replacement Escapes[] = {
    {u'"', QLatin1String("\\\"")}, {u'\\', QLatin1String("\\\\")}, {u'\n', QLatin1String("\\n")},
    {u'\r', QLatin1String("\\r")}, {u'\t', QLatin1String("\\t")},
};

void appendEscape(TextOutput::Utf8Text &json, QChar c)
{
    if (const TextOutput::Replacement *escape = TextOutput::replacementFor(Escapes, c)) {
        json += escape->text;
        return;
    }
    json += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
}

// Only characters below 0x20, the quote and the backslash are handed to appendEscape. DEL and
// characters beyond ASCII are not escaped here, so the output relies on being read as UTF-8.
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

// The key is written as given, without escaping, so it must be a literal with no quote or control
// character. The colon is followed by a space.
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

// The next member of an object: the comma after the one before, then the key.
void appendNextKey(TextOutput::Utf8Text &out, const char *key)
{
    // The comma comes first, so the first member of each object has to use appendKey instead.
    out += QLatin1String(", ");
    appendKey(out, key);
}

void appendNumberOrNull(TextOutput::Utf8Text &out, std::optional<int> number)
{
    if (number)
        TextOutput::appendNumber(out, *number);
    else
        out += QLatin1String("null");
}

void appendNumberOrNull(TextOutput::Utf8Text &out, std::optional<double> number)
{
    if (number)
        TextOutput::appendNumber(out, *number);
    else
        out += QLatin1String("null");
}

// Whether to write null depends on present, not on the text itself. The division passes a
// non-empty test, and the reading note passes !readsPlainly(), so a plainly read row gets
// "readingNote": null.
void appendStringOrNull(TextOutput::Utf8Text &out, const QString &text, bool present)
{
    if (present)
        appendString(out, text);
    else
        out += QLatin1String("null");
}

// Each vaulter's object goes on one line, indented four spaces, with its keys always in this
// order.
void appendRow(TextOutput::Utf8Text &out, const StandingRow &row)
{
    // An unplaced row has place 0, so its place and attemptsAtCleared come out as null rather than
    // 0. Misses are still written as a number.
    const auto placedOnly = [&row](int number) {
        return row.placed() ? std::optional<int>(number) : std::nullopt;
    };
    out += QLatin1String("    {");
    appendKey(out, "place");
    appendNumberOrNull(out, placedOnly(row.place));
    appendNextKey(out, "name");
    appendString(out, row.name);
    appendNextKey(out, "age");
    appendString(out, row.age);
    appendNextKey(out, "group");
    appendString(out, row.group);
    appendNextKey(out, "division");
    appendStringOrNull(out, row.division(), !row.division().isEmpty());
    appendNextKey(out, "divisionPlace");
    // A division place of 0, meaning unplaced or no group, becomes null.
    appendNumberOrNull(out, row.divisionPlace > 0 ? std::optional<int>(row.divisionPlace)
                                                  : std::nullopt);
    appendNextKey(out, "cleared");
    TextOutput::appendHeight(out, row.cleared, JsonHeight);
    appendNextKey(out, "graded");
    TextOutput::appendHeight(out, row.graded, JsonHeight);
    appendNextKey(out, "factor");
    appendNumberOrNull(out, row.factor);
    appendNextKey(out, "ageGradePercent");
    appendNumberOrNull(out, row.ageGradePercent);
    appendNextKey(out, "attemptsAtCleared");
    appendNumberOrNull(out, placedOnly(row.attemptsAtCleared));
    appendNextKey(out, "misses");
    TextOutput::appendNumber(out, row.misses);
    appendNextKey(out, "record");
    appendString(out, row.record);
    appendNextKey(out, "out");
    // Written as a JSON boolean, not as text.
    out += row.out ? QLatin1String("true") : QLatin1String("false");
    appendNextKey(out, "toLead");
    TextOutput::appendHeight(out, row.toLead, JsonHeight);
    appendNextKey(out, "readingNote");
    appendStringOrNull(out, row.readingNote, !row.readsPlainly());
    out += QLatin1Char('}');
}

} // namespace

namespace ResultsJson {

QByteArray encode(const ResultsDocument &document)
{
    // The buffer is sized from an estimate of 300 per standings row plus 300 for the head, so a
    // 20-row sheet starts at 6,300.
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
    // With no factors line, the "factors" key is left out entirely rather than written as null or
    // "".
    if (!document.factors.isEmpty()) {
        out += QLatin1String(",\n  ");
        appendKey(out, "factors");
        appendString(out, document.factors);
    }
    out += QLatin1String(",\n  ");
    appendKey(out, "standings");
    // An empty list stays on the key's own line as [], with no inner blank line.
    if (document.standings.isEmpty()) {
        out += QLatin1String("[]");
    } else {
        out += QLatin1String("[\n");
        // Each row after the first is preceded by a comma and a line break, so no comma trails the
        // last row.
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
