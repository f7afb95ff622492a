// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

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

// A height typed in metres as officials write it: 3.20, 3,20, 3.2 or 3, in
// centimetres. Bars are set in whole centimetres, so 3.205 has no value, nor has
// anything but one digit of metres and at most two of centimetres.
std::optional<double> metresTextToCentimetres(const QString &text);

// A typed height in the meet's unit, in centimetres, or no value.
std::optional<double> heightTextToCentimetres(const QString &text, HeightUnit unit);

// Centimetres as metres to the centimetre: 320 gives "3.20", 332.6 "3.33".
QString metresText(double centimetres);

// A graded height in feet and inches, from the unrounded product of height and
// factor, to the nearest quarter inch, with a sign position: 396.24 gives " 13-0",
// 397 gives " 13-0.25".
QString gradedHeightText(double centimetres);
