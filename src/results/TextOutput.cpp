// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextOutput.h"

#include "text/TextConventions.h"

#include <charconv>
#include <cmath>

namespace TextOutput {

// m_bytes is kept at least as long as the text, with m_size marking the used part; growth at least
// doubles it, so 64 bytes with 60 used and 10 asked become max(128, 70) = 128. Callers write at
// the returned pointer and add to m_size themselves.
char *Utf8Text::room(qsizetype bytes)
{
    if (m_size + bytes > m_bytes.size())
        m_bytes.resize(qMax(m_bytes.size() * 2, m_size + bytes));
    return m_bytes.data() + m_size;
}

// Three bytes per unit covers every case, since a surrogate pair is two units for four bytes.
Utf8Text &Utf8Text::operator+=(QStringView text)
{
    // At most three bytes for each UTF-16 unit.
    char *out = room(text.size() * 3);
    char *const begin = out;
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in < end) {
        const char32_t c = *in++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            const char32_t full = QChar::surrogateToUcs4(char16_t(c), *in++);
            *out++ = char(0xF0 | (full >> 18));
            *out++ = char(0x80 | ((full >> 12) & 0x3F));
            *out++ = char(0x80 | ((full >> 6) & 0x3F));
            *out++ = char(0x80 | (full & 0x3F));
        } else {
            // A lone surrogate, high or low, becomes the three bytes of U+FFFD.
            const char32_t unit = QChar::isSurrogate(c) ? char32_t(0xFFFD) : c;
            *out++ = char(0xE0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        }
    }
    // Only the bytes written count; the rest of the reserve stays for later appends.
    m_size += out - begin;
    return *this;
}

QByteArray Utf8Text::take()
{
    // Cutting to m_size drops the unused reserve from the returned bytes.
    m_bytes.truncate(m_size);
    m_size = 0;
    return std::move(m_bytes);
}

// Example: 381.0 passes the whole-number test and goes through to_chars as "381"; 365.76 fails it
// and goes to numberToText. The 1e15 bound keeps the value well inside qint64.
void appendNumber(Utf8Text &out, double value)
{
    // Up to 15 digits a whole number is written exactly as numberToText writes it.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, qint64(value));
        out += QLatin1String(digits, result.ptr - digits);
        return;
    }
    out += Text::numberToText(value);
}

void appendHeight(Utf8Text &out, const std::optional<ResultHeight> &height,
                  const HeightFormat &format, QLatin1String mark)
{
    if (!height) {
        out += format.missing;
        return;
    }
    out += format.open;
    format.appendText(out, height->text);
    out += mark;
    if (height->centimetres) {
        out += format.beforeCentimetres;
        appendNumber(out, *height->centimetres);
        out += format.afterCentimetres;
    } else {
        out += format.noCentimetres;
    }
    out += format.close;
}

} // namespace TextOutput
