// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetOrigins.h"

#include <QDir>
#include <QFileInfo>

QString SheetOrigins::key(const QString &path)
{
    // Relative paths resolve against the current directory, and ".." is cleaned away, so two
    // spellings of one file share one entry.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void SheetOrigins::onlyFrom(const QString &path, const FileStamp &stamp)
{
    m_files.clear();
    // Clearing first stops earlier files from still counting as origins.
    add(path, stamp);
}

void SheetOrigins::add(const QString &path, const FileStamp &stamp)
{
    m_files.insert(key(path), stamp);
}

bool SheetOrigins::descendsFrom(const QString &path) const
{
    return m_files.contains(key(path));
}

bool SheetOrigins::mustKeepBeforeReplacing(const QString &path, const FileStamp &now) const
{
    // A file that holds nothing can be replaced whatever its origin.
    if (now.holdsNothing())
        return false;
    const auto known = m_files.constFind(key(path));
    // An unknown file, or a stamp different from the recorded one, must be kept.
    return known == m_files.cend() || *known != now;
}
