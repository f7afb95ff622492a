// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QTemporaryDir>

// A fresh, empty folder that HOME, and so the data directory, points at while a test
// runs.
class TemporaryHome : public QTemporaryDir
{
public:
    TemporaryHome()
    {
        if (isValid())
            qputenv("HOME", QFile::encodeName(path()));
    }
};
