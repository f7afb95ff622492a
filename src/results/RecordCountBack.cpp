// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordCountBack.h"

#include "grading/HeightConversion.h"
#include "results/NumberReading.h"
#include "sheet/RecordReading.h"
#include "text/TextConventions.h"

#include <QStringView>

#include <cmath>

namespace {

// The marks an attempt record is made of: a make and a miss.
constexpr QChar Make = QLatin1Char('O');
constexpr QChar Miss = QLatin1Char('X');
// Neither an attempt nor a miss: a pass, and a retirement.
constexpr QChar Pass = QLatin1Char('P');
constexpr QChar Retire = QLatin1Char('R');

// Counts only "X"; makes, passes, retirements and height text are ignored.
int countMisses(QStringView text)
{
    return int(text.count(Miss));
}

} // namespace

// Goes through the text forms: the number as text, converted to height text, then trimmed of its
// blanks.
QString feetAndInchesText(double centimetres)
{
    return Text::trimBlanks(CentimetresToHeightText(Text::numberToText(centimetres)));
}

// barInches gives the inches to show, split into whole feet and the rest. If 290 cm shows as 114
// inches, feet = floor(114 / 12) = 9 and rest = 6, giving "9-6".
QString barHeightText(double centimetres)
{
    constexpr int InchesPerFoot = 12;
    const double shown = barInches(centimetres);
    const double feet = std::floor(shown / InchesPerFoot);
    const double rest = shown - feet * InchesPerFoot;
    return Text::numberToText(feet) + QLatin1Char('-') + Text::numberToText(rest);
}

// The centimetres are those of the shown inch height, not the stored whole centimetres: 305 gives
// 304.8.
ResultHeight clearedBar(double wholeCentimetres)
{
    return ResultHeight{barHeightText(wholeCentimetres), barCentimetres(wholeCentimetres)};
}

std::optional<ResultHeight> RecordCountBack::cleared() const
{
    switch (part) {
    case Part::OpeningText: {
        // In the one form the results show a bar in (10-0, not 10' or 10 0 as typed).
        const std::optional<double> centimetres = HeightTextToCentimetres(openingText);
        // An opening text that does not read as a height is shown as typed, with no centimetres.
        if (!centimetres)
            return ResultHeight{openingText, std::nullopt};
        return ResultHeight{barHeightText(*centimetres), centimetres};
    }
    case Part::HeightGroup:
        return clearedBar(groupCentimetres);
    case Part::None:
        break;
    }
    return std::nullopt;
}

std::optional<ResultHeight> RecordCountBack::cleared(HeightUnit unit) const
{
    // Feet and inches, or no make at all, give the same as the unit-less form.
    if (unit == HeightUnit::FeetInches || part == Part::None)
        return cleared();
    const std::optional<double> centimetres = part == Part::HeightGroup
                                                  ? std::optional<double>(groupCentimetres)
                                                  : metresTextToCentimetres(openingText);
    // Typed opening text that does not read as metres keeps its text and has no centimetres.
    if (!centimetres)
        return ResultHeight{openingText, std::nullopt};
    return ResultHeight{metresText(*centimetres), *centimetres};
}

QString heightText(double centimetres, HeightUnit unit)
{
    return unit == HeightUnit::Metres ? metresText(centimetres) : feetAndInchesText(centimetres);
}

ResultHeight clearedBar(double wholeCentimetres, HeightUnit unit)
{
    if (unit == HeightUnit::Metres)
        return ResultHeight{metresText(wholeCentimetres), wholeCentimetres};
    return clearedBar(wholeCentimetres);
}

QString barHeightText(double centimetres, HeightUnit unit)
{
    return unit == HeightUnit::Metres ? metresText(centimetres) : barHeightText(centimetres);
}

// Copies the shown record and rewrites the text inside each "(...)" that isHeaderHeight accepts.
// Anything else inside the brackets stays as typed.
QString recordWithBars(const QString &record, HeightUnit unit)
{
    const QString shown = RecordReading::shownText(record);
    if (!shown.contains(QLatin1Char('(')))
        return shown;
    QString text;
    text.reserve(shown.size() + 8);
    qsizetype from = 0;
    for (qsizetype open; (open = shown.indexOf(QLatin1Char('('), from)) >= 0;) {
        const qsizetype close = shown.indexOf(QLatin1Char(')'), open);
        // A "(" with no ")" after it ends the rewriting; from there on the text is appended
        // unchanged.
        if (close < 0)
            break;
        const QStringView height = QStringView(shown).sliced(open + 1, close - open - 1);
        // Appends everything from the last position up to and including the "(".
        text += QStringView(shown).sliced(from, open + 1 - from);
        text += RecordReading::isHeaderHeight(height)
                    ? barHeightText(Text::textToNumber(height.toString()), unit)
                    : height.toString();
        text += QLatin1Char(')');
        from = close + 1;
    }
    text += QStringView(shown).sliced(from);
    return text;
}

RecordCountBack readCountBack(const QString &record)
{
    return readCountBack(QStringView(record), true);
}

RecordCountBack readCountBack(QStringView record, bool withOpeningText)
{
    // Blanks at either end are dropped before any mark is looked for.
    const QStringView text = RecordReading::trimmedView(record);
    RecordCountBack result;

    const qsizetype lastMake = text.lastIndexOf(Make);
    // With no "O" the part stays None and attemptsAtCleared stays 0, but misses still counts every
    // "X".
    if (lastMake < 0) {
        result.misses = countMisses(text);
        return result;
    }
    const QStringView beforeMake = text.first(lastMake);
    result.misses = countMisses(beforeMake);

    // The part of the last "O" starts after the last "(H)" header before it; with
    // no header it is the opening text. Marks are "X", "O", "P" and "R", so the last
    // ")" before the "O" closes that header.
    const qsizetype close = beforeMake.lastIndexOf(QLatin1Char(')'));
    if (close >= 0) {
        // Looks for the "(" only before that ")". With none, the height is an empty view.
        const qsizetype open = beforeMake.first(close).lastIndexOf(QLatin1Char('('));
        const QStringView height =
            open >= 0 ? beforeMake.sliced(open + 1, close - open - 1) : QStringView();
        if (RecordReading::isHeaderHeight(height)) {
            result.part = RecordCountBack::Part::HeightGroup;
            result.groupCentimetres = Results::readNumber(height);
            // Counts the misses after the header's ")" and before the last "O", plus one. "12-6XO
            // (305) XXO" gives misses 3 and attemptsAtCleared 3.
            result.attemptsAtCleared = countMisses(beforeMake.sliced(close + 1)) + 1;
            return result;
        }
    }

    // With no header before the last "O", that make belongs to the opening text, so every earlier
    // miss is at this bar: "12-6XXO" gives misses 2 and attemptsAtCleared 3.
    result.part = RecordCountBack::Part::OpeningText;
    result.attemptsAtCleared = result.misses + 1;
    if (!withOpeningText)
        return result;
    // The opening text is what was typed before the first mark.
    QStringView opening = beforeMake;
    // Drops the "X", "P" and "R" at the end of the text before the make: "12-6 XP" becomes "12-6
    // ", which is then trimmed to "12-6".
    while (!opening.isEmpty() &&
           (opening.back() == Miss || opening.back() == Pass || opening.back() == Retire))
        opening.chop(1);
    result.openingText = RecordReading::trimmedView(opening).toString();
    return result;
}
