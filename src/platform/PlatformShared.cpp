// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformShared.h"

#include <QDir>

#include <atomic>

namespace {

std::atomic<int> g_refusedFlushes{0};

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

QString saveFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Could not save %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace Platform
