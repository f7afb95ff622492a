// SPDX-License-Identifier: GPL-3.0-or-later
// Times the program's start beside a bare Qt Widgets window: each is started as a
// new process, offscreen, and the time runs from just before the start until the
// program reports its first complete picture. Today's meet file holds 162 rows and
// the factor file is in place, as on the morning of a meet. A bare window with one
// line of text runs alongside, to show what setting up the fonts alone costs.
//
// Usage: vaultrix_bench_startup [runs]   (default 21 runs of each, after 3 warm-ups)
//        vaultrix_bench_startup --prepare FOLDER
//            only writes that home directory into FOLDER, for profiling a start
//            by hand: HOME=FOLDER QT_QPA_PLATFORM=offscreen
//            vaultrix_bench_program_window 2010-12-05
#include "SampleMeet.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "grading/GradeFactors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int MeetRows = 162;
constexpr double Target = 1.3;

long long steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One start of program: nanoseconds from just before the start to its report, or
// -1 when it failed (its error output is then in errorLog).
long long timeStart(const std::string &program, const std::string &argument,
                    const std::string &errorLog)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv = {const_cast<char *>(program.c_str()),
                                const_cast<char *>(argument.c_str()), nullptr};

    const long long started = steadyNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }

    std::string output;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    const size_t at = output.find("shown ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
        return -1;
    return std::atoll(output.c_str() + at + 6) - started;
}

double median(std::vector<long long> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string milliseconds(double nanoseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", nanoseconds / 1e6);
    return text;
}

// A home directory whose data directory holds the day's meet file and the factor
// file: the morning of a meet.
bool prepareHome(const QString &folder, const QDate &day)
{
    qputenv("HOME", QFile::encodeName(folder));
    GradeFactors factors;
    factors.fillDefaults();
    return QDir().mkpath(DataLocation::dataDirectory()) &&
           FactorFile::write(DataLocation::gradeFactorsPath(), factors).ok &&
           SampleMeet::writeFile(DataLocation::datedMeetPath(day), MeetRows);
}

} // namespace

int main(int argc, char *argv[])
{
    const QDate day(2010, 12, 5);
    if (argc > 2 && std::string(argv[1]) == "--prepare")
        return prepareHome(QString::fromLocal8Bit(argv[2]), day) ? 0 : 1;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    constexpr int WarmUps = 3;

    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string bare = (here / "vaultrix_bench_bare_window").string();
    const std::string program = (here / "vaultrix_bench_program_window").string();

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vaultrix-startup-XXXXXX"));
    if (!home.isValid()) {
        std::cerr << "Could not make a temporary folder\n";
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!prepareHome(home.path(), day)) {
        std::cerr << "Could not write the meet in " << home.path().toStdString() << '\n';
        return 1;
    }
    const std::string dayText = day.toString(Qt::ISODate).toStdString();
    const std::string errorLog = home.filePath(QStringLiteral("errors.txt")).toStdString();

    // The three programs in turn, each round in another order, so that a drift of
    // the machine touches all alike.
    struct Contender
    {
        const char *label;
        std::string path;
        std::string argument;
        std::vector<long long> times;
    };
    std::vector<Contender> contenders = {
        {"bare window 1016 x 734", bare, "--empty", {}},
        {"bare window with one line of text", bare, "--text", {}},
        {"Vaultrix, 162-row meet loaded", program, dayText, {}},
    };
    for (int run = 0; run < WarmUps + runs; ++run) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            Contender &contender = contenders[(k + size_t(run)) % contenders.size()];
            const long long elapsed = timeStart(contender.path, contender.argument, errorLog);
            if (elapsed < 0) {
                std::cerr << contender.path << " did not report its window; its error output:\n";
                std::FILE *log = std::fopen(errorLog.c_str(), "r");
                if (log) {
                    int c;
                    while ((c = std::fgetc(log)) != EOF)
                        std::cerr.put(char(c));
                    std::fclose(log);
                }
                return 1;
            }
            if (run >= WarmUps)
                contender.times.push_back(elapsed);
        }
    }

    std::cout << "Start-up until the window is shown, offscreen, median of " << runs
              << " starts each\n";
    for (const Contender &contender : contenders) {
        char line[128];
        std::snprintf(
            line, sizeof line, "  %-36s %9s  (fastest %s)\n", contender.label,
            milliseconds(median(contender.times)).c_str(),
            milliseconds(double(*std::min_element(contender.times.begin(), contender.times.end())))
                .c_str());
        std::cout << line;
    }
    const double bareMedian = median(contenders[0].times);
    const double textMedian = median(contenders[1].times);
    const double programMedian = median(contenders[2].times);
    const double ratio = programMedian / bareMedian;
    // What the target leaves the program beyond a window whose only work is setting
    // up the fonts for one label: loading its own code, building the window, reading
    // the meet and the factors, and painting it all.
    const double allowance = Target * bareMedian - textMedian;
    char line[320];
    std::snprintf(line, sizeof line,
                  "  ratio to the bare window: %.2f  target <= %.1f  %s\n"
                  "  ratio to the window with text: %.2f\n"
                  "  the target leaves %s beyond the window with text; the program takes %s\n",
                  ratio, Target, ratio <= Target ? "met" : "MISSED", programMedian / textMedian,
                  milliseconds(allowance).c_str(), milliseconds(programMedian - textMedian).c_str());
    std::cout << line;
    return 0;
}
