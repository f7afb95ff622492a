// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowNumberText.h"

#include "sheet/MeetSheet.h"

#include <charconv>
#include <mutex>

QString rowNumberText(int number)
{
    constexpr int BlockSize = 1024;
    // Rounds up, so the block holding MaxRows itself, MaxRows / 1024, is always below Blocks.
    constexpr int Blocks = (MeetSheet::MaxRows + BlockSize) / BlockSize;
    constexpr int TextSize = 8; // " 32767" and a terminating zero
    static std::once_flag made[Blocks];
    static char16_t *blocks[Blocks];

    const int block = number / BlockSize;
    // Zero, negatives and numbers past the last block are formatted afresh and allocate.
    if (number < 1 || block >= Blocks) {
        char digits[16];
        digits[0] = ' ';
        const auto end = std::to_chars(digits + 1, digits + sizeof digits, number).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    std::call_once(made[block], [block] {
        // The zero fill gives every 8-unit slot its terminator. Slot i holds a space and then the
        // digits of block * 1024 + i.
        auto *texts = new char16_t[BlockSize * TextSize]();
        for (int i = 0; i < BlockSize; ++i) {
            char digits[TextSize];
            const auto end =
                std::to_chars(digits, digits + sizeof digits - 1, block * BlockSize + i).ptr;
            char16_t *text = texts + i * TextSize;
            text[0] = u' ';
            for (const char *d = digits; d != end; ++d)
                *++text = char16_t(*d);
        }
        blocks[block] = texts;
    });
    // For example, 1500 is block 1, slot 476, at offset 476 * 8.
    const char16_t *text = blocks[block] + (number % BlockSize) * TextSize;
    qsizetype size = 1;
    // Counting starts at 1 because text[0] is the space.
    while (text[size] != 0)
        ++size;
    // The blocks are never freed, so the raw-data string stays valid.
    return QString::fromRawData(reinterpret_cast<const QChar *>(text), size);
}
