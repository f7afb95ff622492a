#include "TextOutput.h"

#include "text/TextConventions.h"

#include <charconv>
#include <cmath>

namespace TextOutput {

void appendNumber(QString &out, double value)
{
    // Up to 15 digits a whole number is written exactly as numberToText writes it.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, qint64(value));
        out.append(QLatin1String(digits, result.ptr - digits));
        return;
    }
    out += Text::numberToText(value);
}

} // namespace TextOutput
