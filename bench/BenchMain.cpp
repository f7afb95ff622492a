// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

#include <unistd.h>

namespace {

QString scratchFolder;
bool brief = false;

// Takes --brief out of the arguments, which Google Benchmark would refuse.
void takeBriefOption(int &argc, char **argv)
{
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--brief") == 0)
            brief = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

QString Bench::scratchPath(const QString &name)
{
    return scratchFolder + QLatin1Char('/') + name;
}

bool Bench::briefRun()
{
    return brief;
}

// The benchmarks make their own meets in a temporary folder on the disk ($TMPDIR
// or /tmp), which is also the home directory, and so the data directory, of every
// session they start.
int main(int argc, char **argv)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vaultrix-bench-XXXXXX"));
    if (!folder.isValid()) {
        std::cerr << "Could not make a temporary folder: " << folder.errorString().toStdString()
                  << '\n';
        return 1;
    }
    scratchFolder = folder.path();
    qputenv("HOME", QFile::encodeName(scratchFolder));

    // The standings benchmarks open the program's windows; they need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    takeBriefOption(argc, argv);
    QApplication application(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerFileBenchmarks();
    registerSortBenchmarks();
    registerMakeBenchmarks();
    registerConversionBenchmarks();
    registerResultsBenchmarks();
    registerStandingsBenchmarks();
    registerBarBenchmarks();

    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.printSummary(std::cout);
    benchmark::Shutdown();
    std::cout << (met ? "\nEvery target met.\n" : "\nSome targets MISSED.\n");
    return 0;
}
