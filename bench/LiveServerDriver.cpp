// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the live results of a sample meet on a loopback port for the benchmark
// beside nginx (scripts/bench-live.sh): writes the very bytes it serves into a
// folder for nginx to serve, prints the port, and serves until its standard input
// closes.
//
// Usage: vaultrix_bench_live_server FOLDER [ROWS]
#include "SampleMeet.h"

#include "grading/GradeFactors.h"
#include "liveresults/LiveResultsServer.h"
#include "liveresults/LiveSnapshot.h"
#include "results/ResultsDocument.h"
#include "sheet/MeetSheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <iostream>

namespace {

bool writeBytes(const QString &path, const std::string &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROWS]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int rows = argc > 2 ? std::atoi(argv[2]) : 162;

    MeetSheet sheet;
    SampleMeet::fill(sheet, rows);
    GradeFactors factors;
    factors.fillDefaults();
    const std::shared_ptr<const LiveSnapshot> snapshot = LiveSnapshot::make(makeResultsDocument(
        sheet, factors, QStringLiteral("2010-12-05.meet"), QDateTime::currentDateTime()));
    QDir().mkpath(folder);
    if (!writeBytes(folder + QStringLiteral("/index.html"), snapshot->page.body) ||
        !writeBytes(folder + QStringLiteral("/standings.json"), snapshot->standings.body)) {
        std::fprintf(stderr, "could not write into %s\n", argv[1]);
        return 1;
    }

    // The benchmark's client opens all its connections from one address.
    LiveResultsServer::Limits limits;
    limits.connectionsPerAddress = 256;
    LiveResultsServer server(limits);
    server.publish(snapshot);
    const LiveResultsServer::Started started = server.start(QStringLiteral("127.0.0.1"), 0);
    if (!started.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(started.error));
        return 1;
    }
    std::printf("%d\n", started.port);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    server.stop();
    return 0;
}
