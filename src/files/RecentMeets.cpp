// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentMeets.h"

#include "files/AtomicFile.h"
#include "files/DataLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keeps the first place of each trimmed path, in file order. A missing or unreadable list file
// gives an empty list.
QStringList readAll()
{
    QFile file(RecentMeets::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    // At most 64 KiB are read, and anything past that is ignored.
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !files.contains(trimmed))
            files.append(trimmed);
    }
    return files;
}

} // namespace

namespace RecentMeets {

QString path()
{
    // Read afresh each time: the home folder is what decides.
    return DataLocation::settingsDirectory() + QStringLiteral("/vaultrix/recentMeets.txt");
}

QStringList list()
{
    QStringList files;
    for (const QString &file : readAll()) {
        if (QFileInfo(file).isFile())
            files.append(file);
        // The cap counts only files that still exist. With seven stored paths, two of them gone,
        // the first five found on disk are shown.
        if (files.size() == Count)
            break;
    }
    return files;
}

FileResult remember(const QString &file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QStringList files = readAll();
    // Avoids rewriting the file when the file is already newest.
    if (!files.isEmpty() && files.first() == absolute)
        return FileResult::success(); // nothing to write
    files.removeAll(absolute);
    files.prepend(absolute);
    // Paths no longer on disk are kept here and still take places, since only list() filters them.
    while (files.size() > Count)
        files.removeLast();
    // The result is not checked. A folder that cannot be made shows up as the failure of the
    // write.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    return writeFileAtomically(path(),
                               (files.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace RecentMeets
