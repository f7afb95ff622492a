// SPDX-License-Identifier: GPL-3.0-or-later
// File faults met through the real window: a full disk, a data directory that
// cannot be written, a meet file that is a folder, and a meet file that cannot be
// read at start-up. Each must end with a message in the status line that names the
// file, the earlier file exactly as it was, no temporary file left and no crash.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/SmallDisk.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Runs one pass of faultMetThroughTheWindow for each Fault value. Each pass points the home at a
// temporary folder and plants the fault in the data directory. It then opens a VaultrixWindow
// whose clock, dialogs and confirmation are replaced by hooks, and drives a make, a Save As and a
// factor edit through real clicks and keys. verifyMessage checks and then clears the status line
// after each step, so every check sees only that step's message. Once the window is destroyed, the
// meet file and the folder listing are compared with what was on disk before the window opened,
// and the tag of each passing row is collected for the summary in cleanupTestCase.
enum class Fault { FullDisk, ReadOnlyDirectory, MeetFileIsFolder, UnreadableMeetFile, ReadError };
Q_DECLARE_METATYPE(Fault)

namespace {

// The day returned by the window's clock hook, so datedMeetPath here and inside the window name
// the same file.
const QDate MeetDay(2010, 12, 5);

// The earlier meet file. The default branch of the final check compares the meet file with these
// exact bytes, CRLF endings included.
const QByteArray PreviousMeet = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6X\r\n"
                                "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";

// Puts permissions back so that the temporary folder can be read and removed.
class PermissionsBack
{
public:
    // Restores owner read, write and search on every added path. The object is declared after the
    // QTemporaryDir in the test, so it is destroyed first and the folder can still be removed,
    // even when a QVERIFY returns early.
    ~PermissionsBack()
    {
        for (const QString &path : std::as_const(m_paths))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void add(const QString &path) { m_paths << path; }

private:
    QStringList m_paths;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens, every byte is written and the flush succeeds, so a QVERIFY
    // around it catches a short write.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // On a failed open this returns a placeholder rather than an empty array, so a comparison with
    // the expected bytes fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are included and the list is sorted, so a leftover temporary file
    // shows up as a difference between two listings.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

class TestWindowFaults : public QObject
{
    Q_OBJECT

private slots:
    void faultMetThroughTheWindow_data();
    void faultMetThroughTheWindow();
    void cleanupTestCase();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    void verifyMessage(VaultrixWindow &window, const QString &path, const QString &reason,
                       const char *after);

    // The path that both dialog hooks return; it stays empty until it is set just before Save As.
    QString m_dialogAnswer;
    // Data tags of the rows that reached the end of the test.
    QStringList m_survived;
};

std::unique_ptr<VaultrixWindow> TestWindowFaults::openWindow()
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setSaveDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    // Every confirmation is answered no.
    window->setConfirmHook([](const QString &, const QString &) { return false; });
    window->show();
    return window;
}

void TestWindowFaults::verifyMessage(VaultrixWindow &window, const QString &path,
                                     const QString &reason, const char *after)
{
    const QString message = window.statusBar()->currentMessage();
    // The path is matched in native separators, since that is the form checked for in the message.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)),
             qPrintable(QStringLiteral("after %1 the status line reads \"%2\"")
                            .arg(QString::fromLatin1(after), message)));
    // An empty reason skips this check, so only the file name is required.
    QVERIFY2(reason.isEmpty() || message.contains(reason),
             qPrintable(QStringLiteral("after %1 the status line reads \"%2\", without \"%3\"")
                            .arg(QString::fromLatin1(after), message, reason)));
    qInfo("%s: %s", after, qPrintable(message));
    // Clearing the line keeps the next check from passing on this step's message.
    window.statusBar()->clearMessage();
}

void TestWindowFaults::faultMetThroughTheWindow_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("full disk") << Fault::FullDisk;
    QTest::newRow("read-only data directory") << Fault::ReadOnlyDirectory;
    QTest::newRow("meet file that is a folder") << Fault::MeetFileIsFolder;
    QTest::newRow("unreadable meet file at start-up") << Fault::UnreadableMeetFile;
    QTest::newRow("meet file with a read error at start-up") << Fault::ReadError;
}

void TestWindowFaults::faultMetThroughTheWindow()
{
    QFETCH(Fault, fault);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    SmallDisk disk;
    PermissionsBack permissions;
    QString home = temporary.path();
    // Only the full-disk row moves the home onto a small disk made under the temporary folder.
    if (fault == Fault::FullDisk) {
        home += QStringLiteral("/disk");
        if (!disk.make(home))
            QSKIP("no small disk here: neither a tmpfs nor the file layer's");
    }
    useAsHome(home);
    // These paths are taken only after useAsHome has been called.
    const QString folder = DataLocation::dataDirectory();
    const QString meetPath = DataLocation::datedMeetPath(MeetDay);
    const QString factorPath = DataLocation::gradeFactorsPath();
    QVERIFY(QDir().mkpath(folder));

    // What start-up should show, and what must stay on disk.
    QStringList startNames = {"Ann Lee", "Bob Hart"};
    QString startReason;
    QString saveReason;
    switch (fault) {
    case Fault::FullDisk:
        QVERIFY(writeFile(meetPath, PreviousMeet));
        // The disk is filled after the earlier meet file is written, so that file exists but
        // nothing new fits.
        QVERIFY(disk.fill(home + QStringLiteral("/filler")));
        saveReason = qt_error_string(ENOSPC);
        break;
    case Fault::ReadOnlyDirectory:
        if (runningAsRoot()) {
            // Root writes through permission bits, but not onto a read-only mount.
            if (!disk.mount(folder))
                QSKIP("as root a read-only folder is a tmpfs mounted read-only, which needs mount");
            QVERIFY(writeFile(meetPath, PreviousMeet));
            QVERIFY(disk.remountReadOnly());
            saveReason = qt_error_string(EROFS);
        } else {
            QVERIFY(writeFile(meetPath, PreviousMeet));
            // Without the write bit, no entry can be created in or removed from the folder; the
            // folder is registered so its bits are put back.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            permissions.add(folder);
            saveReason = qt_error_string(EACCES);
        }
        break;
    case Fault::MeetFileIsFolder:
        QVERIFY(QDir().mkpath(meetPath));
        // A file inside the folder lets the final check prove that the folder's contents were
        // kept.
        QVERIFY(writeFile(meetPath + QStringLiteral("/notes.txt"), "kept\n"));
        startNames.clear();
        break;
    case Fault::UnreadableMeetFile:
        QVERIFY(writeFile(meetPath, PreviousMeet));
        // No permission bits at all; root still reads the file, hence the uid switch below.
        QVERIFY(QFile::setPermissions(meetPath, {}));
        permissions.add(meetPath);
        startNames.clear();
        startReason = qt_error_string(EACCES);
        break;
    case Fault::ReadError:
#ifdef Q_OS_LINUX
        // Opens like any file; every read of it fails with an I/O error.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), meetPath));
        startNames.clear();
        startReason = qt_error_string(EIO);
        break;
#else
        // QSKIP returns, so this case does not fall through.
        QSKIP("needs /proc/self/mem");
#endif
    }
    // The listing and the expected bytes are captured after setup and before the window can touch
    // anything.
    const QStringList before = entries(folder);
    const QByteArray previousBytes =
        fault == Fault::MeetFileIsFolder ? QByteArray() : QByteArray(PreviousMeet);

    std::unique_ptr<VaultrixWindow> window;
    if (fault == Fault::UnreadableMeetFile && runningAsRoot()) {
#ifdef Q_OS_UNIX
        // Root reads through permission bits: start the window as nobody.
        QVERIFY(QFile::setPermissions(temporary.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadOther |
                                                            QFile::ExeOther));
        if (::seteuid(65534) != 0)
            QSKIP("as root an unreadable file needs another user, and seteuid failed");
        window = openWindow();
        // The effective uid goes back to root right after the window opens, so the remaining steps
        // run as before.
        QVERIFY(::seteuid(0) == 0);
#endif
    } else {
        window = openWindow();
    }
    // The reference stays valid only until window.reset below.
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.items(MeetSheet::NameColumn), startNames);
    if (startNames.isEmpty())
        verifyMessage(*window, meetPath, startReason, "start-up");

    if (fault == Fault::UnreadableMeetFile) {
        // Start-up went on past the meet file: the factor boxes are live.
        QVERIFY(window->session().startedUp());
        // This pass ends here, with no save attempted.
        QCOMPARE(window->factorBox(1)->text(), QStringLiteral("1.0129")); // the first start's
    } else {
        if (startNames.isEmpty()) {
            // selectAll makes the typed text replace whatever the box held.
            auto type = [&](const char *name, const QString &text) {
                auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(name));
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, text);
            };
            type("txtName", QStringLiteral("Cy Dee"));
            type("txtAge", QStringLiteral("W72"));
            type("txtHeight", QStringLiteral("9-6"));
            QTest::mouseClick(window->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
        }
        // The last vaulter: row 1 for the two loaded names, or row 0 for the single one that was
        // added.
        const int row = int(sheet.vaulterCount()) - 1;
        const QString record = sheet.item(MeetSheet::RecordColumn, row);

        // A make whose save fails still records its "O".
        SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
        // Clicks the centre of the row's rectangle in the make column.
        QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(row).center());
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, row), record + QLatin1Char('O'));
        verifyMessage(*window, meetPath, saveReason, "a make");

        // Save As is pointed at the same faulty meet path.
        m_dialogAnswer = meetPath;
        QTest::mouseClick(window->findChild<QPushButton *>("CmdSave"), Qt::LeftButton);
        verifyMessage(*window, meetPath, saveReason, "Save As");

        // Reached only by FullDisk and ReadOnlyDirectory, the faults that hit the whole folder and
        // so also the factors file.
        if (fault != Fault::MeetFileIsFolder && fault != Fault::ReadError) {
            QLineEdit *box = window->factorBox(1);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("1.05"));
            verifyMessage(*window, factorPath, saveReason, "a factor edit");
            // The session keeps the new factor even though saving it failed.
            QCOMPARE(window->session().factors().at(1), 1.05);
        }
        // Neither failed save changed the roster: two loaded vaulters, or the one that was added.
        QCOMPARE(sheet.vaulterCount(), int(startNames.isEmpty() ? 1 : startNames.size()));
    }

    // The window is destroyed before any file is inspected.
    window.reset();
    // A folder without its search permission could not be looked into any more.
    if (!QFileInfo(meetPath).isDir())
        QFile::setPermissions(meetPath, QFile::ReadOwner | QFile::WriteOwner);
    switch (fault) {
    case Fault::MeetFileIsFolder:
        QVERIFY(QFileInfo(meetPath).isDir());
        QCOMPARE(entries(meetPath), QStringList{"notes.txt"});
        QCOMPARE(readFile(meetPath + QStringLiteral("/notes.txt")), QByteArray("kept\n"));
        break;
    case Fault::ReadError:
        // For the read-error row, only the link itself is checked.
        QCOMPARE(QFileInfo(meetPath).symLinkTarget(), QStringLiteral("/proc/self/mem"));
        break;
    default:
        QCOMPARE(readFile(meetPath), previousBytes);
        break;
    }
    // An equal listing shows that no temporary file was left behind and nothing was removed.
    QCOMPARE(entries(folder), before);
    // A failed check returns before this line, so only passing rows are counted.
    m_survived << QString::fromLatin1(QTest::currentDataTag());
}

void TestWindowFaults::cleanupTestCase()
{
    // Prints how many rows passed and their tags, joined with semicolons.
    qInfo("window faults: survived %lld cases (%s): message in the status line, earlier file "
          "byte for byte, nothing left behind",
          static_cast<long long>(m_survived.size()),
          qPrintable(m_survived.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestWindowFaults)
#include "tst_windowfaults.moc"
