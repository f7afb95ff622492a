// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Text drawn on a background the program chose itself (the coloured columns, a
// refused field) must read whatever the desktop's palette: a dark palette's white
// text on the sheet's yellow cannot be read.
namespace TextContrast {

// The least contrast that text needs against its background: 4.5 to 1.
inline constexpr double Least = 4.5;

// The contrast of two colours, 1 to 21, from their relative luminance.
double ratio(const QColor &a, const QColor &b);

// preferred when it contrasts with background at least Least to 1, else black or
// white, whichever contrasts more.
QColor readableOn(const QColor &background, const QColor &preferred);

} // namespace TextContrast
