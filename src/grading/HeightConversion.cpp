// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeightConversion.h"

#include "text/TextConventions.h"

namespace {

constexpr double CentimetresPerFoot = 30.48;

double feetAndInches(const QString &feet, const QString &inches)
{
    return Text::textToNumber(feet) * CentimetresPerFoot +
           Text::textToNumber(inches) / 12 * CentimetresPerFoot;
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
    return std::nullopt;
}

QString CentimetresToHeightText(const QString &centimetres)
{
    const double x = Text::textToNumber(centimetres) / CentimetresPerFoot;
    // Wider than 16 bits: a huge graded height shows its true feet, never wraps.
    const qint64 feet = Text::floorToInteger(x);
    const double inches = Text::roundHalfEven((x - double(feet)) * 12 * 100) / 100;
    return Text::numberToSignedText(double(feet)) + QLatin1Char('-') + Text::numberToText(inches);
}
