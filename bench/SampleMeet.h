// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class MeetSession;
class MeetSheet;

// Realistic meets for the benchmarks: vaulters of all ages and both sexes with
// names that repeat, heights on the usual three-inch steps (so many ties), the
// metric and graded columns filled by the program's own conversions, and attempt
// records of a meet in progress. The same seed always gives the same meet.
namespace SampleMeet {

// Replaces the sheet with `rows` vaulters, numbered and with their marker texts.
void fill(MeetSheet &sheet, int rows, unsigned seed = 2010);

// Writes a meet of `rows` vaulters to path with the program's own SaveMeet.
bool writeFile(const QString &path, int rows, unsigned seed = 2010);

// The rows of vaulters who are in and still at the bar of their last part (no make
// or pass closed it): a make for them is recorded at once, with no question, as
// for the vaulter who is up. A make and its undo leave them so.
QList<int> vaultersAtTheirBar(const MeetSheet &sheet);

// A session started up as the program starts: today's meet file of `rows` rows in
// the data directory, loaded by the start-up sequence; null when that fails.
std::unique_ptr<MeetSession> startedSession(int rows, const QDate &today);

} // namespace SampleMeet
