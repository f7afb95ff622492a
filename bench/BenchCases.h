// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// The benchmark cases, each registered next to its floor: the same work done with
// plain standard C++ on the same data, the least any program could spend on it.
// Names run "<case>/<rows>" for the program and "<case>/<rows>/floor" for the floor.

void registerFileBenchmarks();
void registerSortBenchmarks();
void registerMakeBenchmarks();
void registerConversionBenchmarks();
void registerResultsBenchmarks();
void registerStandingsBenchmarks();
void registerBarBenchmarks();

namespace Bench {

// The two sizes of sheet: a full meet and the most rows the sheet can hold.
inline constexpr int SmallMeet = 162;
inline constexpr int LargestMeet = 32767;

// The day the benchmarks run their meets on.
inline QDate meetDay()
{
    return QDate(2010, 12, 5);
}

// A file in the run's temporary folder (the home directory while benchmarks run).
QString scratchPath(const QString &name);

// A brief run (--brief) only shows that every case still runs to its end: the
// cases leave out the repetitions and extra iterations that steady their figures.
bool briefRun();

} // namespace Bench
