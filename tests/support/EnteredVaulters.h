// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/MeetSession.h"

#include <QString>

// Adds a vaulter as an official does: the entry row filled in, then Add.
inline void addVaulter(MeetSession &session, const QString &name, const QString &age,
                       const QString &height)
{
    session.entry().setNameText(name);
    session.entry().setAgeText(age);
    session.entry().setHeightText(height);
    session.addVaulter();
}
