// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "HomeFolder.h"
#include "PlainFile.h"
#include "SampleMeet.h"

#include "files/DataLocation.h"
#include "grading/GradeFactors.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "resultspdf/ResultsFile.h"
#include "resultspdf/ResultsPdf.h"
#include "sheet/MeetSheet.h"
#include "ui/StandingsModel.h"
#include "ui/StandingsWindow.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Runs what the event loop has for the window: the standings' one recomputation
// for the command, then the repaint of both windows.
void settle(StandingsModel &model)
{
    do {
        QCoreApplication::processEvents();
    } while (model.isStale());
    QCoreApplication::processEvents();
}

// A click on the "O" of a row with the program's window and the standings window
// open: the make itself (grade, save, record), the standings computed afresh and
// both windows repainted. Each click goes to another row, spread over the sheet.
void makesWithStandings(benchmark::State &state, int rows)
{
    QDir().mkpath(DataLocation::dataDirectory());
    if (!SampleMeet::writeFile(DataLocation::datedMeetPath(Bench::meetDay()), rows)) {
        state.SkipWithError("could not write the sample meet");
        return;
    }
    VaultrixWindow window([] { return Bench::meetDay(); });
    if (window.session().sheet().vaulterCount() != rows) {
        state.SkipWithError("the window did not load the sample meet");
        return;
    }
    // A make at a bar the row already cleared is asked about: Yes, as before.
    window.setConfirmHook([](const QString &, const QString &) { return true; });
    window.show();
    StandingsWindow *standings = window.showStandings();
    StandingsModel &model = *standings->model();
    settle(model);

    int row = 0;
    for (auto _ : state) {
        window.session().RecordMake(row);
        settle(model);
        row = (row + 7919) % rows;
    }
    if (!window.session().lastStatus().isEmpty())
        state.SkipWithError(window.session().lastStatus().toLocal8Bit().constData());
    if (model.standings().size() != rows)
        state.SkipWithError("the standings lost rows");
}

void BM_MakeWithStandings(benchmark::State &state, int rows)
{
    makesWithStandings(state, rows);
}

// The same with the data directory in memory: what the official waits for apart
// from the disk flush.
void BM_MakeWithStandingsInMemory(benchmark::State &state, int rows)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/vaultrix-bench-XXXXXX"));
    if (!memory.isValid()) {
        state.SkipWithError("no folder in /dev/shm");
        return;
    }
    HomeFolder home(memory.path());
    makesWithStandings(state, rows);
}

ResultsDocument sampleResults(int rows)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    GradeFactors factors;
    factors.fillDefaults();
    return makeResultsDocument(sheet, factors, DataLocation::datedMeetPath(Bench::meetDay()),
                               QDateTime(QDate(2010, 12, 5), QTime(18, 30)));
}

QString exportPath(ResultsExport::Format format, int rows)
{
    return Bench::scratchPath(
        QStringLiteral("export-%1.%2").arg(rows).arg(ResultsExport::extension(format)));
}

// An export as the menu entry runs it, from the sheet: the standings, the format,
// the atomic write.
void BM_Export(benchmark::State &state, ResultsExport::Format format, int rows)
{
    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    GradeFactors factors;
    factors.fillDefaults();
    const QString path = exportPath(format, rows);
    for (auto _ : state) {
        const ResultsDocument document =
            makeResultsDocument(sheet, factors, DataLocation::datedMeetPath(Bench::meetDay()),
                                QDateTime(QDate(2010, 12, 5), QTime(18, 30)));
        const FileResult written = ResultsFile::write(document, path);
        if (!written.ok) {
            state.SkipWithError(written.error.toLocal8Bit().constData());
            break;
        }
    }
}

// The floor: the same bytes written with plain system calls, flushed and renamed,
// the folder synced as the atomic write does.
void BM_ExportFloor(benchmark::State &state, ResultsExport::Format format, int rows)
{
    const ResultsDocument document = sampleResults(rows);
    const QByteArray bytes = format == ResultsExport::Format::Pdf
                                 ? ResultsPdf::render(document, QPageSize(QPageSize::A4))
                                 : ResultsExport::encode(document, format);
    const std::string data(bytes.constData(), size_t(bytes.size()));
    const std::string path =
        QFile::encodeName(exportPath(format, rows) + QStringLiteral(".floor")).toStdString();
    for (auto _ : state) {
        if (!PlainFile::replace(path, data, true)) {
            state.SkipWithError("could not replace the floor's file");
            break;
        }
    }
}

} // namespace

void registerStandingsBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string name = "make-with-standings/" + std::to_string(rows);
        benchmark::RegisterBenchmark(name.c_str(), BM_MakeWithStandings, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/in-memory").c_str(), BM_MakeWithStandingsInMemory,
                                     rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }

    using Format = ResultsExport::Format;
    // CSV has its own pair at both sizes beside the standings.
    for (Format format : {Format::Html, Format::Json, Format::Pdf}) {
        const std::string name = "export-" + ResultsExport::extension(format).toStdString() + "/" +
                                 std::to_string(Bench::LargestMeet);
        auto *program =
            benchmark::RegisterBenchmark(name.c_str(), BM_Export, format, Bench::LargestMeet);
        auto *floor = benchmark::RegisterBenchmark((name + "/floor").c_str(), BM_ExportFloor,
                                                   format, Bench::LargestMeet);
        for (auto *benchmark : {program, floor}) {
            benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
            // A PDF of 32,767 rows takes seconds: a few runs tell enough.
            if (format == Format::Pdf)
                benchmark->Iterations(2);
        }
    }
}
