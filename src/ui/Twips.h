// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// The window is laid out in twips; at 96 dots per inch a pixel is 15 twips.
namespace Twips {

constexpr int PerPixel = 15;

// Rounded to the nearest pixel, so that rows 200 twips apart stay exactly in step
// with everything placed in twips.
constexpr int toPixels(int twips)
{
    return twips >= 0 ? (2 * twips + PerPixel) / (2 * PerPixel)
                      : -((-2 * twips + PerPixel) / (2 * PerPixel));
}

inline QRect rect(int left, int top, int width, int height)
{
    const int x = toPixels(left);
    const int y = toPixels(top);
    return QRect(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

} // namespace Twips
