// SPDX-License-Identifier: GPL-3.0-or-later
// The window, offscreen, sharing its live results on the loopback interface for a
// browser test to follow. It prints "PORT n" once the page is served, then obeys
// one command a line on standard input:
//   make ROW HEIGHT   clears HEIGHT for the vaulter in ROW (0-based), as an official
//                     does; prints "MADE ROW GRADED" with the new graded height
//   quit              stops sharing and ends
// With --crowd N, N more vaulters with long names follow the first eight, most of
// them placed; with --meet NAME the meet is saved as NAME.meet before sharing.
#include "files/DataLocation.h"
#include "support/TemporaryHome.h"
#include "ui/LiveResultsSharing.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <cstdio>
#include <string>

namespace {

struct Entry
{
    const char *name;
    const char *age;
    const char *height;
};

// A small meet: placed and unplaced vaulters, ages that grade differently, a name
// that must show as text.
constexpr Entry Entries[] = {
    {"Ann Able", "M37", "12-6"},       {"Bea Baker", "W45", "10-0"},
    {"Carl Cole", "M60", "9-6"},       {"Dora Dale", "W52", "8-6"},
    {"Ed <b>Eder</b>", "M48", "11-0"}, {"Flo O'Fay", "G15", "9-0"},
    {"Gus Gray", "B20", "13-0"},       {"Hal Hart", "M71", "7-6"},
};

void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TemporaryHome home;
    QApplication app(argc, argv);
    VaultrixWindow window([] { return QDate(2010, 12, 5); });
    // Plays an official who answers Yes (a second make at a bar already cleared).
    window.setConfirmHook([](const QString &, const QString &) { return true; });
    MeetSession &session = window.session();
    for (const Entry &entry : Entries) {
        session.entry().setNameText(QString::fromUtf8(entry.name));
        session.entry().setAgeText(QString::fromLatin1(entry.age));
        session.entry().setHeightText(QString::fromLatin1(entry.height));
        session.addVaulter();
    }
    // Five have cleared their opening height; the others have not yet.
    for (int row = 0; row < 5; ++row)
        session.clickColumn(MeetSheet::MakeColumn, row);
    session.clickColumn(MeetSheet::MissColumn, 5);

    const QStringList arguments = app.arguments();
    const int crowd =
        arguments.contains(QStringLiteral("--crowd"))
            ? arguments.value(arguments.indexOf(QStringLiteral("--crowd")) + 1).toInt()
            : 0;
    static const char *const Given[] = {"Maximiliana", "Bartholomew", "Guinevere", "Konstantin",
                                        "Philippa",    "Leopold",     "Anastasia", "Wolfgang"};
    static const char *const Family[] = {"Oberhofer-Lindqvist",  "Featherstonehaugh",
                                         "Vandenberghe",         "Szczepanski",
                                         "Montgomery-Whitfield", "Kowalczyk"};
    static const char *const Ages[] = {"M35", "M52", "W41", "W67", "B15", "G12", "M44", "W38"};
    static const char *const Heights[] = {"12-6", "10-0", "9-6", "8-0", "11-0", "7-6"};
    for (int i = 0; i < crowd; ++i) {
        const int row = session.sheet().vaulterCount();
        session.entry().setNameText(QStringLiteral("%1 %2").arg(
            QString::fromLatin1(Given[i % 8]), QString::fromLatin1(Family[i % 6])));
        session.entry().setAgeText(QString::fromLatin1(Ages[(i * 3) % 8]));
        session.entry().setHeightText(QString::fromLatin1(Heights[i % 6]));
        session.addVaulter();
        if (i % 4 != 3)
            session.clickColumn(MeetSheet::MakeColumn, row);
    }
    if (arguments.contains(QStringLiteral("--meet"))) {
        const QString name = arguments.value(arguments.indexOf(QStringLiteral("--meet")) + 1);
        session.saveMeetAs(DataLocation::dataDirectory() + QLatin1Char('/') + name +
                           QStringLiteral(".meet"));
    }

    window.liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    const LiveResultsServer::Started started = window.shareLiveResults();
    if (!started.ok) {
        std::fprintf(stderr, "%s\n", started.error.toUtf8().constData());
        return 1;
    }
    print(QStringLiteral("PORT %1").arg(started.port));

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            window.stopSharingLiveResults();
            app.quit();
            return;
        }
        const QStringList words =
            QString::fromUtf8(buffer).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString command = words.value(0).trimmed();
        if (command == QLatin1String("quit")) {
            window.stopSharingLiveResults();
            app.quit();
        } else if (command == QLatin1String("make") && words.size() == 3) {
            const int row = words.at(1).toInt();
            session.clickColumn(MeetSheet::HeightColumn, row);
            session.sheet().applyHeight(session.sheet().currentRow(), words.at(2).trimmed());
            session.clickColumn(MeetSheet::MakeColumn, row);
            print(QStringLiteral("MADE %1 %2")
                      .arg(row)
                      .arg(session.sheet().item(MeetSheet::GradedHeightColumn, row).trimmed()));
        } else {
            print(QStringLiteral("UNKNOWN %1").arg(command));
        }
    });
    return app.exec();
}
