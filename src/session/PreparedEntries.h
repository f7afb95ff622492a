// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Entries typed ahead of the meet day: a meet file of the last seven days that
// holds vaulters but no clearance yet. Start-up offers to continue with it when
// there is no meet file for today.
struct PreparedEntries
{
    QString path; // empty when there is none
    int vaulters = 0;

    bool found() const { return !path.isEmpty(); }
    // "Continue with the 25 vaulters entered in 2026-06-12.meet?"
    QString question() const;

    // The newest such file in folder, other than today's: its day is the date it
    // is named after (2026-06-12.meet), or for another name the day it was last
    // written; from 7 days before today to today.
    static PreparedEntries find(const QString &folder, const QDate &today);
};
