// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// A small tmpfs over a folder; unmounted when the case ends.
class SmallDisk
{
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (!m_point.isEmpty())
            ::umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
#endif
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
