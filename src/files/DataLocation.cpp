// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataLocation.h"

#include "platform/Platform.h"
#include "text/TextConventions.h"

#include <QDir>
#include <QStandardPaths>

namespace DataLocation {

namespace {

QString testHome()
{
    return qEnvironmentVariable(TestHomeVariable);
}

} // namespace

QString dataDirectory()
{
    // A test home that is set takes the place of every system's default, so a test's files land
    // inside its own folder.
    const QString home = testHome();
    if (!home.isEmpty())
        return home + QStringLiteral("/vaultrix");
#ifdef Q_OS_WIN
    return QStringLiteral("C:/vaultrix");
#else
    return QDir::homePath() + QStringLiteral("/vaultrix");
#endif
}

QString settingsDirectory()
{
    const QString home = testHome();
    if (!home.isEmpty())
        return home + QStringLiteral("/.config");
    // On a normal run this is the system's writable folder for configuration that all programs
    // share, not one kept for this program.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString runtimeDirectory()
{
    const QString home = testHome();
    if (!home.isEmpty())
        return home + QStringLiteral("/.runtime");
    // Platform decides the runtime folder on a normal run.
    return Platform::runtimeDirectory();
}

QString datedMeetFileName(const QDate &date)
{
    const QString text = Text::dateText(date);
    // The date text's last four characters lead, then a hyphen and its first five characters, then
    // the ".meet" extension.
    return Text::rightChars(text, 4) + QLatin1Char('-') + Text::leftChars(text, 5) +
           QStringLiteral(".meet");
}

QString datedMeetPath(const QDate &date)
{
    return dataDirectory() + QLatin1Char('/') + datedMeetFileName(date);
}

QString gradeFactorsPath()
{
    return dataDirectory() + QStringLiteral("/gradeFactors.txt");
}

} // namespace DataLocation
