// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's icon: a black check mark, drawn at 16 and 32 pixels.
QIcon makeAppIcon();

// The same check mark on a transparent square of the given side in pixels, and as a
// scalable SVG document; the installed icons are made from these.
QImage checkMarkImage(int size);
QByteArray checkMarkSvg();
