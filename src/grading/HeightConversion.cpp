// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeightConversion.h"

#include "text/TextConventions.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double CentimetresPerFoot = 30.48;
constexpr int InchesPerFoot = 12;

double feetAndInches(const QString &feet, const QString &inches)
{
    return Text::textToNumber(feet) * CentimetresPerFoot +
           Text::textToNumber(inches) / 12 * CentimetresPerFoot;
}

// The forms officials also write that the short forms above do not cover: one-digit
// feet with two-digit inches (7-10, 7 10), and feet and inch marks (10'6", 10' 6",
// 10'6, 10'), straight or typographic. Inches must be under a foot here: these
// forms are new, so nothing typed before reads differently.
std::optional<double> officialsForm(const QString &text)
{
    static const QRegularExpression oneDigitFeet(QStringLiteral("^([0-9])[ -]([0-9][0-9])\\z"));
    static const QRegularExpression marks(
        QStringLiteral("^ *([0-9]{1,2}) *['\u2019\u2032] *(?:([0-9]{1,2}(?:\\.[0-9]+)?) *"
                       "(?:\"|''|\u201D|\u2033)?)? *\\z"));
    QRegularExpressionMatch match = oneDigitFeet.match(text);
    if (!match.hasMatch())
        match = marks.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double feet = match.captured(1).toDouble();
    const double inches = match.captured(2).isEmpty() ? 0 : match.captured(2).toDouble();
    if (inches >= InchesPerFoot)
        return std::nullopt;
    return feet * CentimetresPerFoot + inches / InchesPerFoot * CentimetresPerFoot;
}

} // namespace

std::optional<double> HeightTextToCentimetres(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 1)
        return Text::textToNumber(text) * CentimetresPerFoot;
    if (n >= 2 && text[1] != QLatin1Char('.') && n == 2)
        return Text::textToNumber(text) * CentimetresPerFoot;
    if (n == 3 && isHeightSeparator(text[1]))
        return feetAndInches(text.mid(0, 1), text.mid(2, 1));
    if (n == 4 && isHeightSeparator(text[2]))
        return feetAndInches(text.mid(0, 2), text.mid(3, 1));
    if (n == 5 && isHeightSeparator(text[2]))
        return feetAndInches(text.mid(0, 2), text.mid(3, 2));
    return officialsForm(text);
}

double barInches(double wholeCentimetres)
{
    constexpr double CentimetresPerInch = 2.54;
    const double whole = Text::roundHalfEven(wholeCentimetres);
    const double inches = whole / CentimetresPerInch;
    // The bar was set in inches and stored rounded: at most one whole inch rounds
    // to these centimetres.
    double shown = Text::roundHalfEven(inches * 4) / 4;
    for (double candidate : {std::floor(inches), std::ceil(inches)}) {
        if (Text::roundHalfEven(candidate * CentimetresPerInch) == whole)
            shown = candidate;
    }
    return shown;
}

double barCentimetres(double wholeCentimetres)
{
    // In feet and inches as a typed height converts, so that the same bar gives
    // the same centimetres, to the last digit shown, however it was reached.
    const double inches = barInches(wholeCentimetres);
    const double feet = std::floor(inches / InchesPerFoot);
    return feet * CentimetresPerFoot + (inches - feet * InchesPerFoot) / 12 * CentimetresPerFoot;
}

QString CentimetresToHeightText(const QString &centimetres)
{
    const double x = Text::textToNumber(centimetres) / CentimetresPerFoot;
    // Wider than 16 bits: a huge graded height shows its true feet, never wraps.
    const qint64 feet = Text::floorToInteger(x);
    const double inches = Text::roundHalfEven((x - double(feet)) * 12 * 100) / 100;
    return Text::numberToSignedText(double(feet)) + QLatin1Char('-') + Text::numberToText(inches);
}

std::optional<double> metresTextToCentimetres(const QString &text)
{
    static const QRegularExpression metres(QStringLiteral("^([0-9])(?:[.,]([0-9]{1,2}))?\\z"));
    const QRegularExpressionMatch match = metres.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // "3.2" is 3.20, never 3.02.
    const QString centimetres = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toInt() * 100 + centimetres.toInt();
}

std::optional<double> heightTextToCentimetres(const QString &text, HeightUnit unit)
{
    return unit == HeightUnit::Metres ? metresTextToCentimetres(text)
                                      : HeightTextToCentimetres(text);
}

QString metresText(double centimetres)
{
    const qint64 whole = qint64(Text::roundHalfEven(centimetres));
    const qint64 size = whole < 0 ? -whole : whole;
    const QString sign = whole < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(size / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(size % 100, 2, 10, QLatin1Char('0'));
}

QString gradedHeightText(double centimetres)
{
    constexpr double CentimetresPerInch = 2.54;
    // Rounded to the quarter first, so that 11.9 inches carry into the next foot.
    const double quarters = Text::roundHalfEven(centimetres / CentimetresPerInch * 4);
    const double inches = quarters / 4;
    const double feet = std::floor(inches / InchesPerFoot);
    return Text::numberToSignedText(feet) + QLatin1Char('-') +
           Text::numberToText(inches - feet * InchesPerFoot);
}
