// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttemptRecord.h"

#include "text/TextConventions.h"

namespace AttemptRecord {

namespace {

// A bare header of a three-digit height, such as "(366)", is five characters.
constexpr int HeaderTakeOff = 5;

} // namespace

QString groupHeader(const QString &metricText)
{
    const double height = Text::roundHalfEven(Text::textToNumber(metricText));
    return QStringLiteral(" (") + Text::numberToText(height) + QLatin1Char(')');
}

QString afterMark(const QString &storedRecord, QChar mark, const QString &metricText)
{
    // Blanks only counts as empty: trimming leaves nothing.
    const QString record = Text::trimBlanks(storedRecord);
    if (record.isEmpty() || record.endsWith(MakeMark) || record.endsWith(PassMark))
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
