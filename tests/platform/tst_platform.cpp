// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's promises, the same for every form: built once against the
// form in use and once against the Qt-only form.
#include "platform/Platform.h"
#include "platform/ListeningSocket.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace {

const QString UnicodeName = QStringLiteral("Zürich Ωmega 北京 ✓.meet");

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeDirectly(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

bool sameFile(const Platform::FileIdentity &a, const Platform::FileIdentity &b)
{
    return a.exists == b.exists && a.regular == b.regular && a.size == b.size &&
           a.device == b.device && a.file == b.file && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs;
}

// The helper program built beside this test, against the same form.
QString helperProgram()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
           QStringLiteral(VAULTRIX_PLATFORM_HELPER);
}

bool formHasNoLinks()
{
    return Platform::form() == QLatin1String("qt");
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup()
    {
        Platform::refuseFlushes(0);
        Platform::simulateSmallDisk(QString(), 0);
    }
    void refusedFlush_data();
    void refusedFlush();
    void simulatedSmallDisk();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
    void changedFile_data();
    void changedFile();
    void keptCopy_data();
    void keptCopy();
    void unicodeNames();
    void runtimeFolder();
    void listeningSocket_data();
    void listeningSocket();
    void portTakenOnce();

private:
    QTemporaryDir m_folder;
    QString pathOf(const QString &name) const { return m_folder.filePath(name); }
};

void TestPlatform::init()
{
    QVERIFY(m_folder.isValid());
    QDir folder(m_folder.path());
    for (const QString &name : folder.entryList(QDir::Files))
        QVERIFY(folder.remove(name));
}

void TestPlatform::refusedFlush_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("replacing a file") << true;
    QTest::newRow("a new file") << false;
}

// A flush the disk refuses is a failed save: the old file stays whole, nothing is
// left behind, and the next save works.
void TestPlatform::refusedFlush()
{
    QFETCH(bool, existing);
    const QString path = pathOf(QStringLiteral("meet.meet"));
    if (existing)
        writeDirectly(path, "old bytes\r\n");

    Platform::refuseFlushes(1);
    const QString error = Platform::replaceFile(path, {"new ", "bytes\r\n"});
    QVERIFY2(error.startsWith(QStringLiteral("Could not save ") + QDir::toNativeSeparators(path)),
             qPrintable(error));
    QCOMPARE(contents(path), existing ? QByteArray("old bytes\r\n") : QByteArray("(missing)"));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files),
             existing ? QStringList{QStringLiteral("meet.meet")} : QStringList());

    QCOMPARE(Platform::replaceFile(path, {"new ", "bytes\r\n"}), QString());
    QCOMPARE(contents(path), QByteArray("new bytes\r\n"));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("meet.meet")});
}

// The small disk the fault tests fill: a new file must fit whole beside the old
// one, whose room comes free once it is replaced; nothing outside the disk counts.
void TestPlatform::simulatedSmallDisk()
{
    const QString disk = pathOf(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    const QString first = disk + QStringLiteral("/first.meet");
    const QString second = disk + QStringLiteral("/second.meet");
    Platform::simulateSmallDisk(disk, 10);

    QCOMPARE(Platform::replaceFile(first, {"123", "456"}), QString());
    const QString full = Platform::replaceFile(second, {"12345"});
    QVERIFY2(full.startsWith(QStringLiteral("Could not save ") + QDir::toNativeSeparators(second)),
             qPrintable(full));
    QCOMPARE(QDir(disk).entryList(QDir::Files), QStringList{QStringLiteral("first.meet")});

    QCOMPARE(Platform::replaceFile(first, {"1234"}), QString());
    QCOMPARE(Platform::replaceFile(second, {"12345"}), QString());
    QVERIFY(!Platform::replaceFile(first, {"12"}).isEmpty());
    QCOMPARE(contents(first), QByteArray("1234"));
    QCOMPARE(contents(second), QByteArray("12345"));

    // A name that only begins like the disk's folder is not on it.
    QCOMPARE(Platform::replaceFile(disk + QStringLiteral(".meet"), {QByteArray(100, 'x')}),
             QString());
    Platform::simulateSmallDisk(QString(), 0);
    QCOMPARE(Platform::replaceFile(first, {QByteArray(100, 'x')}), QString());
}

void TestPlatform::heldByAnotherProgram_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::newRow("for a moment") << 300;
    QTest::newRow("for long") << 2500;
}

// Another program that has the file open (a virus scanner, a spreadsheet): on
// Windows the save waits up to a second for it, then says what to do; elsewhere an
// open file is no hindrance.
void TestPlatform::heldByAnotherProgram()
{
    QFETCH(int, holdMs);
    const QString path = pathOf(QStringLiteral("held.meet"));
    writeDirectly(path, "old");
    QProcess holder;
    holder.start(helperProgram(), {QStringLiteral("hold"), path, QString::number(holdMs)});
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    QElapsedTimer timer;
    timer.start();
    const QString error = Platform::replaceFile(path, {"new"});
    const bool waits = Platform::form() == QLatin1String("windows");
    if (waits && holdMs > 2000) {
        QVERIFY2(error.contains(QStringLiteral("another program")), qPrintable(error));
        QVERIFY(timer.elapsed() >= 900);
        QCOMPARE(contents(path), QByteArray("old"));
    } else {
        QCOMPARE(error, QString());
    }
    QVERIFY(holder.waitForFinished(20000));
    if (error.isEmpty())
        QCOMPARE(contents(path), QByteArray("new"));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("held.meet")});
}

void TestPlatform::changedFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("untouched") << QStringLiteral("none") << false;
    QTest::newRow("written into") << QStringLiteral("append") << true;
    QTest::newRow("replaced by an older file of the same size")
        << QStringLiteral("replace") << true;
    QTest::newRow("removed") << QStringLiteral("remove") << true;
}

// What "changed on disk" rests on: any write, replacement or removal shows.
void TestPlatform::changedFile()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    const QString path = pathOf(QStringLiteral("watched.meet"));
    writeDirectly(path, "twelve bytes");
    const Platform::FileIdentity before = Platform::identityOf(path);
    QVERIFY(before.exists);
    QVERIFY(before.regular);
    QCOMPARE(before.size, 12);
    QVERIFY(!Platform::identityOf(pathOf(QStringLiteral("none.meet"))).exists);

    if (change == QLatin1String("append")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("!"), 1);
    } else if (change == QLatin1String("replace")) {
        // Copied from a memory stick: same size, an older time, another file.
        const QString other = pathOf(QStringLiteral("other.meet"));
        writeDirectly(other, "other twelve");
        QFile copy(other);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                 QFileDevice::FileModificationTime));
        copy.close();
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    }
    QCOMPARE(!sameFile(before, Platform::identityOf(path)), changed);
}

void TestPlatform::keptCopy_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("the name is free") << false;
    QTest::newRow("the name is taken") << true;
}

// A kept copy never replaces a file that has the name already.
void TestPlatform::keptCopy()
{
    QFETCH(bool, taken);
    const QString path = pathOf(QStringLiteral("gradeFactors.txt"));
    const QString copy = pathOf(QStringLiteral("gradeFactors (1).txt"));
    writeDirectly(path, "factors");
    if (taken)
        writeDirectly(copy, "someone else's");

    QString reason;
    const Platform::CopyOutcome outcome = Platform::keepCopy(path, copy, &reason);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    if (taken) {
        QCOMPARE(outcome, Platform::CopyOutcome::NameTaken);
        QCOMPARE(contents(copy), QByteArray("someone else's"));
    } else if (formHasNoLinks()) {
        QCOMPARE(outcome, Platform::CopyOutcome::NotPossible);
    } else {
        QCOMPARE(outcome, Platform::CopyOutcome::Made);
        QCOMPARE(contents(copy), QByteArray("factors"));
        // The copy stays as it was when the file is replaced.
        QCOMPARE(Platform::replaceFile(path, {"new factors"}), QString());
        QCOMPARE(contents(copy), QByteArray("factors"));
    }
    QCOMPARE(contents(path),
             taken || formHasNoLinks() ? QByteArray("factors") : QByteArray("new factors"));
}

// A name no 8-bit code page holds, in a file and on the command line.
void TestPlatform::unicodeNames()
{
    const QString path = pathOf(UnicodeName);
    QCOMPARE(Platform::replaceFile(path, {"bytes"}), QString());
    QCOMPARE(contents(path), QByteArray("bytes"));
    QVERIFY(Platform::identityOf(path).exists);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{UnicodeName});

    QString reason;
    const QString copy = pathOf(QStringLiteral("Zürich Ωmega 北京 ✓ (1).meet"));
    const Platform::CopyOutcome outcome = Platform::keepCopy(path, copy, &reason);
    QCOMPARE(outcome,
             formHasNoLinks() ? Platform::CopyOutcome::NotPossible : Platform::CopyOutcome::Made);

    QProcess echo;
    echo.start(helperProgram(), {QStringLiteral("echo"), path, QStringLiteral("--export")});
    QVERIFY(echo.waitForFinished(20000));
    QCOMPARE(echo.exitCode(), 0);
    const QString echoed = QString::fromUtf8(echo.readAllStandardOutput());
    QCOMPARE(echoed.split(QLatin1Char('\n')).value(0).trimmed(), path);
}

// The user's own folder for the single-copy lock: a folder the user can write in.
void TestPlatform::runtimeFolder()
{
    const QString folder = Platform::runtimeDirectory();
    QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
    QVERIFY(QDir().mkpath(folder));
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    QVERIFY2(probe.open(), qPrintable(folder));
}

void TestPlatform::listeningSocket_data()
{
    using Platform::ListenRefusal;
    QTest::addColumn<QString>("host");
    QTest::addColumn<ListenRefusal>("refusal");
    QTest::newRow("IPv4 loopback") << QStringLiteral("127.0.0.1") << ListenRefusal::None;
    // 192.0.2.0/24 is kept for documentation: no computer has it.
    QTest::newRow("not this computer's") << QStringLiteral("192.0.2.1")
                                         << ListenRefusal::NotAnAddress;
    QTest::newRow("not an address") << QStringLiteral("the stand") << ListenRefusal::NotAnAddress;
    QTest::newRow("empty") << QString() << ListenRefusal::NotAnAddress;
}

// The Qt-only form makes no sockets and says so; the others listen where asked
// and give the reason where they cannot.
void TestPlatform::listeningSocket()
{
    QFETCH(QString, host);
    QFETCH(Platform::ListenRefusal, refusal);
    Platform::ListeningSocket socket = Platform::listenOn(host, 0);
    if (formHasNoLinks()) {
        QVERIFY(!socket.isOpen());
        QCOMPARE(socket.refusal, Platform::ListenRefusal::NotOffered);
        QVERIFY(!socket.reason.isEmpty());
        return;
    }
    QCOMPARE(socket.refusal, refusal);
    QCOMPARE(socket.isOpen(), refusal == Platform::ListenRefusal::None);
    if (socket.isOpen()) {
        QVERIFY(socket.port > 0);
        QVERIFY(!socket.ipv6);
    } else {
        QVERIFY(!socket.reason.isEmpty());
    }
    Platform::closeSocket(socket.handle);
}

// A port that is listened on is not handed out twice, so a second copy of the
// program moves on to the next port; once closed, it is free again at once.
void TestPlatform::portTakenOnce()
{
    if (formHasNoLinks())
        QSKIP("the Qt-only form makes no sockets");
    const QString host = QStringLiteral("127.0.0.1");
    Platform::ListeningSocket first = Platform::listenOn(host, 0);
    QVERIFY(first.isOpen());
    Platform::ListeningSocket second = Platform::listenOn(host, first.port);
    QVERIFY(!second.isOpen());
    QCOMPARE(second.refusal, Platform::ListenRefusal::InUse);
    Platform::ListeningSocket everywhere = Platform::listenOn(QStringLiteral("0.0.0.0"), 0);
    QVERIFY(everywhere.isOpen());
    Platform::closeSocket(everywhere.handle);
    const int port = first.port;
    Platform::closeSocket(first.handle);
    Platform::ListeningSocket again = Platform::listenOn(host, port);
    QVERIFY(again.isOpen());
    QCOMPARE(again.port, port);
    Platform::closeSocket(again.handle);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
