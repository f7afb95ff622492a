// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrCodeImage.h"

#include "ui/LiveSharingLoader.h"

namespace QrCodeImage {

QImage make(const QString &text, int moduleSize)
{
    // The encoder comes with the sharing module, loaded only once sharing is on.
    static const std::unique_ptr<LiveSharingModule> module = LiveSharingLoader::create();
    // The module is created on the first call and kept for later calls; if it failed to load,
    // every call returns a null image. A module size below one also gives null.
    if (!module || moduleSize < 1)
        return QImage();
    const LiveSharingModule::QrCode code = module->qrCode(text.toUtf8());
    if (code.width == 0)
        return QImage();

    constexpr int QuietZone = 4;
    // The quiet zone is added on both sides: a 21-module code becomes 29 modules square, or 145
    // pixels at a module size of 5.
    const int modules = code.width + 2 * QuietZone;
    QImage image(modules, modules, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Index 0 of the colour table is white, so the whole image, quiet zone included, starts white.
    image.fill(0);
    for (int y = 0; y < code.width; ++y) {
        for (int x = 0; x < code.width; ++x) {
            // The modules are stored row by row, code.width per row, and each set one becomes a
            // black pixel offset by the quiet zone.
            if (code.modules.at(y * code.width + x))
                image.setPixel(x + QuietZone, y + QuietZone, 1);
        }
    }
    // Nearest-pixel scaling keeps every module a sharp square that scanners can read.
    return image.scaled(modules * moduleSize, modules * moduleSize, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

} // namespace QrCodeImage
