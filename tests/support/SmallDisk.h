// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Only root may mount the small disk, and root writes into read-only folders.
inline bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

inline bool fillDisk(const QString &path);

// A small tmpfs over a folder, or a disk of the same size that the file layer
// simulates; unmounted or taken away when the case ends.
class SmallDisk
{
public:
    static constexpr qint64 Capacity = 64 * 1024;

    SmallDisk() = default;
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (!m_point.isEmpty())
            ::umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
#endif
        if (!m_simulated.isEmpty())
            Platform::simulateSmallDisk(QString(), 0);
    }

    // A disk of Capacity bytes at point for the files the program saves: a tmpfs
    // where the test may mount one (as root), else one the file layer simulates, so
    // that a full disk needs no root. Simulated only where a full disk gives the
    // POSIX reason the tests look for.
    bool make(const QString &point)
    {
        if (mount(point))
            return true;
#ifdef Q_OS_UNIX
        if (!QDir().mkpath(point))
            return false;
        Platform::simulateSmallDisk(point, Capacity);
        m_simulated = point;
        return true;
#else
        return false;
#endif
    }

    // Takes every byte left on the disk made by make(); filler is the file that
    // fills a real one.
    bool fill(const QString &filler)
    {
        if (m_simulated.isEmpty())
            return fillDisk(filler);
        Platform::simulateSmallDisk(m_simulated, 0);
        return true;
    }

    bool mount(const QString &point)
    {
#ifdef Q_OS_LINUX
        if (!runningAsRoot() || !QDir().mkpath(point) ||
            ::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", 0, "size=64k") != 0)
            return false;
        m_point = point;
        return true;
#else
        Q_UNUSED(point);
        return false;
#endif
    }

    bool remountReadOnly()
    {
#ifdef Q_OS_LINUX
        return ::mount("tmpfs", QFile::encodeName(m_point).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
#else
        return false;
#endif
    }

private:
    QString m_point;
    QString m_simulated;
};

// Fills the file system until it refuses another byte.
inline bool fillDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (file.write(block) == block.size()) {
    }
    while (file.write("f", 1) == 1) {
    }
    return true;
}
