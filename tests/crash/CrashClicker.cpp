// SPDX-License-Identifier: GPL-3.0-or-later
// Starts as the program does on today's meet file in the data directory
// ($HOME/vaultrix) and clicks on, as fast as it can, until it is killed. It tells the
// test on standard output where it is: "r" once start-up is done, then "c" as each
// click has been handled, so the test knows which clicks must be on disk.
#include "crash/CrashClicks.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <unistd.h>

namespace {

void tell(char c)
{
    // Unbuffered, so that what the test reads is exactly how far the clicker got.
    while (::write(STDOUT_FILENO, &c, 1) < 0) {
    }
}

} // namespace

// Arguments: the day in ISO form, and the number of the first click.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QDate day = QDate::fromString(QString::fromLatin1(argv[1]), Qt::ISODate);
    const qint64 first = QByteArray(argv[2]).toLongLong();

    MeetSession session([day] { return day; });
    CrashClicks::confirmEveryRemoval(session);
    session.startUp();
    if (!session.lastStatus().isEmpty()) {
        std::fprintf(stderr, "start-up: %s\n", qPrintable(session.lastStatus()));
        return 1;
    }
    tell('r');
    for (qint64 number = first;; ++number) {
        CrashClicks::click(session, number);
        if (!session.lastStatus().isEmpty()) {
            std::fprintf(stderr, "click %lld: %s\n", static_cast<long long>(number),
                         qPrintable(session.lastStatus()));
            return 1;
        }
        tell('c');
    }
}
