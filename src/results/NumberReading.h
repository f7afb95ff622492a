// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/TextConventions.h"

#include <QStringView>

#include <charconv>

namespace Results {

// Text::textToNumber without a copy of the text for what the sheet mostly holds:
// plain digits with at most one point (397, 365.76). Anything else goes the long
// way. Both read the same digits to the same nearest double.
inline double readNumber(QStringView text)
{
    char digits[32] = {};
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof digits))
        return Text::textToNumber(text.toString());
    bool point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            return Text::textToNumber(text.toString());
        digits[i] = char(c);
    }
    if (digits[0] == '.')
        return Text::textToNumber(text.toString());
    double value = 0;
    const auto result = std::from_chars(digits, digits + n, value);
    if (result.ec != std::errc() || result.ptr != digits + n)
        return Text::textToNumber(text.toString());
    return value;
}

} // namespace Results
