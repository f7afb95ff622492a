// A meet file must come through the program being killed at any moment of a save:
// a helper program saves two different meets in turn, and it is killed with
// SIGKILL at random moments, again and again.
#include "crash/CrashMeets.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "session/MeetSession.h"
#include "support/SheetRows.h"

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

private:
    QTemporaryDir m_home;
};

void TestCrashSave::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The saver inherits this and saves into $HOME/vaultrix.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QVERIFY2(QFileInfo(QStringLiteral(VAULTRIX_CRASH_SAVER)).isExecutable(), VAULTRIX_CRASH_SAVER);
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

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
