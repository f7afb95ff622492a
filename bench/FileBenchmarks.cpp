// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "PlainFile.h"
#include "SampleMeet.h"

#include "files/MeetFile.h"
#include "sheet/MeetSheet.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The message becomes the case's error, encoded in the local 8-bit encoding Google Benchmark
// prints.
void fail(benchmark::State &state, const QString &message)
{
    state.SkipWithError(message.toLocal8Bit().constData());
}

// The sheet is filled once; every iteration saves over the same file, so each save replaces the
// last.
void BM_Save(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    const QString path = Bench::scratchPath(QStringLiteral("save-%1.meet").arg(rows));
    for (auto _ : state) {
        const FileResult saved = SaveMeet(sheet, path, Bench::meetDay());
        if (!saved.ok) {
            fail(state, saved.error);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The sheet is encoded before the loop, so the floor times only the write, fsync, rename and, when
// asked, the folder sync.
void saveFloor(benchmark::State &state, int rows, bool syncFolder)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    const QByteArray encoded = MeetFile::encodeSheet(sheet);
    const std::string bytes(encoded.constData(), size_t(encoded.size()));
    const std::string path =
        QFile::encodeName(Bench::scratchPath(QStringLiteral("save-floor-%1.meet").arg(rows)))
            .toStdString();
    for (auto _ : state) {
        if (!PlainFile::replace(path, bytes, syncFolder)) {
            fail(state, QStringLiteral("could not replace %1").arg(QString::fromStdString(path)));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SaveFloor(benchmark::State &state, int rows)
{
    saveFloor(state, rows, false);
}

void BM_SaveFloorWithFolderSync(benchmark::State &state, int rows)
{
    saveFloor(state, rows, true);
}

// The file is written only when it is not already there, so the program case and its floor read
// the same bytes.
QString loadFile(int rows)
{
    const QString path = Bench::scratchPath(QStringLiteral("load-%1.meet").arg(rows));
    if (!QFile::exists(path))
        SampleMeet::writeFile(path, rows);
    return path;
}

void BM_Load(benchmark::State &state, int rows)
{
    const QString path = loadFile(rows);
    MeetSheet sheet;
    for (auto _ : state) {
        const FileResult loaded = LoadMeet(sheet, path);
        if (!loaded.ok) {
            fail(state, loaded.error);
            break;
        }
    }
    // Checked after the loop: a load that reports success but holds a different row count still
    // fails the case.
    if (sheet.vaulterCount() != rows)
        fail(state, QStringLiteral("loaded %1 rows").arg(sheet.vaulterCount()));
    state.SetItemsProcessed(state.iterations() * rows);
}

// Reading the same bytes and cutting them into lines and seven fields, held as
// standard strings: what any reader of the format has to do.
void BM_LoadFloor(benchmark::State &state, int rows)
{
    const std::string path = QFile::encodeName(loadFile(rows)).toStdString();
    size_t lines = 0;
    for (auto _ : state) {
        // The file is opened and read afresh on every iteration, as each load must.
        std::ifstream in(path, std::ios::binary);
        // The size comes from seeking to the end, so one read fills a string of exactly that
        // length.
        in.seekg(0, std::ios::end);
        const auto size = std::streamoff(in.tellg());
        in.seekg(0);
        std::string bytes(size_t(size), '\0');
        in.read(bytes.data(), size);
        if (!in) {
            fail(state, QStringLiteral("could not read %1").arg(QString::fromStdString(path)));
            break;
        }

        std::vector<std::array<std::string, 7>> table;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t stop = bytes.find('\n', start);
            // The next line starts just past the newline, or at the end when the last line has
            // none; a final newline adds no empty line.
            const size_t next = stop == std::string::npos ? bytes.size() : stop + 1;
            if (stop == std::string::npos)
                stop = bytes.size();
            // A carriage return before the newline is dropped, so Windows line ends split like
            // Unix ones.
            if (stop > start && bytes[stop - 1] == '\r')
                --stop;
            std::array<std::string, 7> &fields = table.emplace_back();
            size_t field = start;
            for (int f = 0; f < 7; ++f) {
                // The first six fields end at the next '>', the seventh takes the rest of the
                // line; a '>' missing or beyond the line ends the field at the line's end.
                size_t end = f < 6 ? bytes.find('>', field) : stop;
                if (end == std::string::npos || end > stop)
                    end = stop;
                fields[size_t(f)].assign(bytes, field, end - field);
                // Once a field reaches the line's end, every later field is empty: "a>b" gives
                // "a", "b" and five empty strings.
                field = end < stop ? end + 1 : stop;
            }
            start = next;
        }
        lines = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    // The line count must equal the rows, showing the floor cut the same file the program loads.
    if (lines != size_t(rows))
        fail(state, QStringLiteral("split %1 lines").arg(lines));
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

void registerFileBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string size = std::to_string(rows);
        benchmark::RegisterBenchmark(("save/" + size).c_str(), BM_Save, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("save/" + size + "/floor").c_str(), BM_SaveFloor, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("save/" + size + "/floor-and-folder-sync").c_str(),
                                     BM_SaveFloorWithFolderSync, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string size = std::to_string(rows);
        benchmark::RegisterBenchmark(("load/" + size).c_str(), BM_Load, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("load/" + size + "/floor").c_str(), BM_LoadFloor, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
}
