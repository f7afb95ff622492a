// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"

#include "ui/DeferredIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The mark's three corners and its stroke, as fractions of the icon's side, so that
// every size and the SVG show the same mark.
constexpr double Corners[3][2] = {{0.15, 0.55}, {0.40, 0.80}, {0.85, 0.20}};
constexpr double StrokeWidth = 1.0 / 6.0;

} // namespace

QImage checkMarkImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, size * StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(size * Corners[0][0], size * Corners[0][1]);
    path.lineTo(size * Corners[1][0], size * Corners[1][1]);
    path.lineTo(size * Corners[2][0], size * Corners[2][1]);
    painter.drawPath(path);
    return image;
}

QByteArray checkMarkSvg()
{
    // Drawn on a 256-unit square, the largest of the installed sizes.
    constexpr double Side = 256;
    QByteArray points;
    for (const auto &corner : Corners) {
        if (!points.isEmpty())
            points += ' ';
        points += QByteArray::number(corner[0] * Side) + ',' + QByteArray::number(corner[1] * Side);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
           "  <polyline points=\"" +
           points + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" +
           QByteArray::number(StrokeWidth * Side, 'f', 2) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
           "</svg>\n";
}

QIcon makeAppIcon()
{
    // Drawn when the window system first shows it, which some never do.
    return DeferredIcon::make([] {
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(checkMarkImage(16)));
        icon.addPixmap(QPixmap::fromImage(checkMarkImage(32)));
        return icon;
    });
}
