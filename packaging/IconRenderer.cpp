// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon for the desktop: the check mark as an SVG and as a PNG
// at each size asked for, all from the drawing the window uses.
//
//   vaultrix_icon_renderer OUTDIR 16 32 48 ...
//   -> OUTDIR/org.vaultrix.Vaultrix.svg, OUTDIR/org.vaultrix.Vaultrix-16.png, ...
//   vaultrix_icon_renderer --ico FILE 16 32 48 ...
//   -> FILE, a Windows icon that holds every size as a PNG
#include "ui/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QList>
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

void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// An .ico file: a header, one directory entry per size, then each size as a PNG,
// which every Windows since Vista reads.
bool writeIco(const QString &path, const QList<int> &sizes)
{
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !checkMarkImage(size).save(&buffer, "PNG"))
            return false;
        images.append(png);
    }
    QByteArray bytes;
    appendLittleEndian(bytes, 0, 2); // reserved
    appendLittleEndian(bytes, 1, 2); // an icon
    appendLittleEndian(bytes, quint32(sizes.size()), 2);
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes.at(i);
        bytes.append(char(size >= 256 ? 0 : size)); // width, 0 for 256
        bytes.append(char(size >= 256 ? 0 : size)); // height
        bytes.append(char(0));                      // no palette
        bytes.append(char(0));                      // reserved
        appendLittleEndian(bytes, 1, 2);            // colour planes
        appendLittleEndian(bytes, 32, 2);           // bits per pixel
        appendLittleEndian(bytes, quint32(images.at(i).size()), 4);
        appendLittleEndian(bytes, offset, 4);
        offset += quint32(images.at(i).size());
    }
    for (const QByteArray &png : images)
        bytes.append(png);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The sizes from argv[first] on, or an empty list when one is no icon size.
QList<int> sizesFrom(int argc, char *argv[], int first)
{
    QList<int> sizes;
    for (int i = first; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return {};
        }
        sizes.append(size);
    }
    return sizes;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QByteArray(argv[1]) == "--ico") {
        const QList<int> sizes = sizesFrom(argc, argv, 3);
        if (sizes.isEmpty())
            return 2;
        if (!writeIco(QString::fromLocal8Bit(argv[2]), sizes)) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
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
