// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "PlainFile.h"
#include "SampleMeet.h"

#include "files/MeetFile.h"
#include "grading/GradeFactors.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "results/Standings.h"
#include "sheet/MeetSheet.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

QDateTime generatedAt()
{
    return QDateTime(Bench::meetDay(), QTime(18, 30), Qt::UTC);
}

// The standings as a window recomputes them after a click: the whole sheet read,
// every record counted back, the places sorted and the bar to lead found for all;
// then the texts of a screenful of lines.
// A sheet as the program holds it: read from its meet file.
bool loadSheet(MeetSheet &sheet, int rows)
{
    const QString path = Bench::scratchPath(QStringLiteral("standings-%1.meet").arg(rows));
    if (!QFile::exists(path) && !SampleMeet::writeFile(path, rows))
        return false;
    return LoadMeet(sheet, path).ok && sheet.vaulterCount() == rows;
}

void BM_Standings(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    if (!loadSheet(sheet, rows)) {
        state.SkipWithError("could not load the sample meet");
        return;
    }
    const GradeFactors factors = defaultFactors();
    int placed = 0;
    for (auto _ : state) {
        const Standings standings = Standings::compute(sheet, factors);
        placed = standings.placedCount();
        // What a window shows at once: the first lines, texts and all.
        for (int position = 0; position < std::min(standings.size(), 40); ++position)
            benchmark::DoNotOptimize(standings.row(sheet, position));
    }
    if (placed == 0)
        state.SkipWithError("nobody placed in the sample meet");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The least a ranking can cost: the same records and graded heights as standard
// strings, each record scanned once for its last "O" and its misses, the graded
// text read as a number, the placed rows stably sorted.
void BM_StandingsFloor(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    if (!loadSheet(sheet, rows)) {
        state.SkipWithError("could not load the sample meet");
        return;
    }
    std::vector<std::string> records;
    std::vector<std::string> graded;
    for (int r = 0; r < rows; ++r) {
        records.push_back(sheet.item(MeetSheet::RecordColumn, r).toStdString());
        graded.push_back(sheet.item(MeetSheet::GradedCentimetresColumn, r).toStdString());
    }
    struct Key
    {
        double graded;
        int attempts;
        int misses;
        int row;
    };
    for (auto _ : state) {
        std::vector<Key> keys;
        keys.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const std::string &record = records[size_t(r)];
            const size_t last = record.rfind('O');
            if (last == std::string::npos)
                continue;
            int misses = 0;
            int attempts = 1;
            for (size_t i = 0; i < last; ++i) {
                if (record[i] == 'X') {
                    ++misses;
                    ++attempts;
                } else if (record[i] == ')') {
                    attempts = 1;
                }
            }
            keys.push_back({std::strtod(graded[size_t(r)].c_str(), nullptr), attempts, misses, r});
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
            if (a.graded != b.graded)
                return a.graded > b.graded;
            if (a.attempts != b.attempts)
                return a.attempts < b.attempts;
            return a.misses < b.misses;
        });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The results document of the sheet: every line of the standings with its texts.
void BM_ResultsDocument(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    if (!loadSheet(sheet, rows)) {
        state.SkipWithError("could not load the sample meet");
        return;
    }
    const GradeFactors factors = defaultFactors();
    for (auto _ : state) {
        const ResultsDocument document =
            makeResultsDocument(sheet, factors, QStringLiteral("2010-12-05.meet"), generatedAt());
        benchmark::DoNotOptimize(document.standings.constData());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// An export of the document: the CSV text made and the file replaced atomically
// and flushed.
void BM_ExportCsv(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    if (!loadSheet(sheet, rows)) {
        state.SkipWithError("could not load the sample meet");
        return;
    }
    const ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("2010-12-05.meet"), generatedAt());
    const QString path = Bench::scratchPath(QStringLiteral("results-%1.csv").arg(rows));
    for (auto _ : state) {
        const FileResult written = ResultsExport::exportResults(document, path);
        if (!written.ok) {
            state.SkipWithError(written.error.toLocal8Bit().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same bytes written with plain system calls and the same durability: a new
// file, fsync, rename, and the folder synced, as every atomic write of the program.
void BM_ExportCsvFloor(benchmark::State &state, int rows)
{
    MeetSheet sheet;
    if (!loadSheet(sheet, rows)) {
        state.SkipWithError("could not load the sample meet");
        return;
    }
    const ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("2010-12-05.meet"), generatedAt());
    const QByteArray encoded = ResultsExport::encode(document, ResultsExport::Format::Csv);
    const std::string bytes(encoded.constData(), size_t(encoded.size()));
    const std::string path =
        QFile::encodeName(Bench::scratchPath(QStringLiteral("results-floor-%1.csv").arg(rows)))
            .toStdString();
    for (auto _ : state) {
        if (!PlainFile::replace(path, bytes, true)) {
            state.SkipWithError("could not replace the floor's file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

void registerResultsBenchmarks()
{
    for (int rows : {Bench::SmallMeet, Bench::LargestMeet}) {
        const std::string size = std::to_string(rows);
        benchmark::RegisterBenchmark(("standings/" + size).c_str(), BM_Standings, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("standings/" + size + "/floor").c_str(), BM_StandingsFloor,
                                     rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("results-document/" + size).c_str(), BM_ResultsDocument, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("export-csv/" + size).c_str(), BM_ExportCsv, rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("export-csv/" + size + "/floor").c_str(), BM_ExportCsvFloor,
                                     rows)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
}
