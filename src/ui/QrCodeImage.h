// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// A QR code of a text (an address for phones to scan), drawn black on white with the
// quiet zone of four modules that scanners need around it.
namespace QrCodeImage {

// moduleSize: pixels per module. A null image when the text does not fit a QR code.
QImage make(const QString &text, int moduleSize = 6);

} // namespace QrCodeImage
