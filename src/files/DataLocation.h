// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Where the program keeps its files. Every path the program uses is built here.
namespace DataLocation {

// The environment variable through which the test suite gives each test a fresh
// folder in place of the home directory: the data directory and the settings folder
// are then inside it, on every system.
inline constexpr char TestHomeVariable[] = "VAULTRIX_TEST_HOME";

// "C:/vaultrix" on Windows; elsewhere the folder "vaultrix" in the home directory.
// Under the test suite, "vaultrix" in the test's home folder.
QString dataDirectory();

// Where settings such as the recent meets are kept: the system's folder for them,
// or ".config" in the test's home folder.
QString settingsDirectory();

// The user's folder for what matters only while the program runs (the lock of the
// one copy on a data directory), never the data directory itself: ".runtime" in
// the test's home folder under the test suite.
QString runtimeDirectory();

// Today's meet file name without its folder: 2010-12-05.meet for 5 December 2010.
QString datedMeetFileName(const QDate &date);

// The dated meet path inside the data directory.
QString datedMeetPath(const QDate &date);

// The grade factor file inside the data directory.
QString gradeFactorsPath();

} // namespace DataLocation
