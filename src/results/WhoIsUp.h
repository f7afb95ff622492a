// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class MeetSheet;

// One of the next vaulters to jump, as the announcer calls them.
struct UpNext
{
    QString call; // "Up", "On deck" or "In the hole"
    int sheetRow = -1;
    QString name;
    QString bar;     // the row's height as the sheet shows it: "12-6"
    int attempt = 1; // the attempt at that bar: 1, 2, 3, ...

    // "12-6, 2nd attempt"
    QString barAndAttempt() const;
    // "Up: Mia Rossi, 12-6, 2nd attempt"
    QString line() const;

    bool operator==(const UpNext &) const = default;
};

// The vaulters still in, in jump order, starting from the one after the vaulter
// marked last (from the first in jump order when no mark is known): up to three,
// called "Up", "On deck" and "In the hole". Nobody is called twice, nor called
// again at a height already cleared or passed; while a bar is up, only the
// vaulters at that bar are called.
QList<UpNext> whoIsUp(const MeetSheet &sheet);

// While a bar is up and nobody is left to jump at it: "All done at 3.20 m. Next
// bar: 3.30 m." ("... The plan has no higher bar." at its last bar); otherwise, and
// when nobody is still in, empty.
QString allDoneAtBar(const MeetSheet &sheet);

// Whether any vaulter is still in (not out after misses, not retired).
bool anyoneStillIn(const MeetSheet &sheet);
