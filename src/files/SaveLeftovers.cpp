// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveLeftovers.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveLeftovers {

bool isLeftoverName(const QString &fileName)
{
    // Only the program's own mark tells a leftover: the older names (six letters
    // after the target's name, ".part") are names a person may choose too, and a
    // file that may be somebody's own is never removed.
    static const QRegularExpression leftover(
        QStringLiteral(
            "^(?:\\d{4}-\\d{2}-\\d{2}(?: \\(\\d+\\))?\\.meet|gradeFactors(?: \\(\\d+\\))?\\.txt|"
            "\\d{4}-\\d{2}-\\d{2}\\.pdf)") +
        QRegularExpression::escape(QLatin1String(Platform::TemporaryNameMark)) +
        QStringLiteral("[A-Za-z0-9]{6}$"));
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
