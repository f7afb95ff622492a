// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

// Prints every run as the console reporter does and keeps its times, so that the
// run can end with each case beside its floor, as ratios, and against its target.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(OutputOptions options);

    void ReportRuns(const std::vector<Run> &runs) override;

    // The table of ratios, targets and growth. Returns false when a target is missed.
    bool printSummary(std::ostream &out) const;

private:
    struct Times
    {
        double real = 0; // seconds per operation
        double cpu = 0;
        bool median = false;
    };

    const Times *find(const std::string &name) const;

    std::map<std::string, Times> m_times;
};
