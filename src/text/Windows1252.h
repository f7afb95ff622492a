// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Text {

// The Windows-1252 byte of a character, or -1 when it has none.
int windows1252Byte(char16_t character);

// The character of a Windows-1252 byte. The five bytes the code page leaves
// undefined read as the control characters of the same code, so every byte reads
// back as itself.
char16_t windows1252Character(unsigned char byte);

} // namespace Text
