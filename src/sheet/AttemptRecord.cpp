// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttemptRecord.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

namespace AttemptRecord {

namespace {

bool isMark(QChar c)
{
    return c == MakeMark || c == MissMark || c == PassMark || c == RetireMark;
}

// The whole centimetres the program writes between a header's parentheses.
std::optional<double> headerHeight(QStringView text)
{
    const QStringView digits = text.startsWith(QLatin1Char('-')) ? text.sliced(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return std::nullopt;
    }
    return Text::textToNumber(text.toString());
}

// The part that ends at the end of text: the last well-formed "(H)" header's
// group, otherwise the opening text.
RecordPart partEndingAt(QStringView text)
{
    RecordPart part;
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close >= 0) {
        const qsizetype open = text.first(close).lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            if (const auto height = headerHeight(text.sliced(open + 1, close - open - 1))) {
                part.kind = RecordPart::Kind::HeightGroup;
                part.groupCentimetres = *height;
                return part;
            }
        }
    }
    QStringView opening = text;
    while (!opening.isEmpty() && isMark(opening.back()))
        opening.chop(1);
    part.kind = RecordPart::Kind::OpeningText;
    part.openingText = Text::trimBlanks(opening.toString());
    return part;
}

// text without a "(H)" header that ends it with no mark after it, and without the
// blanks before that header.
QString withoutBareHeader(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.endsWith(QLatin1Char(')')))
        return text;
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !headerHeight(trimmed.sliced(open + 1, trimmed.size() - open - 2)))
        return text;
    return Text::trimBlanks(trimmed.first(open).toString());
}

double wholeCentimetres(double centimetres)
{
    return Text::roundHalfEven(centimetres);
}

} // namespace

std::optional<double> RecordPart::centimetres(HeightUnit unit) const
{
    switch (kind) {
    case Kind::HeightGroup:
        return groupCentimetres;
    case Kind::OpeningText:
        return heightTextToCentimetres(openingText, unit);
    case Kind::None:
        break;
    }
    return std::nullopt;
}

RecordPart currentPart(const QString &storedRecord)
{
    const QString record = Text::trimBlanks(storedRecord);
    if (record.isEmpty())
        return {};
    return partEndingAt(record);
}

RecordPart lastClearedPart(const QString &storedRecord)
{
    const QString record = Text::trimBlanks(storedRecord);
    const qsizetype lastMake = record.lastIndexOf(MakeMark);
    if (lastMake < 0)
        return {};
    return partEndingAt(QStringView(record).first(lastMake));
}

QString groupHeader(const QString &metricText)
{
    const double height = Text::roundHalfEven(Text::textToNumber(metricText));
    return QStringLiteral(" (") + Text::numberToText(height) + QLatin1Char(')');
}

QString afterMark(const QString &storedRecord, QChar mark, const QString &metricText,
                  HeightUnit unit)
{
    // Blanks only counts as empty: trimming leaves nothing.
    const QString record = Text::trimBlanks(storedRecord);
    if (record.isEmpty() || record.endsWith(MakeMark) || record.endsWith(PassMark))
        return record + groupHeader(metricText) + QLatin1Char(' ') + mark;
    // A mark belongs to the bar it was made at.
    const std::optional<double> bar = partEndingAt(record).centimetres(unit);
    if (!bar || wholeCentimetres(*bar) != wholeCentimetres(Text::textToNumber(metricText)))
        return record + groupHeader(metricText) + QLatin1Char(' ') + mark;
    return record + mark;
}

std::optional<QString> afterUndo(const QString &storedRecord)
{
    const QString record = Text::trimBlanks(storedRecord);
    if (record.isEmpty())
        return std::nullopt;
    // The last mark of a group takes the group's header with it: an empty group
    // would go on to every published card.
    if (isMark(record.back()))
        return withoutBareHeader(record.chopped(1));
    // A bare header that an older version's undo left behind goes on its own.
    const QString withoutHeader = withoutBareHeader(record);
    if (withoutHeader != record)
        return withoutHeader;
    return std::nullopt;
}

} // namespace AttemptRecord
