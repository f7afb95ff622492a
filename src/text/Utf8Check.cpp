// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Check.h"

namespace Text {

// Runs of ASCII are skipped in bulk, and each other lead byte fixes the sequence length and the
// range allowed for its second byte. C0, C1, F5 to FF and a stray continuation byte fail at once.
// E0 and F0 raise the second byte's floor against overlong forms, ED caps it below the surrogates,
// and F4 caps it at U+10FFFF.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            i += asciiPrefixLength(bytes.data() + i, n - i);
            continue;
        }
        int length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes fails.
        if (n - i < length)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    // Empty or all-ASCII input is valid.
    return true;
}

} // namespace Text
