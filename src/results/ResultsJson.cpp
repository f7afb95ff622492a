#include "ResultsJson.h"

#include "results/ResultsDocument.h"
#include "text/TextConventions.h"

namespace {

void appendString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20)
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

void appendKey(QString &out, const char *key)
{
    out += QLatin1Char('"');
    out += QLatin1String(key);
    out += QLatin1String("\": ");
}

// Numbers as the program writes them: a point, no exponent for any real height.
void appendNumber(QString &out, double value)
{
    out += Text::numberToText(value);
}

void appendHeight(QString &out, const std::optional<ResultHeight> &height)
{
    if (!height) {
        out += QLatin1String("null");
        return;
    }
    out += QLatin1String("{\"text\": ");
    appendString(out, height->text);
    out += QLatin1String(", \"cm\": ");
    if (height->centimetres)
        appendNumber(out, *height->centimetres);
    else
        out += QLatin1String("null");
    out += QLatin1Char('}');
}

void appendRow(QString &out, const StandingRow &row)
{
    out += QLatin1String("    {");
    appendKey(out, "place");
    out += row.placed() ? QString::number(row.place) : QStringLiteral("null");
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
    appendKey(out, "cleared");
    appendHeight(out, row.cleared);
    out += QLatin1String(", ");
    appendKey(out, "graded");
    appendHeight(out, row.graded);
    out += QLatin1String(", ");
    appendKey(out, "attemptsAtCleared");
    out += row.placed() ? QString::number(row.attemptsAtCleared) : QStringLiteral("null");
    out += QLatin1String(", ");
    appendKey(out, "misses");
    out += QString::number(row.misses);
    out += QLatin1String(", ");
    appendKey(out, "record");
    appendString(out, row.record);
    out += QLatin1String(", ");
    appendKey(out, "toLead");
    appendHeight(out, row.toLead);
    out += QLatin1Char('}');
}

} // namespace

namespace ResultsJson {

QByteArray encode(const ResultsDocument &document)
{
    QString out;
    out.reserve(256 * (document.standings.size() + 1));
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
    return out.toUtf8();
}

} // namespace ResultsJson
