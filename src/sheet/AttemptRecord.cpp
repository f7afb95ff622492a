// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttemptRecord.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

namespace AttemptRecord {

namespace {

// A bare header of a three-digit height, such as "(366)", is five characters.
constexpr int HeaderTakeOff = 5;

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

QString afterUndo(const QString &storedRecord)
{
    if (storedRecord.isEmpty())
        return storedRecord;

    const QString trimmed = Text::trimBlanks(storedRecord);
    // The length test is on the stored text, blanks included, not the trimmed one.
    const bool takesHeader =
        trimmed.endsWith(QLatin1Char(')')) && storedRecord.size() > HeaderTakeOff;
    qsizetype keep = trimmed.size() - (takesHeader ? HeaderTakeOff : 1);
    // A character outside the Basic Multilingual Plane (an emoji typed into the
    // opening height) goes whole: half of it is no character, and no file can hold it.
    if (keep > 0 && keep < trimmed.size() && trimmed.at(keep - 1).isHighSurrogate() &&
        trimmed.at(keep).isLowSurrogate())
        --keep;
    // A record of blanks only, or a short header after leading blanks, has
    // nothing left to keep.
    return keep > 0 ? trimmed.left(keep) : QString();
}

} // namespace AttemptRecord
