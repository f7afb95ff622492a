// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreparedEntries.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "results/RecordCountBack.h"
#include "sheet/MeetSheet.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only files whose day falls from 7 days before today up to today, both days included, are
// offered, so with today the 12th a file of the 5th still counts and one of the 4th does not.
constexpr int DaysBack = 7;

QDate dayOf(const QFileInfo &info)
{
    // A name that is no yyyy-MM-dd date, such as "final.meet", gives an invalid date here, and the
    // file's last write date is used instead.
    const QDate named = QDate::fromString(info.completeBaseName(), QStringLiteral("yyyy-MM-dd"));
    return named.isValid() ? named : info.lastModified().date();
}

// The vaulters of a file that holds no clearance yet; 0 otherwise.
int vaultersBeforeAnyClearance(const QString &path)
{
    MeetSheet sheet;
    // A file that cannot be read counts as holding no vaulters, so find passes over it.
    if (!LoadMeet(sheet, path).ok)
        return 0;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        // One row whose record readCountBack reports as placed is enough to rule the whole file
        // out.
        if (readCountBack(sheet.row(row).record).placed())
            return 0;
    }
    return sheet.vaulterCount();
}

} // namespace

QString PreparedEntries::question() const
{
    const QString name = QFileInfo(path).fileName();
    // Exactly one vaulter gets the singular wording; every other count uses the plural.
    return vaulters == 1 ? QStringLiteral("Continue with the 1 vaulter entered in %1?").arg(name)
                         : QStringLiteral("Continue with the %1 vaulters entered in %2?")
                               .arg(vaulters)
                               .arg(name);
}

PreparedEntries PreparedEntries::find(const QString &folder, const QDate &today)
{
    // Today's file is left out by its name, whatever day it reports.
    const QString todays = DataLocation::datedMeetFileName(today);
    QFileInfoList candidates;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList({QStringLiteral("*.meet")}, QDir::Files | QDir::Readable)) {
        const QDate day = dayOf(info);
        if (info.fileName() != todays && day.isValid() && day <= today &&
            day >= today.addDays(-DaysBack))
            candidates.append(info);
    }
    // Newest first by day, then by the time last written.
    std::sort(candidates.begin(), candidates.end(), [](const QFileInfo &a, const QFileInfo &b) {
        // Two files of the same day are ordered by their last write, later first.
        if (dayOf(a) != dayOf(b))
            return dayOf(a) > dayOf(b);
        return a.lastModified() > b.lastModified();
    });
    // The first candidate in that order with vaulters wins; a file that fails the test does not
    // end the search.
    for (const QFileInfo &info : candidates) {
        const int vaulters = vaultersBeforeAnyClearance(info.absoluteFilePath());
        if (vaulters > 0)
            return {info.absoluteFilePath(), vaulters};
    }
    // An empty path means found() is false.
    return {};
}
