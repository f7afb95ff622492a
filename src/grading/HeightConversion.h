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

// A bar that a record keeps in whole centimetres, "(335)", back in the centimetres
// it was set at: the whole inch that rounds to those centimetres (there is at most
// one, an inch being 2.54 cm), worked out as a typed height is (335.28 for 11-0).
// No value when no whole inch does (a bar typed with a fraction of an inch).
std::optional<double> wholeInchBarCentimetres(double wholeCentimetres);

// A whole number of centimetres, as text, in feet and inches with a sign position:
// 397 gives " 13-0.3".
QString CentimetresToHeightText(const QString &centimetres);
