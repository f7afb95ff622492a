// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformShared.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_refusedFlushes{0};

// The small disk a test simulates: its folder with a closing "/", and its room.
std::mutex g_smallDiskMutex;
QString g_smallDiskFolder;
qint64 g_smallDiskFree = 0;

} // namespace

namespace Platform {

void refuseFlushes(int times)
{
    g_refusedFlushes = times;
}

bool takeRefusedFlush()
{
    int left = g_refusedFlushes.load();
    while (left > 0) {
        if (g_refusedFlushes.compare_exchange_weak(left, left - 1))
            return true;
    }
    return false;
}

void simulateSmallDisk(const QString &folder, qint64 freeBytes)
{
    const std::lock_guard<std::mutex> lock(g_smallDiskMutex);
    g_smallDiskFolder = folder.isEmpty()
                            ? QString()
                            : QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    g_smallDiskFree = freeBytes;
}

bool takeDiskSpace(const QString &path, const QList<QByteArray> &parts)
{
    const std::lock_guard<std::mutex> lock(g_smallDiskMutex);
    if (g_smallDiskFolder.isEmpty())
        return true;
    const QFileInfo file(path);
    if (!file.absoluteFilePath().startsWith(g_smallDiskFolder))
        return true;
    qint64 size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    if (size > g_smallDiskFree)
        return false;
    // The old file's room comes free once the new one has taken its place.
    g_smallDiskFree += (file.isFile() ? file.size() : 0) - size;
    return true;
}

QString saveFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace Platform
