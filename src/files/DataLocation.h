// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Where the program keeps its files. Every path the program uses is built here.
namespace DataLocation {

// "C:/vaultrix" on Windows; elsewhere the folder "vaultrix" in the home directory.
QString dataDirectory();

// Today's meet file name without its folder: 2010-12-05.meet for 5 December 2010.
QString datedMeetFileName(const QDate &date);

// The dated meet path inside the data directory.
QString datedMeetPath(const QDate &date);

// The grade factor file inside the data directory.
QString gradeFactorsPath();

} // namespace DataLocation
