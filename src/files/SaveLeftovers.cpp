// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveLeftovers {

bool isLeftoverName(const QString &fileName)
{
    static const QRegularExpression leftover(QStringLiteral(
        "^(?:(?:\\d{4}-\\d{2}-\\d{2}(?: \\(\\d+\\))?\\.meet|gradeFactors(?: \\(\\d+\\))?\\.txt|"
        "\\d{4}-\\d{2}-\\d{2}\\.pdf)\\.[A-Za-z0-9]{6}|\\d{4}-\\d{2}-\\d{2}\\.pdf\\.part)$"));
    return leftover.match(fileName).hasMatch();
}

QStringList removeStale(const QString &folder, const QDateTime &modifiedBefore)
{
    QStringList removed;
    const QDir directory(folder);
    const QFileInfoList entries =
        directory.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!isLeftoverName(entry.fileName()) || entry.lastModified() >= modifiedBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace SaveLeftovers
