// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrCodeImage.h"

#include <qrencode.h>

#include <memory>

namespace QrCodeImage {

QImage make(const QString &text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    // Level M survives a smudged or glaring screen; mode 8 keeps the address as typed.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || moduleSize < 1)
        return QImage();

    constexpr int QuietZone = 4;
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules, modules, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each byte is the module: 1 for dark.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + QuietZone, y + QuietZone, 1);
        }
    }
    return image.scaled(modules * moduleSize, modules * moduleSize, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

} // namespace QrCodeImage
