// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start: the window built, today's meet and the factor file
// loaded by its start-up sequence, then shown; it quits once it is on screen.
// The day comes as the first argument (yyyy-mm-dd), so that the measuring program
// decides which meet file is today's.
#include "FirstShow.h"

#include "ui/ApplicationStyle.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>
#include <QDate>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplicationStyle::install();
    const QDate day = argc > 1 ? QDate::fromString(QString::fromLocal8Bit(argv[1]), Qt::ISODate)
                               : QDate::currentDate();
    VaultrixWindow window([day] { return day; });
    FirstShow firstShow;
    window.show();
    return app.exec();
}
