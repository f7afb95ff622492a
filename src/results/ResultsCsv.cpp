#include "ResultsCsv.h"

#include "results/ResultsDocument.h"
#include "text/TextConventions.h"

namespace {

bool needsQuotes(const QString &field)
{
    for (QChar c : field) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

void appendField(QString &out, const QString &field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += QLatin1Char('"');
    for (QChar c : field) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

QString centimetresText(const std::optional<double> &centimetres)
{
    return centimetres ? Text::numberToText(*centimetres) : QString();
}

} // namespace

namespace ResultsCsv {

QByteArray encode(const ResultsDocument &document)
{
    QString out;
    out.reserve(96 * (document.standings.size() + 1));
    out += HeaderRow;
    out += QLatin1String("\r\n");

    for (const StandingRow &row : document.standings) {
        const QString fields[] = {
            row.placeText(),
            row.name,
            row.age,
            row.group,
            row.cleared ? row.cleared->text : QString(),
            row.cleared ? centimetresText(row.cleared->centimetres) : QString(),
            row.graded.text,
            centimetresText(row.graded.centimetres),
            row.placed() ? QString::number(row.attemptsAtCleared) : QString(),
            QString::number(row.misses),
            row.record,
            row.toLead ? row.toLead->text : QString(),
            row.toLead ? centimetresText(row.toLead->centimetres) : QString(),
        };
        bool first = true;
        for (const QString &field : fields) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendField(out, field);
        }
        out += QLatin1String("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace ResultsCsv
