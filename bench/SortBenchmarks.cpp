// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "SampleMeet.h"

#include "sheet/MeetSheet.h"
#include "sheet/SheetSorter.h"
#include "text/TextConventions.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SortCase
{
    const char *name;
    SortKey key;
    MeetSheet::Column column;
    bool numbers; // descending numbers, or else ascending upper-cased text
};

constexpr SortCase SortCases[] = {
    {"name", SortKey::Name, MeetSheet::NameColumn, false},
    {"age", SortKey::AgeCode, MeetSheet::AgeColumn, false},
    {"height", SortKey::Height, MeetSheet::CentimetresColumn, true},
    {"graded", SortKey::GradedHeight, MeetSheet::GradedCentimetresColumn, true},
};

// Every sort starts from the same shuffled sheet; putting it back is not timed.
void BM_Sort(benchmark::State &state, int rows, const SortCase &sortCase)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    const MeetSheet::RowBlocks unsorted = sheet.rowBlocks();
    const QStringList numbers = sheet.numbers();

    for (auto _ : state) {
        state.PauseTiming();
        sheet.setRows(unsorted, numbers);
        sheet.setVaulterCount(rows);
        state.ResumeTiming();
        sortSheet(sheet, sortCase.key);
    }
    state.counters["comparisons"] = double(rows) * (rows - 1) / 2;
}

// The keys already read into doubles, highest first, that order the rows as the
// program does: the heights themselves, or for texts the place of each upper-cased
// text among all of them, negated, so that one loop serves every key.
std::vector<double> parsedKeys(const MeetSheet &sheet, const SortCase &sortCase)
{
    const QStringList &cells = sheet.items(sortCase.column);
    std::vector<double> keys;
    if (sortCase.numbers) {
        for (const QString &cell : cells)
            keys.push_back(Text::textToNumber(cell));
        return keys;
    }
    std::map<std::u16string, double> places;
    for (const QString &cell : cells)
        places.emplace(Text::upperCase(cell).toStdU16String(), 0.0);
    double place = 0;
    for (auto &entry : places)
        entry.second = -place++;
    for (const QString &cell : cells)
        keys.push_back(places.at(Text::upperCase(cell).toStdU16String()));
    return keys;
}

// The same exchange sort, with the same comparisons and exchanges, on the doubles.
void BM_SortFloor(benchmark::State &state, int rows, const SortCase &sortCase)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    const std::vector<double> unsorted = parsedKeys(sheet, sortCase);
    std::vector<double> keys;

    for (auto _ : state) {
        state.PauseTiming();
        keys = unsorted;
        state.ResumeTiming();
        // Position i's key stays in a register for the pass; exchanges are rare
        // (a new best), so the branch is well predicted.
        double *k = keys.data();
        const int n = int(keys.size());
        for (int i = 0; i < n - 1; ++i) {
            double best = k[i];
            for (int j = i + 1; j < n; ++j) {
                const double candidate = k[j];
                if (candidate > best) [[unlikely]] {
                    k[j] = best;
                    best = candidate;
                }
            }
            k[i] = best;
        }
        benchmark::DoNotOptimize(k);
        benchmark::ClobberMemory();
    }
    state.counters["comparisons"] = double(rows) * (rows - 1) / 2;
}

} // namespace

void registerSortBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        for (const SortCase &sortCase : SortCases) {
            const std::string name =
                std::string("sort-") + sortCase.name + "/" + std::to_string(rows);
            auto *program = benchmark::RegisterBenchmark(name.c_str(), BM_Sort, rows, sortCase);
            auto *floor = benchmark::RegisterBenchmark((name + "/floor").c_str(), BM_SortFloor,
                                                       rows, sortCase);
            for (auto *b : {program, floor}) {
                b->UseRealTime();
                // 5.4e8 comparisons take a good part of a second: a few runs will do.
                if (rows == Bench::LargestMeet) {
                    b->Unit(benchmark::kMillisecond)->Iterations(1);
                    if (!Bench::briefRun())
                        b->Repetitions(5);
                } else
                    b->Unit(benchmark::kMicrosecond);
            }
        }
    }
}
