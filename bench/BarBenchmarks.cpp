// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "SampleMeet.h"

#include "files/MeetFile.h"
#include "session/MeetSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Raises by an inch from 3-0: more bars than any run of the benchmark takes.
constexpr const char *Plan = "3-0 +1";
constexpr int Raises = 300;

// Today's sample meet with every vaulter at the plan's opening bar, so that each
// raise moves everyone still in.
std::unique_ptr<MeetSession> sessionAtTheBar(int rows)
{
    std::unique_ptr<MeetSession> session = SampleMeet::startedSession(rows, Bench::meetDay());
    if (!session)
        return nullptr;
    MeetSheet &sheet = session->sheet();
    {
        const MeetSheet::Batch batch(sheet);
        for (int row = 0; row < rows; ++row)
            sheet.applyHeight(row, QStringLiteral("3-0"));
    }
    session->setConfirmHook([](const QString &, const QString &) { return true; });
    session->setBarPlan(*BarPlan::fromText(QString::fromLatin1(Plan), HeightUnit::FeetInches));
    return session;
}

// Raise Bar as the key runs it, until the meet file is on disk.
void BM_RaiseBar(benchmark::State &state, int rows)
{
    std::unique_ptr<MeetSession> session = sessionAtTheBar(rows);
    if (!session) {
        state.SkipWithError("could not start a session on the sample meet");
        return;
    }
    for (auto _ : state) {
        if (!session->raiseBar()) {
            state.SkipWithError(session->lastStatus().toLocal8Bit().constData());
            break;
        }
    }
}

// Its floor: a save of the same sheet, every row written afresh, as a raise that
// moves everyone must write it.
void BM_RaiseBarFloor(benchmark::State &state, int rows)
{
    std::unique_ptr<MeetSession> session = sessionAtTheBar(rows);
    if (!session) {
        state.SkipWithError("could not start a session on the sample meet");
        return;
    }
    MeetSheet &sheet = session->sheet();
    const QString path = Bench::scratchPath(QStringLiteral("raise-floor.meet"));
    for (auto _ : state) {
        state.PauseTiming();
        // A batch that changes nothing drops the kept blocks, as the raise's does.
        {
            const MeetSheet::Batch batch(sheet);
        }
        state.ResumeTiming();
        const FileResult saved = SaveMeet(sheet, path, Bench::meetDay());
        if (!saved.ok) {
            state.SkipWithError(saved.error.toLocal8Bit().constData());
            break;
        }
    }
}

} // namespace

void registerBarBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string name = "raise-bar/" + std::to_string(rows);
        const int iterations = rows == Bench::SmallMeet ? Raises : 20;
        benchmark::RegisterBenchmark(name.c_str(), BM_RaiseBar, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark((name + "/floor").c_str(), BM_RaiseBarFloor, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Iterations(iterations);
    }
}
