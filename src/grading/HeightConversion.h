// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The blank or hyphen between feet and inches.
inline bool isHeightSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-');
}

// A height typed in feet and inches in centimetres, or no value when the text has
// none of the recognised forms: the five short forms (6, 12, 5-6, 12-6, 12-10, a
// blank in place of the hyphen), one-digit feet with two-digit inches (7-10) and
// feet and inch marks (10'6", 10' 6", 10'6, 10').
std::optional<double> HeightTextToCentimetres(const QString &text);

// A bar that a record holds in whole centimetres, in inches as officials set it:
// the whole inch whose centimetres round to them (274 gives 108, 9-0), or where
// no whole inch does the nearest quarter inch (276 gives 108.75).
double barInches(double wholeCentimetres);

// The same bar in centimetres: 389 gives 388.62 (12-9).
double barCentimetres(double wholeCentimetres);

// A whole number of centimetres, as text, in feet and inches with a sign position:
// 397 gives " 13-0.3".
QString CentimetresToHeightText(const QString &centimetres);

// A graded height in feet and inches, from the unrounded product of height and
// factor, to the nearest quarter inch, with a sign position: 396.24 gives " 13-0",
// 397 gives " 13-0.25".
QString gradedHeightText(double centimetres);
