// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "grading/GradeFactors.h"
#include "sheet/MeetSheet.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/SmallDisk.h"
#include "support/TemporaryHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <cerrno>
#include <optional>

// Which file a save-fault row writes: the dated meet file or the grade factor file.
enum class Target { Meet, Factors };
// The fault each save-fault row sets up before saving; for a missing folder and for a stale
// temporary file the save is expected to succeed, and for the other three it is expected to fail
// and leave the earlier file unchanged.
enum class Fault {
    MissingDirectory,
    ReadOnlyDirectory,
    FullDisk,
    DiskFillsDuringSave,
    StaleTemporaryFile
};
// Registered so that both enums can serve as QTest data columns.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Fault)

namespace {

const QDate MeetDay(2010, 12, 5);

// Gives a folder its write permission back so that it can be removed.
class WritableAgain
{
public:
    // Gives the owner read, write and execute back so that QTemporaryDir can delete the folder and
    // its file; with no folder set it does nothing.
    ~WritableAgain()
    {
        if (!m_folder.isEmpty())
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void set(const QString &folder) { m_folder = folder; }

private:
    QString m_folder;
};

// Every row carries the same fields after the name, and only the name changes, by its number:
// "Vaulter " with 3 rows gives Vaulter 1 to Vaulter 3.
void fillSheet(MeetSheet &sheet, int rows, const QString &name)
{
    SheetRows::Rows all;
    for (int i = 0; i < rows; ++i)
        all << QStringList{
            name + QString::number(i + 1), "M37", "12-6", "381", " 13-0.3", "397", "12-6XO"};
    SheetRows::fill(sheet, all);
}

// Gives each factor its own value, first plus k hundredths: with first 2 the factor at index 3 is
// 2.03, so a line read into the wrong place shows up.
GradeFactors factorsStartingAt(double first)
{
    GradeFactors factors;
    for (int k = 0; k < GradeFactors::Count; ++k)
        factors.set(k, first + k / 100.0);
    return factors;
}

// Each line is a factor of 1 in the writer's own form: a blank, the number, a blank and CR LF.
QByteArray ones(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += " 1 \r\n";
    return bytes;
}

// Builds the values factorRead expects: the listed head followed by onesAfter values of 1.0, which
// match the lines from ones.
QList<double> listOf(std::initializer_list<double> head, int onesAfter = 0)
{
    QList<double> values(head);
    for (int i = 0; i < onesAfter; ++i)
        values.append(1.0);
    return values;
}

} // namespace

class TestFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void saveFaults_data();
    void saveFaults();
    void factorRead_data();
    void factorRead();
    void factorFileLayout();
};

void TestFileFaults::saveFaults_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");

    const struct
    {
        const char *name;
        Fault fault;
    } faults[] = {
        {"missing data directory", Fault::MissingDirectory},
        {"folder that cannot be written", Fault::ReadOnlyDirectory},
        {"full disk", Fault::FullDisk},
        {"disk fills during the save", Fault::DiskFillsDuringSave},
        {"stale temporary file", Fault::StaleTemporaryFile},
    };
    // Adds a row for each fault and each target, except that the factor file gets no row for a
    // disk that fills during the save.
    for (const auto &f : faults) {
        QTest::addRow("meet file: %s", f.name) << Target::Meet << f.fault;
        // Only a large meet fills 64 KB; the factor file is far smaller.
        if (f.fault != Fault::DiskFillsDuringSave)
            QTest::addRow("factor file: %s", f.name) << Target::Factors << f.fault;
    }
}

void TestFileFaults::saveFaults()
{
    QFETCH(Target, target);
    QFETCH(Fault, fault);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // Declared after temporary, so it and writable are destroyed first: the folder becomes
    // writable again and the mount is released before the temporary folder is removed.
    SmallDisk mount;
    WritableAgain writable;

    QString home = temporary.path();
    // Only the two disk-space faults need the small disk, which is mounted inside the temporary
    // folder.
    if (fault == Fault::FullDisk || fault == Fault::DiskFillsDuringSave) {
        home += QStringLiteral("/disk");
        if (!mount.make(home))
            QSKIP("No small disk here: neither a tmpfs nor the file layer's");
    }
    useAsHome(home);
    const QString folder = DataLocation::dataDirectory();
    QVERIFY(folder.startsWith(home));

    const bool meet = target == Target::Meet;
    const QString path =
        meet ? DataLocation::datedMeetPath(MeetDay) : DataLocation::gradeFactorsPath();
    const QString fileName = QFileInfo(path).fileName();

    MeetSheet earlierSheet;
    fillSheet(earlierSheet, 2, QStringLiteral("Earlier "));
    MeetSheet sheet;
    // 3000 rows make the encoded meet larger than SmallDisk::Capacity, as that case checks, so the
    // disk fills partway through the write rather than before it starts.
    fillSheet(sheet, fault == Fault::DiskFillsDuringSave ? 3000 : 3, QStringLiteral("Vaulter "));
    const GradeFactors earlierFactors = factorsStartingAt(1);
    const GradeFactors factors = factorsStartingAt(2);
    // What the folder holds before the save; after a failed save the file must still hold exactly
    // these bytes.
    const QByteArray previous =
        meet ? MeetFile::encodeSheet(earlierSheet) : FactorFile::encode(earlierFactors);
    const QByteArray wanted = meet ? MeetFile::encodeSheet(sheet) : FactorFile::encode(factors);

    // After the save the folder may hold only the target file, plus the stale file in that one
    // case, so a temporary file left behind fails the test whatever the result.
    QStringList expectedEntries{fileName};
    QString reason;
    bool expectSuccess = false;
    switch (fault) {
    case Fault::MissingDirectory:
        // The folder is not created here, so a save that succeeds must create it itself.
        QVERIFY(!QFileInfo::exists(folder));
        expectSuccess = true;
        break;
    case Fault::ReadOnlyDirectory:
#ifdef Q_OS_WIN
        QSKIP("On Windows a folder's read-only attribute does not keep files out");
#endif
        if (runningAsRoot()) {
            // Root writes through any permission, but not onto a read-only mount.
            if (!mount.mount(folder))
                QSKIP("As root a read-only folder needs a tmpfs mount, which is not allowed here");
            QVERIFY(writeBytes(path, previous));
            QVERIFY(mount.remountReadOnly());
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeBytes(path, previous));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            writable.set(folder);
        }
        // The expected text is the system's message for the error number: a read-only file system
        // when running as root, denied access otherwise.
        reason = qt_error_string(runningAsRoot() ? EROFS : EACCES);
        break;
    case Fault::FullDisk:
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(path, previous));
        // The filler takes the disk's remaining space, so even the small factor file cannot be
        // written.
        QVERIFY(mount.fill(home + QStringLiteral("/filler")));
        reason = qt_error_string(ENOSPC);
        break;
    case Fault::DiskFillsDuringSave:
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(path, previous));
        QVERIFY(wanted.size() > SmallDisk::Capacity);
        reason = qt_error_string(ENOSPC);
        break;
    case Fault::StaleTemporaryFile: {
        // What a save killed between writing and renaming leaves behind.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(path, previous));
        const QString stale = fileName + QStringLiteral(".Xq3kPz");
        // The leftover takes the target's name plus a suffix and holds only the first seven bytes
        // of the earlier file; the save must still succeed and leave it in place.
        QVERIFY(writeBytes(folder + QLatin1Char('/') + stale, previous.left(7)));
        expectedEntries << stale;
        expectSuccess = true;
        break;
    }
    }

    // The meet save gets no explicit path, only the meet day, and the checks below expect it to
    // write the dated path computed above.
    const FileResult result =
        meet ? SaveMeet(sheet, QString(), MeetDay) : FactorFile::write(path, factors);

    if (expectSuccess) {
        QVERIFY2(result.ok, qPrintable(result.error));
        // On success the file must hold exactly the encoded bytes, and reading it back must give
        // the same sheet or the same factor values.
        QCOMPARE(readBytes(path), wanted);
        if (meet) {
            MeetSheet loaded;
            const FileResult read = LoadMeet(loaded, path);
            QVERIFY2(read.ok, qPrintable(read.error));
            QCOMPARE(loaded.vaulterCount(), sheet.vaulterCount());
            QCOMPARE(MeetFile::encodeSheet(loaded), wanted);
        } else {
            const FactorFile::ReadResult read = FactorFile::read(path);
            QVERIFY2(read.result.ok, qPrintable(read.result.error));
            QCOMPARE(read.values.size(), GradeFactors::Count);
            for (int k = 0; k < GradeFactors::Count; ++k)
                QCOMPARE(read.values.at(k), factors.at(k));
        }
    } else {
        QVERIFY(!result.ok);
        // The error must name the file with the platform's separators and, where a reason was set,
        // contain the system's text for it.
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
        if (!reason.isEmpty())
            QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(readBytes(path), previous);
    }

    // Hidden and system entries are listed too, so a leftover temporary file cannot slip past the
    // comparison.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
    entries.sort();
    expectedEntries.sort();
    QCOMPARE(entries, expectedEntries);
}

void TestFileFaults::factorRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("complete");

    // The form the writer produces: a blank before each positive number, one after it, and CR LF.
    QTest::newRow("41 lines as written")
        << (" 1 \r\n 1.0168 \r\n 1.5 \r\n" + ones(38)) << listOf({1, 1.0168, 1.5}, 38) << true;
    QTest::newRow("ten numbers") << ones(10) << listOf({}, 10) << false;
    // A null array writes no file at all, while the next row's empty array writes a file of zero
    // bytes; both give no values and a failed read.
    QTest::newRow("no file") << QByteArray() << QList<double>() << false;
    QTest::newRow("empty file") << QByteArray("") << QList<double>() << false;
    // Blank lines, tabs, a bare LF and several numbers on one line are all accepted; the four head
    // values and 37 ones make 41.
    QTest::newRow("hand-edited spacing")
        << ("  1.5\r\n\r\n 2 3\n\t4  \r\n" + ones(37)) << listOf({1.5, 2, 3, 4}, 37) << true;
    QTest::newRow("with and without a 0 before the point")
        << (".5 0.5 +.25\r\n" + ones(38)) << listOf({0.5, 0.5, 0.25}, 38) << true;
    QTest::newRow("numbers beyond the 41st are ignored")
        << (ones(41) + " 7 \r\n 8 \r\n") << listOf({}, 41) << true;
    // Reading stops at the first word: the two numbers before it are kept, the rest are lost, and
    // the read fails.
    QTest::newRow("a word ends the reading")
        << (" 1.2 \r\n 1.3 \r\nfactor 1.4\r\n" + ones(38)) << listOf({1.2, 1.3}) << false;
    QTest::newRow("a lone sign is no number")
        << (" 1.2 - 1.3" + ones(40)) << listOf({1.2}) << false;
    // The comma and the digits after it give no number, so "1,05 2" yields 1 and 2, and with 39
    // ones the count is 41.
    QTest::newRow("decimal comma reads the whole part")
        << ("1,05 2\r\n" + ones(39)) << listOf({1, 2}, 39) << true;
    // The three leading bytes are the editor's mark and must be skipped before the first number is
    // read.
    QTest::newRow("byte order mark of an editor")
        << ("\xEF\xBB\xBF 1.1 \r\n" + ones(40)) << listOf({1.1}, 40) << true;
}

void TestFileFaults::factorRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<double>, values);
    QFETCH(bool, complete);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gradeFactors.txt"));
    if (!bytes.isNull())
        QVERIFY(writeBytes(path, bytes));

    const FactorFile::ReadResult read = FactorFile::read(path);
    QCOMPARE(read.values, values);
    QCOMPARE(read.result.ok, complete);
    // Every incomplete read, whether the file is missing, empty or short, must name the file in
    // its error.
    if (!complete)
        QVERIFY2(read.result.error.contains(QDir::toNativeSeparators(path)),
                 qPrintable(read.result.error));
}

void TestFileFaults::factorFileLayout()
{
    GradeFactors factors;
    factors.set(0, 1);
    factors.set(1, 1.0168);
    factors.set(2, -1.5);
    factors.set(3, 0.5);
    factors.set(4, 4);
    factors.set(39, 1.82);

    // Each factor is written on its own CR LF line, so splitting at LF gives 41 lines ending in CR
    // plus one empty piece after the last LF, 42 in all.
    const QByteArray bytes = FactorFile::encode(factors);
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 42);
    QCOMPARE(lines.last(), QByteArray());
    QCOMPARE(lines.at(0), QByteArray(" 1 \r"));
    QCOMPARE(lines.at(1), QByteArray(" 1.0168 \r"));
    // A minus sign takes the place of the leading blank, and 0.5 is written without its 0.
    QCOMPARE(lines.at(2), QByteArray("-1.5 \r"));
    QCOMPARE(lines.at(3), QByteArray(" .5 \r"));
    QCOMPARE(lines.at(4), QByteArray(" 4 \r"));
    QCOMPARE(lines.at(39), QByteArray(" 1.82 \r"));
    // A factor that was never set is written as 0.
    QCOMPARE(lines.at(40), QByteArray(" 0 \r"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gradeFactors.txt"));
    const FileResult written = FactorFile::write(path, factors);
    QVERIFY2(written.ok, qPrintable(written.error));
    const FactorFile::ReadResult read = FactorFile::read(path);
    QVERIFY2(read.result.ok, qPrintable(read.result.error));
    QCOMPARE(read.values.size(), GradeFactors::Count);
    // A factor of 0 or less keeps its line's form, but no longer reads as a factor:
    // its line is named and the built-in one stands for it.
    qsizetype refused = 0;
    for (int k = 0; k < GradeFactors::Count; ++k) {
        // Only the first GradeFactors::GroupCount entries are judged as factors; a refused one
        // reads as NaN, and every other entry, including those past the groups, reads back as
        // written.
        if (k < GradeFactors::GroupCount && !GradeFactors::isFactor(factors.at(k))) {
            QVERIFY(std::isnan(read.values.at(k)));
            ++refused;
        } else {
            QCOMPARE(read.values.at(k), factors.at(k));
        }
    }
    QCOMPARE(read.refusals.size(), refused);
    QVERIFY2(read.refusals.first().startsWith(QStringLiteral("Line 3 of ")),
             qPrintable(read.refusals.first()));
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
