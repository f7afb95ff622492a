// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/MeetSession.h"
#include "sheet/MeetSheet.h"

#include <QString>
#include <QtGlobal>

// The endless run of clicks that the crash clicker makes and the crash test
// replays: a vaulter added, a miss, a make, an undo and a make on that vaulter, then
// the first vaulter removed once four are on the sheet (a second miss before that).
// Which click comes next depends only on its number and the sheet, so a run that
// starts from the file a killed run left goes on exactly where the killed one was.
namespace CrashClicks {

inline void confirmEveryRemoval(MeetSession &session)
{
    session.setConfirmHook([](const QString &, const QString &) { return true; });
}

inline void click(MeetSession &session, qint64 number)
{
    const int last = session.sheet().vaulterCount() - 1;
    switch (number % 6) {
    case 0:
        session.entry().setNameText(QStringLiteral("Vaulter %1").arg(number / 6));
        session.entry().setAgeText(QStringLiteral("M%1").arg(30 + number / 6 % 60));
        session.entry().setHeightText(QStringLiteral("12-%1").arg(number / 6 % 12));
        session.addVaulter();
        break;
    case 1:
        session.clickColumn(MeetSheet::MissColumn, last);
        break;
    case 2:
    case 4:
        session.clickColumn(MeetSheet::MakeColumn, last);
        break;
    case 3:
        session.clickColumn(MeetSheet::UndoColumn, last);
        break;
    default:
        if (last >= 3)
            session.clickColumn(MeetSheet::DeleteColumn, 0);
        else
            session.clickColumn(MeetSheet::MissColumn, last);
        break;
    }
}

} // namespace CrashClicks
