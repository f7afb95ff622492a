// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "grading/GradeFactors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Makes folder the home directory of this test and of the programs it starts: the
// data directory and the settings are inside it, on every system.
inline void useAsHome(const QString &folder)
{
    qputenv("HOME", QFile::encodeName(folder));
    qputenv(DataLocation::TestHomeVariable, QFile::encodeName(folder));
}

// The factor file of an official who keeps the issued table (as every start did
// before the world masters 2023 table came first), in the data directory of the
// home in use, for tests whose meets were worked out by hand with the issued factors.
inline bool keepIssuedFactorsInDataDirectory()
{
    GradeFactors issued;
    issued.fillDefaults();
    return QDir().mkpath(DataLocation::dataDirectory()) &&
           FactorFile::write(DataLocation::gradeFactorsPath(), issued).ok;
}

// True while the factor file is still the one keepIssuedFactorsInDataDirectory
// wrote: nothing has been saved over it.
inline bool issuedFactorFileUnchanged()
{
    GradeFactors issued;
    issued.fillDefaults();
    QFile file(DataLocation::gradeFactorsPath());
    return file.open(QIODevice::ReadOnly) && file.readAll() == FactorFile::encode(issued);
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

    bool keepIssuedFactors() const { return keepIssuedFactorsInDataDirectory(); }
};
