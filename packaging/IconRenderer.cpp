// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon for the desktop: the check mark as an SVG and as a PNG
// at each size asked for, all from the drawing the window uses.
//
//   vaultrix_icon_renderer OUTDIR 16 32 48 ...
//   -> OUTDIR/org.vaultrix.Vaultrix.svg, OUTDIR/org.vaultrix.Vaultrix-16.png, ...
#include "ui/AppIcon.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

bool writeSvg(const QString &path)
{
    QSaveFile file(path);
    const QByteArray svg = checkMarkSvg();
    return file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.commit();
}

bool writePng(const QString &path, int size)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && checkMarkImage(size).save(&file, "PNG") &&
           file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString base = folder + QStringLiteral("/org.vaultrix.Vaultrix");
    if (!QDir().mkpath(folder) || !writeSvg(base + QStringLiteral(".svg"))) {
        std::fprintf(stderr, "%s: could not write %s.svg\n", argv[0], qPrintable(base));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        const QString path = base + QStringLiteral("-%1.png").arg(size);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        if (!writePng(path, size)) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
