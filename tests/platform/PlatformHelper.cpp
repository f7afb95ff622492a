// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the platform tests:
//   hold FILE MS   keeps FILE open for MS milliseconds, as another program would
//   echo ARGS...   writes back its arguments as it read them, one a line, in UTF-8
#include "platform/Platform.h"

#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QStringList arguments = Platform::arguments(argc, argv);
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("hold")) {
        QFile file(arguments.at(2));
        if (!file.open(QIODevice::ReadWrite))
            return 1;
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        QThread::msleep(arguments.at(3).toULong());
        return 0;
    }
    if (arguments.size() >= 2 && arguments.at(1) == QLatin1String("echo")) {
        for (const QString &argument : arguments.mid(2))
            std::fputs((argument.toUtf8() + '\n').constData(), stdout);
        return 0;
    }
    return 2;
}
