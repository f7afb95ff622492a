// SPDX-License-Identifier: GPL-3.0-or-later
// A meet file must come through the program being killed at any moment of a save:
// a helper program saves two different meets in turn, and it is killed with
// SIGKILL at random moments, again and again. And every click must be on disk once
// it has been handled: a second helper clicks through a meet and is killed right
// after a click, or at any moment; the next start must show that click.
#include "crash/CrashClicks.h"
#include "crash/CrashMeets.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "session/MeetSession.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using CrashMeets::Rows;

namespace {

const QDate MeetDay(2010, 12, 5);

using SheetRows::rowsOf;

// The file SaveMeet must leave: seven fields joined by ">", CR LF after every
// line, and one byte per character since every name fits Windows-1252.
QByteArray expectedBytes(const Rows &rows)
{
    QString text;
    for (const QStringList &fields : rows)
        text += fields.join(QLatin1Char('>')) + QStringLiteral("\r\n");
    return text.toLatin1();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class TestCrashSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSaverLeavesOneWholeMeet();
    void killedClickerLeavesEveryHandledClick();

private:
    QTemporaryDir m_home;
};

void TestCrashSave::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The saver inherits this and saves into $HOME/vaultrix.
    useAsHome(m_home.path());
    // The meets are graded with the issued factors.
    QVERIFY(keepIssuedFactorsInDataDirectory());
    QVERIFY2(QFileInfo(QStringLiteral(VAULTRIX_CRASH_SAVER)).isExecutable(), VAULTRIX_CRASH_SAVER);
    QVERIFY2(QFileInfo(QStringLiteral(VAULTRIX_CRASH_CLICKER)).isExecutable(),
             VAULTRIX_CRASH_CLICKER);
    QVERIFY(expectedBytes(CrashMeets::shortMeet()) != expectedBytes(CrashMeets::longMeet()));
}

void TestCrashSave::killedSaverLeavesOneWholeMeet()
{
    const int seconds = envNumber("VAULTRIX_CRASH_SECONDS", 10);
    const quint32 seed =
        quint32(envNumber("VAULTRIX_CRASH_SEED", int(QRandomGenerator::global()->generate() >> 1)));
    QRandomGenerator random(seed);
    qInfo("crash test: seed %u (VAULTRIX_CRASH_SEED=%u repeats it), %d s", seed, seed, seconds);

    const QByteArray shortBytes = expectedBytes(CrashMeets::shortMeet());
    const QByteArray longBytes = expectedBytes(CrashMeets::longMeet());
    const QString meetPath = DataLocation::datedMeetPath(MeetDay);
    QCOMPARE(QFileInfo(meetPath).absolutePath(),
             QDir(m_home.path()).filePath(QStringLiteral("vaultrix")));

    int kills = 0;
    int insideSave = 0;
    int shortFiles = 0;
    int longFiles = 0;
    qsizetype mostStrays = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000 || kills == 0) {
        QProcess saver;
        saver.start(QStringLiteral(VAULTRIX_CRASH_SAVER), {MeetDay.toString(Qt::ISODate)});
        QVERIFY2(saver.waitForStarted(10000), qPrintable(saver.errorString()));
        QByteArray said;
        while (!said.contains('r')) {
            QVERIFY2(saver.waitForReadyRead(10000),
                     qPrintable(QStringLiteral("the saver never finished its first save: ") +
                                QString::fromLocal8Bit(saver.readAllStandardError())));
            said += saver.readAllStandardOutput();
        }
        // Anywhere from straight away to several whole saves later.
        QThread::usleep(random.bounded(20000));
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));
        said += saver.readAllStandardOutput();
        QVERIFY2(saver.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the saver stopped by itself: ") +
                            QString::fromLocal8Bit(saver.readAllStandardError())));
        ++kills;
        if (said.endsWith('s'))
            ++insideSave;

        const QString where =
            QStringLiteral("after kill %1 (VAULTRIX_CRASH_SEED=%2)").arg(kills).arg(seed);
        const QByteArray bytes = readBytes(meetPath);
        QVERIFY2(bytes == shortBytes || bytes == longBytes,
                 qPrintable(where + QStringLiteral(": the meet file is neither meet, %1 bytes")
                                        .arg(bytes.size())));
        const bool isShort = bytes == shortBytes;
        (isShort ? shortFiles : longFiles) += 1;

        // What the next start of the program sees.
        MeetSession session([] { return MeetDay; });
        session.startUp();
        QVERIFY2(session.lastStatus().isEmpty(),
                 qPrintable(where + QLatin1Char(' ') + session.lastStatus()));
        QVERIFY2(rowsOf(session.sheet()) ==
                     (isShort ? CrashMeets::shortMeet() : CrashMeets::longMeet()),
                 qPrintable(where));

        const QStringList entries =
            QDir(QFileInfo(meetPath).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        mostStrays = qMax(mostStrays, entries.size() - 1);
    }

    // Whatever temporary files the kills left, a save and a load still work.
    MeetSheet sheet;
    CrashMeets::fillSheet(sheet, CrashMeets::longMeet());
    const FileResult saved = SaveMeet(sheet, QString(), MeetDay);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readBytes(meetPath), longBytes);
    MeetSheet loaded;
    const FileResult read = LoadMeet(loaded, meetPath);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(rowsOf(loaded), CrashMeets::longMeet());

    QVERIFY2(kills >= 5, "too few kills to mean anything");
    qInfo("crash test: survived %d SIGKILLs in %.1f s, %d of them in the middle of a save; the "
          "file held the short meet %d times and the long one %d times, whole every time; at "
          "most %lld stray temporary files, none in the way",
          kills, clock.elapsed() / 1000.0, insideSave, shortFiles, longFiles,
          static_cast<long long>(mostStrays));
}

void TestCrashSave::killedClickerLeavesEveryHandledClick()
{
    const int seconds = envNumber("VAULTRIX_CRASH_SECONDS", 10);
    const quint32 seed =
        quint32(envNumber("VAULTRIX_CRASH_SEED", int(QRandomGenerator::global()->generate() >> 1)));
    QRandomGenerator random(seed);
    qInfo("click crash test: seed %u (VAULTRIX_CRASH_SEED=%u repeats it), %d s", seed, seed,
          seconds);

    // The clicker's meet day, and another for the replay here, whose automatic saves
    // must not touch the clicker's file.
    const QDate clickDay(2010, 12, 7);
    const QDate replayDay(2010, 12, 8);
    MeetSession replay([replayDay] { return replayDay; });
    CrashClicks::confirmEveryRemoval(replay);
    replay.startUp();
    QList<Rows> states = {rowsOf(replay.sheet())};
    // The rows after the first n clicks.
    auto stateAfter = [&](qint64 n) {
        while (states.size() <= n) {
            CrashClicks::click(replay, states.size() - 1);
            states.append(rowsOf(replay.sheet()));
        }
        return states.at(n);
    };

    qint64 handled = 0;
    int kills = 0;
    int rightAfterAClick = 0;
    int savedButNotTold = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000 || kills < 5) {
        QProcess clicker;
        clicker.start(QStringLiteral(VAULTRIX_CRASH_CLICKER),
                      {clickDay.toString(Qt::ISODate), QString::number(handled)});
        QVERIFY2(clicker.waitForStarted(10000), qPrintable(clicker.errorString()));
        QByteArray said;
        while (!said.contains('r')) {
            QVERIFY2(clicker.waitForReadyRead(10000),
                     qPrintable(QStringLiteral("the clicker never started up: ") +
                                QString::fromLocal8Bit(clicker.readAllStandardError())));
            said += clicker.readAllStandardOutput();
        }
        // Half the kills come the moment a click has been handled, the others at
        // any moment, in the middle of a click's save too.
        if (kills % 2 == 0) {
            const qsizetype clicks = 1 + qsizetype(random.bounded(6));
            while (said.count('c') < clicks) {
                QVERIFY2(clicker.waitForReadyRead(10000),
                         qPrintable(QString::fromLocal8Bit(clicker.readAllStandardError())));
                said += clicker.readAllStandardOutput();
            }
            ++rightAfterAClick;
        } else {
            QThread::usleep(random.bounded(30000));
        }
        clicker.kill();
        QVERIFY(clicker.waitForFinished(10000));
        said += clicker.readAllStandardOutput();
        QVERIFY2(clicker.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the clicker stopped by itself: ") +
                            QString::fromLocal8Bit(clicker.readAllStandardError())));
        ++kills;

        // Every click told is on disk; the next one may be too, if the kill came
        // between its save and its telling.
        const qint64 told = said.count('c');
        MeetSession next([clickDay] { return clickDay; });
        next.startUp();
        const QString where =
            QStringLiteral("after kill %1, %2 clicks handled (VAULTRIX_CRASH_SEED=%3)")
                .arg(kills)
                .arg(handled + told)
                .arg(seed);
        QVERIFY2(next.lastStatus().isEmpty(),
                 qPrintable(where + QLatin1Char(' ') + next.lastStatus()));
        const Rows rows = rowsOf(next.sheet());
        if (rows == stateAfter(handled + told)) {
            handled += told;
        } else if (rows == stateAfter(handled + told + 1)) {
            handled += told + 1;
            ++savedButNotTold;
        } else {
            QFAIL(qPrintable(where + QStringLiteral(": the sheet holds neither the clicks told "
                                                    "nor one more")));
        }
    }

    QVERIFY2(handled > 0, "no click was ever handled");
    qInfo("click crash test: survived %d SIGKILLs in %.1f s, %d of them the moment a click was "
          "handled; "
          "%lld clicks in all (adds, marks, undos, removals), every one told on disk at the next "
          "start, %d more saved before the kill could be told",
          kills, clock.elapsed() / 1000.0, rightAfterAClick, static_cast<long long>(handled),
          savedButNotTold);
}

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
