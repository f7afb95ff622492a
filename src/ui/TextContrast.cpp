// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextContrast.h"

#include <QtMath>

namespace TextContrast {

namespace {

// Turns one channel, 0 to 1, into linear light: a straight line up to 0.04045, a power curve above
// it; 0 gives 0 and 1 gives 1.
double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
}

// Green weighs most, blue least; the weights sum to 1, so white gives 1 and black 0.
double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

} // namespace

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 to both keeps black from dividing by zero: white on black gives 1.05 / 0.05 =
    // 21, and equal colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred)
{
    if (ratio(background, preferred) >= Least)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black wins.
    return ratio(background, black) >= ratio(background, white) ? black : white;
}

} // namespace TextContrast
