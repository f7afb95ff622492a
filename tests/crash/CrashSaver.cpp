// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two different meets in turn to today's meet file in the data directory
// ($HOME/vaultrix), as fast as it can, until it is killed. It tells the test on
// standard output where it is: "r" once the first save is whole, then "s" as each
// save starts and "e" as it ends, so the test knows whether a kill hit a save.
#include "crash/CrashMeets.h"

#include "files/MeetFile.h"

#include <QDate>

#include <cstdio>
#include <unistd.h>

namespace {

void tell(char c)
{
    // Unbuffered, so that what the test reads is exactly how far the saver got.
    while (::write(STDOUT_FILENO, &c, 1) < 0) {
    }
}

bool save(const MeetSheet &sheet, const QDate &date)
{
    const FileResult saved = SaveMeet(sheet, QString(), date);
    if (!saved.ok)
        std::fprintf(stderr, "%s\n", qPrintable(saved.error));
    return saved.ok;
}

} // namespace

int main(int argc, char **argv)
{
    const QDate date = argc > 1 ? QDate::fromString(QString::fromLatin1(argv[1]), Qt::ISODate)
                                : QDate(2010, 12, 5);
    MeetSheet meets[2];
    CrashMeets::fillSheet(meets[0], CrashMeets::shortMeet());
    CrashMeets::fillSheet(meets[1], CrashMeets::longMeet());

    if (!save(meets[0], date))
        return 1;
    tell('r');
    for (unsigned long i = 1;; ++i) {
        tell('s');
        if (!save(meets[i % 2], date))
            return 1;
        tell('e');
    }
}
