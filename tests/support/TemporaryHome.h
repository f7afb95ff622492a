// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/DataLocation.h"

#include <QFile>
#include <QTemporaryDir>

// Makes folder the home directory of this test and of the programs it starts: the
// data directory and the settings are inside it, on every system.
inline void useAsHome(const QString &folder)
{
    qputenv("HOME", QFile::encodeName(folder));
    qputenv(DataLocation::TestHomeVariable, QFile::encodeName(folder));
}

// A fresh, empty folder that is the home directory while a test runs.
class TemporaryHome : public QTemporaryDir
{
public:
    TemporaryHome()
    {
        if (isValid())
            useAsHome(path());
    }
};
