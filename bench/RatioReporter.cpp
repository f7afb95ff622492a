// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatioReporter.h"

#include "BenchCases.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string duration(double seconds)
{
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    return text;
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Text already at or past the width comes back whole, never cut; right alignment puts the spaces
// in front.
std::string padded(const std::string &text, size_t width, bool right = false)
{
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// A run that reported an error: Google Benchmark 1.7 (Debian 12) calls it
// error_occurred, 1.8 (Ubuntu 24.04) folds it into skipped.
template <typename Run> auto failed(const Run &run, int) -> decltype(run.error_occurred, bool())
{
    // Called as failed(run, 0), this overload wins whenever Run has error_occurred, since 0
    // matches int exactly; the decltype removes it when the member is absent.
    return run.error_occurred;
}

// Reached only when the int overload is removed, as 0 needs a conversion to long.
template <typename Run> bool failed(const Run &run, long)
{
    return static_cast<bool>(run.skipped);
}

} // namespace

RatioReporter::RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    // The console table is printed first; the times are only collected for the summary.
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (failed(run, 0))
            continue;
        const bool median = run.run_type == Run::RT_Aggregate;
        // Of the aggregates, only the median is kept; means, deviations and the like are skipped.
        if (median && run.aggregate_name != "median")
            continue;
        // Times are keyed by the registered name, the same strings the summary looks up.
        Times &times = m_times[run.run_name.function_name];
        // With repetitions, the median stands for the case.
        if (times.median && !median)
            continue;
        // Adjusted times are per iteration in the case's unit; dividing by its multiplier gives
        // seconds, so 250 in microseconds becomes 2.5e-4 s.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        times.real = run.GetAdjustedRealTime() / unit;
        times.cpu = run.GetAdjustedCPUTime() / unit;
        times.median = median;
    }
}

// A case that did not run, failed or was filtered out has no entry, so its summary rows are left
// out.
const RatioReporter::Times *RatioReporter::find(const std::string &name) const
{
    const auto it = m_times.find(name);
    return it == m_times.end() ? nullptr : &it->second;
}

// Returns false only if a target that was checked was missed; a row whose cases are absent counts
// neither way.
bool RatioReporter::printSummary(std::ostream &out) const
{
    bool allMet = true;
    const std::string small = std::to_string(Bench::SmallMeet);
    const std::string large = std::to_string(Bench::LargestMeet);

    out << "\nEach case beside its floor (real time per operation; ratio = program / floor)\n"
        << padded("case", 44) << padded("program", 12, true) << padded("floor", 12, true)
        << padded("ratio", 8, true) << "  target\n";

    // target 0: no target for this case.
    auto row = [&](const std::string &label, const std::string &program, const std::string &floor,
                   double target) {
        const Times *p = find(program);
        const Times *f = find(floor);
        // A missing side or a zero floor prints nothing, which also keeps the ratio from dividing
        // by zero.
        if (!p || !f || f->real <= 0)
            return;
        // A program of 1.3 ms beside a floor of 1.0 ms gives 1.30, which meets a target of 1.3
        // since the check is less-or-equal.
        const double ratio = p->real / f->real;
        out << padded(label, 44) << padded(duration(p->real), 12, true)
            << padded(duration(f->real), 12, true) << padded(fixed(ratio, 2), 8, true);
        // A target of 0 prints the ratio alone and leaves allMet as it is.
        if (target > 0) {
            const bool met = ratio <= target;
            allMet = allMet && met;
            out << "  <= " << fixed(target, 1) << (met ? "  met" : "  MISSED");
        }
        out << '\n';
    };

    for (const std::string &rows : {small, large}) {
        row("save " + rows + " rows", "save/" + rows, "save/" + rows + "/floor", 1.3);
        row("save " + rows + " rows, floor with folder sync", "save/" + rows,
            "save/" + rows + "/floor-and-folder-sync", 0);
    }
    for (const std::string &rows : {small, large})
        row("load " + rows + " rows", "load/" + rows, "load/" + rows + "/floor",
            rows == large ? 3.0 : 2.0);
    // The sort cases carry a target only at the largest size; at the small size the ratio is shown
    // alone.
    for (const char *key : {"name", "age", "height", "graded"}) {
        for (const std::string &rows : {small, large}) {
            const std::string name = std::string("sort-") + key + "/" + rows;
            row(std::string("sort by ") + key + ", " + rows + " rows", name, name + "/floor",
                rows == large ? 1.5 : 0);
        }
    }
    // A click handled until its save is on disk, beside write + fsync + rename +
    // folder sync of the same bytes.
    for (const std::string &rows : {small, large})
        row("click and its save, " + rows + " rows", "make/" + rows, "make/" + rows + "/floor",
            rows == large ? 1.5 : 1.2);
    // Raise Bar moves everyone at the bar and saves: not much more than a save.
    for (const std::string &rows : {small, large})
        row("raise bar, " + rows + " rows", "raise-bar/" + rows, "raise-bar/" + rows + "/floor",
            1.5);
    for (const std::string &rows : {small, large}) {
        row("standings " + rows + " rows", "standings/" + rows, "standings/" + rows + "/floor", 0);
        row("export CSV " + rows + " rows", "export-csv/" + rows, "export-csv/" + rows + "/floor",
            rows == large ? 3.0 : 0);
    }
    for (const char *format : {"html", "json", "pdf"}) {
        const std::string name = std::string("export-") + format + "/" + large;
        // A PDF has no plain-C++ way to the same drawing; its floor only writes it.
        row(std::string("export ") + format + ", " + large + " rows (floor: write its bytes)", name,
            name + "/floor", std::string(format) == "pdf" ? 0 : 3.0);
    }
    for (const char *name : {"text-to-number", "number-to-text", "HeightTextToCentimetres",
                             "CentimetresToHeightText", "GroupFactor"}) {
        // The "/1024" must match Inputs in the conversion cases, or no conversion row is found.
        const std::string base = std::string("convert-") + name + "/1024";
        row(std::string(name) + " x 1024", base, base + "/floor", 0);
    }

    // A make must answer within one 60 Hz frame, the disk flush apart.
    constexpr double Frame = 1.0 / 60;
    out << "\nA make apart from the disk flush (target: one 60 Hz frame, 16.7 ms)\n";
    // Only the largest meet counts toward allMet; the small one prints its time with no verdict.
    for (const std::string &rows : {small, large}) {
        const Times *memory = find("make/" + rows + "/in-memory");
        const Times *disk = find("make/" + rows);
        if (memory) {
            // Frame is about 0.0167 s, so a make of 12 ms in memory is met.
            const bool met = memory->real <= Frame;
            if (rows == large)
                allMet = allMet && met;
            out << padded("make " + rows + " rows, meet file in memory", 44)
                << padded(duration(memory->real), 12, true)
                << (rows == large ? (met ? "  met" : "  MISSED") : "") << '\n';
        }
        if (disk) {
            out << padded("make " + rows + " rows on disk, processor time", 44)
                << padded(duration(disk->cpu), 12, true) << '\n';
        }
        // With the standings window open: the make, the standings and both repaints.
        if (const Times *standings = find("make-with-standings/" + rows + "/in-memory")) {
            const bool met = standings->real <= Frame;
            if (rows == large)
                allMet = allMet && met;
            out << padded("  with the standings window open", 44)
                << padded(duration(standings->real), 12, true)
                << (rows == large ? (met ? "  met" : "  MISSED") : "") << '\n';
        }
    }

    // The standings follow every click, so they too must fit in a frame, and with
    // room to spare: the click itself needs the rest of it.
    out << "\nStandings recomputed (target: far under one 60 Hz frame; at most half, 8.3 ms)\n";
    for (const std::string &rows : {small, large}) {
        const Times *standings = find("standings/" + rows);
        if (!standings)
            continue;
        // Half a frame is about 8.3 ms.
        const bool met = standings->real <= Frame / 2;
        if (rows == large)
            allMet = allMet && met;
        out << padded("standings " + rows + " rows", 44)
            << padded(duration(standings->real), 12, true)
            << (rows == large ? (met ? "  met" : "  MISSED") : "") << '\n';
        out << padded("standings " + rows + " rows, processor time", 44)
            << padded(duration(standings->cpu), 12, true) << '\n';
        if (const Times *document = find("results-document/" + rows)) {
            out << padded("results document " + rows + " rows (all texts)", 44)
                << padded(duration(document->real), 12, true) << '\n';
        }
    }

    // Linear cases: time per row; the sort: time per comparison. A growth near 1
    // or below means the cost grows no faster than the algorithm must.
    out << "\nGrowth from " << small << " to " << large
        << " rows: processor time per row, or per comparison for sorts, at each size and\n"
        << "their ratio (1.00 = exactly as the algorithm grows; below 1, fixed costs fade)\n";
    // Processor time is divided by rows, or for sorts by the n(n−1)/2 pairs: 13,041 at 162 rows
    // and 536,821,761 at 32,767.
    auto growth = [&](const std::string &label, const std::string &smallName,
                      const std::string &largeName, bool quadratic) {
        const Times *s = find(smallName);
        const Times *l = find(largeName);
        // A zero small time would make the per-unit figure zero and the ratio infinite, so such a
        // row is skipped.
        if (!s || !l || s->cpu <= 0)
            return;
        auto units = [&](double rows) { return quadratic ? rows * (rows - 1) / 2 : rows; };
        const double perSmall = s->cpu / units(Bench::SmallMeet);
        const double perLarge = l->cpu / units(Bench::LargestMeet);
        out << padded(label, 44) << padded(duration(perSmall), 12, true)
            << padded(duration(perLarge), 12, true)
            << padded(fixed(perLarge / perSmall, 2), 8, true) << '\n';
    };
    growth("save", "save/" + small, "save/" + large, false);
    growth("load", "load/" + small, "load/" + large, false);
    growth("standings", "standings/" + small, "standings/" + large, false);
    growth("make, meet file in memory", "make/" + small + "/in-memory",
           "make/" + large + "/in-memory", false);
    for (const char *key : {"name", "age", "height", "graded"}) {
        const std::string base = std::string("sort-") + key + "/";
        growth(std::string("sort by ") + key, base + small, base + large, true);
    }
    // The same verdict BenchMain prints after the summary.
    return allMet;
}
