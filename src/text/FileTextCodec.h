// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// How the program's text files are encoded: Windows-1252, as older programs read
// and write them, unless a character needs UTF-8.
namespace Text {

// Text to bytes: Windows-1252 when every character fits and the bytes cannot be
// mistaken for UTF-8, otherwise UTF-8.
QByteArray encodeFileText(const QString &text);

// Bytes to text: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
QString decodeFileText(const QByteArray &bytes);

} // namespace Text
