// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AtomicFile.h"
#include "files/SaveLeftovers.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// What the disk does to the next syncs, and what the folder held while a file was
// being synced.
struct SyncFaults
{
    int error = 0; // the error the faulty syncs give
    int times = 0; // how many syncs fail
    bool onFolder = false;
    QString watchedFolder;
    QStringList entriesDuringSync;
    int fileSyncs = 0;
};

SyncFaults faults;

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

#ifdef Q_OS_LINUX
// Every sync of this program passes through here, so that a test can make the disk
// refuse one; all others reach the system.
extern "C" int fsync(int fd)
{
    struct stat status;
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    if (!folder) {
        ++faults.fileSyncs;
        if (!faults.watchedFolder.isEmpty())
            faults.entriesDuringSync = entries(faults.watchedFolder);
    }
    if (faults.times > 0 && folder == faults.onFolder) {
        --faults.times;
        errno = faults.error;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}
#endif

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { faults = SyncFaults(); }
    void cleanup() { faults = SyncFaults(); }
    void refusedSync_data();
    void refusedSync();
    void permissionsAndLinks_data();
    void permissionsAndLinks();
};

void TestAtomicFile::refusedSync_data()
{
    QTest::addColumn<bool>("onFolder");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("message"); // %1 is the file, %2 the system's reason

    const QString notSaved = QStringLiteral("Could not save %1: %2");
    QTest::newRow("the file's sync fails") << false << EIO << 1 << false << notSaved;
    QTest::newRow("the disk fills while the file is synced")
        << false << ENOSPC << 1 << false << notSaved;
    QTest::newRow("the file's sync is interrupted twice")
        << false << EINTR << 2 << true << QString();
    QTest::newRow("the folder's sync fails")
        << true << EIO << 1 << true
        << QStringLiteral("Saved %1, but could not sync its folder to disk: %2");
    QTest::newRow("a file system that cannot sync folders")
        << true << EINVAL << 1 << true << QString();
}

// A sync the disk refuses is a failed save: the old file stays whole and nothing
// is left behind; once renamed, only a refused folder sync is told.
void TestAtomicFile::refusedSync()
{
#ifndef Q_OS_LINUX
    QSKIP("the disk's refusal is made by standing in for fsync, which needs Linux");
#else
    QFETCH(bool, onFolder);
    QFETCH(int, error);
    QFETCH(int, times);
    QFETCH(bool, replaced);
    QFETCH(QString, message);

    TemporaryHome home;
    QVERIFY(home.isValid());
    const QString path = home.filePath(QStringLiteral("2026-12-13.meet"));
    const QByteArray previous = "Old>1>Ann Lee>W45>9-0>274>>O\r\n";
    const QList<QByteArray> parts{"Del>1>Ann Lee>W45>9-0>274>", "10-1>307>O\r\n",
                                  QByteArray(70000, 'x')};
    QVERIFY(writeBytes(path, previous));

    faults.error = error;
    faults.times = times;
    faults.onFolder = onFolder;
    faults.watchedFolder = home.path();
    const FileResult result = writeFileAtomically(path, parts);

    if (message.isEmpty())
        QVERIFY2(result.ok, qPrintable(result.error));
    else
        QCOMPARE(result.error, message.arg(QDir::toNativeSeparators(path), qt_error_string(error)));
    QCOMPARE(faults.times, 0);
    QCOMPARE(readBytes(path), replaced ? parts.join() : previous);
    QCOMPARE(entries(home.path()), QStringList{"2026-12-13.meet"});

    // While the file was synced, its temporary file was one that start-up would
    // clear away had the program been killed there.
    QCOMPARE(faults.entriesDuringSync.size(), 2);
    faults.entriesDuringSync.removeOne(QStringLiteral("2026-12-13.meet"));
    QVERIFY2(SaveLeftovers::isLeftoverName(faults.entriesDuringSync.constFirst()),
             qPrintable(faults.entriesDuringSync.constFirst()));
#endif
}

void TestAtomicFile::permissionsAndLinks_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("existingMode"); // -1: no file yet
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("expectedMode");

    QTest::newRow("a new file, usual mask") << 022 << -1 << false << 0644;
    QTest::newRow("a new file, private mask") << 077 << -1 << false << 0600;
    QTest::newRow("a new file, open mask") << 0 << -1 << false << 0666;
    QTest::newRow("a group-readable file keeps its mode") << 077 << 0640 << false << 0640;
    QTest::newRow("a read-only file for others") << 022 << 0604 << false << 0604;
    QTest::newRow("through a link, the target replaced") << 022 << 0660 << true << 0660;
}

// A save gives the file the permissions the user expects, and a meet file kept
// elsewhere through a symbolic link stays a link.
void TestAtomicFile::permissionsAndLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("permission bits and links are Unix's");
#else
    QFETCH(int, mask);
    QFETCH(int, existingMode);
    QFETCH(bool, throughLink);
    QFETCH(int, expectedMode);

    TemporaryHome home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath(QStringLiteral("data"));
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString path = folder + QStringLiteral("/gradeFactors.txt");
    const QString target = throughLink ? elsewhere + QStringLiteral("/factors.txt") : path;
    if (existingMode >= 0) {
        QVERIFY(writeBytes(target, "old\n"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(existingMode)), 0);
    }
    if (throughLink)
        QVERIFY(QFile::link(target, path));

    const mode_t before = ::umask(mode_t(mask));
    const FileResult result = writeFileAtomically(path, QByteArray("1\r\n2\r\n"));
    ::umask(before);
    QVERIFY2(result.ok, qPrintable(result.error));

    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), expectedMode);
    QCOMPARE(readBytes(target), QByteArray("1\r\n2\r\n"));
    QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    QCOMPARE(entries(folder), QStringList{"gradeFactors.txt"});
    QCOMPARE(entries(elsewhere), throughLink ? QStringList{"factors.txt"} : QStringList());
#endif
}

QTEST_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
