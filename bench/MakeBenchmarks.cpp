// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "HomeFolder.h"
#include "PlainFile.h"
#include "SampleMeet.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "session/MeetSession.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<MeetSession> startedSession(int rows)
{
    return SampleMeet::startedSession(rows, Bench::meetDay());
}

// Clicks as the official makes them, each handled until its save is on disk: the
// "O" of a vaulter at the bar (select, grade, record, save), then its undo (select,
// record, save), so that the records, and with them the file, keep their size.
// Each pair of clicks goes to another such vaulter, spread over the whole sheet. A
// question would stop an official's click: one asked is answered No and fails the
// case.
void makes(benchmark::State &state, int rows)
{
    std::unique_ptr<MeetSession> session = startedSession(rows);
    if (!session) {
        state.SkipWithError("could not start a session on the sample meet");
        return;
    }
    QString asked;
    session->setConfirmHook([&asked](const QString &prompt, const QString &) {
        asked = prompt;
        return false;
    });
    const QList<int> atTheBar = SampleMeet::vaultersAtTheirBar(session->sheet());
    if (atTheBar.isEmpty()) {
        state.SkipWithError("nobody in the sample meet is at the bar");
        return;
    }
    qsizetype next = 0;
    bool undo = false;
    for (auto _ : state) {
        const int row = atTheBar.at(next);
        if (undo) {
            session->UndoMark(row);
            next = (next + 7919) % atTheBar.size();
        } else {
            session->RecordMake(row);
        }
        undo = !undo;
    }
    if (!asked.isEmpty())
        state.SkipWithError(("a click asked: " + asked).toLocal8Bit().constData());
    else if (!session->lastStatus().isEmpty())
        state.SkipWithError(session->lastStatus().toLocal8Bit().constData());
}

void BM_Make(benchmark::State &state, int rows)
{
    makes(state, rows);
}

// The same make with the data directory in memory, where a flush costs nothing:
// what the official waits for apart from the disk.
void BM_MakeInMemory(benchmark::State &state, int rows)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/vaultrix-bench-XXXXXX"));
    if (!memory.isValid()) {
        state.SkipWithError("no folder in /dev/shm");
        return;
    }
    HomeFolder home(memory.path());
    makes(state, rows);
}

// The floor of a click is the durable save it must do: the sheet's bytes written to
// a new file, fsync, rename, and the folder synced so that the new name survives.
void BM_MakeFloor(benchmark::State &state, int rows)
{
    std::unique_ptr<MeetSession> session = startedSession(rows);
    if (!session) {
        state.SkipWithError("could not start a session on the sample meet");
        return;
    }
    const QByteArray bytes = MeetFile::encodeSheet(session->sheet());
    const std::string path =
        QFile::encodeName(Bench::scratchPath(QStringLiteral("make-floor.meet"))).toStdString();
    const std::string data(bytes.constData(), size_t(bytes.size()));
    for (auto _ : state) {
        if (!PlainFile::replace(path, data, true)) {
            state.SkipWithError("could not replace the floor's file");
            break;
        }
    }
}

} // namespace

void registerMakeBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string name = "make/" + std::to_string(rows);
        benchmark::RegisterBenchmark(name.c_str(), BM_Make, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/floor").c_str(), BM_MakeFloor, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/in-memory").c_str(), BM_MakeInMemory, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
}
