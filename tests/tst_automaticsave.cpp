// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic save: every input that changes the rows is in today's meet file
// before the next input; an earlier meet there that the sheet does not come from is
// kept under a numbered name first; a factor file that start-up could not read whole
// is kept before the first factor edit replaces it; and start-up clears away what a
// killed save left behind.
#include "session/MeetSession.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "support/EnteredVaulters.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Each value is one kind of input that everyInputIsOnDiskAtOnce applies to a session opened on
// TodaysMeet. Its data rows pair each value with whether that input changes the encoded sheet.
enum class Input {
    Add,
    Miss,
    Make,
    Undo,
    UndoWithNoMark,
    RemoveYes,
    RemoveNo,
    HeightEdit,
    Sort,
    SelectRederivingHeight,
    SelectOnly,
};
// Registers the enum so addColumn and QFETCH can carry it as a test data column.
Q_DECLARE_METATYPE(Input)

enum class Story {
    // Each story is a sequence of session calls in earlierMeetIsKept. It is paired with the name
    // of the numbered copy expected to hold today's earlier file, or with an empty name when
    // nothing must be kept.
    NewMeetThenAdd,
    OpenAnotherThenMake,
    OpenTodaysOwnThenMake,
    SaveAsElsewhereAndClicks,
    PastMidnight,
    ChangedByAnotherWriter,
    EmptyTodaysFile,
    CopyNameTaken,
    ReadOnlyFolder,
};
// Registers Story for the data table, as Input is above.
Q_DECLARE_METATYPE(Story)

namespace {

// The date the session clock reports unless a case moves m_day. datedMeetPath gives
// 2010-12-05.meet for it, which is the name the cases compare.
const QDate MeetDay(2010, 12, 5);

// Bob's centimetres do not match his feet: selecting his row derives them anew,
// and grades him again. Every stored grade is the one his row gives.
const QByteArray TodaysMeet = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6X\r\n"
                              "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                              "Bob Hart>M30>12-6>999> 32-9.25>999>12-6\r\n";
// 243.84 cm at M70's 1.6949 is 413.28: graded 413.
const QByteArray OtherMeet = "Old Timer>M70>8>243.84> 13-6.75>413>8XO\r\n";

// Joins a bare file name onto the data directory with a forward slash. It does not check that the
// file exists.
QString dataPath(const QString &name)
{
    return DataLocation::dataDirectory() + QLatin1Char('/') + name;
}

// Lists only regular files matching *.meet. Leftovers with other suffixes, and the factor file,
// never appear in these comparisons.
QStringList meetFiles()
{
    return QDir(DataLocation::dataDirectory()).entryList({QStringLiteral("*.meet")}, QDir::Files);
}

// Changes the effective user back when a case ends, however it ends.
class UserBack
{
public:
    // Restores effective user 0 only if becomeNobody succeeded. A failure can only warn, because a
    // destructor cannot fail the test. Off Unix it does nothing.
    ~UserBack()
    {
#ifdef Q_OS_UNIX
        if (m_changed && ::seteuid(0) != 0)
            qWarning("could not become root again");
#endif
    }
    // Returns whether seteuid succeeded. Off Unix it returns false, so the caller skips the case
    // instead of running it with root's rights.
    bool becomeNobody()
    {
#ifdef Q_OS_UNIX
        m_changed = ::seteuid(65534) == 0;
#endif
        return m_changed;
    }

private:
    // Set only by becomeNobody, and read by the destructor to decide whether to switch back.
    bool m_changed = false;
};

} // namespace

// Qt Test calls init before every slot, so each case starts from a fresh temporary home and the
// meet day.
class TestAutomaticSave : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void everyInputIsOnDiskAtOnce_data();
    void everyInputIsOnDiskAtOnce();
    void newAndOpenWriteNothing();
    void staleGradesOpenAsTheyAreAndSaveWithTheNextInput();

    void earlierMeetIsKept_data();
    void earlierMeetIsKept();

    void factorFileNotReadWholeIsKept_data();
    void factorFileNotReadWholeIsKept();

    void leftoversOfKilledSaves_data();
    void leftoversOfKilledSaves();

private:
    std::unique_ptr<MeetSession> startSession();

    // Replaced in each init. The previous home is destroyed at that moment, so no file from one
    // case reaches the next.
    std::unique_ptr<TemporaryHome> m_home;
    // Read through the clock lambda on every call, so a live session sees a later change.
    // PastMidnight uses this to move saving to the next day's file.
    QDate m_day;
};

void TestAutomaticSave::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // Resets the day, since PastMidnight leaves m_day one day later.
    m_day = MeetDay;
}

std::unique_ptr<MeetSession> TestAutomaticSave::startSession()
{
    // The lambda captures this rather than a copy of the date, so moving m_day mid-case changes
    // the day of the following saves.
    auto session = std::make_unique<MeetSession>([this] { return m_day; });
    // Ann is never removed; a second make at a bar she cleared is recorded.
    session->setConfirmHook([](const QString &prompt, const QString &) {
        // Answers no only when the prompt contains "delete Ann". Removing Cy in row 0 is
        // confirmed, and removing Ann in row 1 is refused.
        return !prompt.contains(QLatin1String("delete Ann"));
    });
    // Everything the cases check at start is done here: loading today's file, reading the factor
    // file and removing leftovers.
    session->startUp();
    return session;
}

// Columns: the input to apply, and whether it should change MeetFile::encodeSheet of the sheet.
void TestAutomaticSave::everyInputIsOnDiskAtOnce_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("changes");
    QTest::newRow("add") << Input::Add << true;
    QTest::newRow("miss") << Input::Miss << true;
    QTest::newRow("make, with its O") << Input::Make << true;
    QTest::newRow("undo") << Input::Undo << true;
    QTest::newRow("undo with no mark to take back") << Input::UndoWithNoMark << false;
    QTest::newRow("removal confirmed") << Input::RemoveYes << true;
    QTest::newRow("removal refused") << Input::RemoveNo << false;
    QTest::newRow("height edited in place") << Input::HeightEdit << true;
    // The lines of the file are the jump order, which sorting to look does not change.
    QTest::newRow("sort") << Input::Sort << false;
    QTest::newRow("selecting derives the centimetres") << Input::SelectRederivingHeight << true;
    QTest::newRow("selecting alone") << Input::SelectOnly << false;
}

// With today's file open, the file must equal the encoded sheet right after each input returns.
// Inputs that leave the sheet alone must leave the bytes alone.
void TestAutomaticSave::everyInputIsOnDiskAtOnce()
{
    QFETCH(Input, input);
    QFETCH(bool, changes);
    const QString path = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    // Written before the session starts, so startUp opens it as today's meet.
    QVERIFY(writeBytes(path, TodaysMeet));
    auto session = startSession();
    MeetSheet &sheet = session->sheet();
    QCOMPARE(sheet.vaulterCount(), 3);
    // Makes a row whose record "1" has no mark: a miss is added and then undone. This happens
    // before the snapshots, so these saves do not count toward the result.
    if (input == Input::UndoWithNoMark) {
        // A record with no mark, saved by the miss taken back.
        addVaulter(*session, "Dee", "W35", "1");
        session->clickColumn(MeetSheet::MissColumn, 3);
        session->clickColumn(MeetSheet::UndoColumn, 3);
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 3), QStringLiteral("1"));
    }
    // Both snapshots are taken after setup, so only the input under test is measured.
    const QByteArray before = readBytes(path);
    const QByteArray sheetBefore = MeetFile::encodeSheet(sheet);

    switch (input) {
    case Input::Add:
        addVaulter(*session, "Dee", "W35", "10");
        QCOMPARE(sheet.vaulterCount(), 4);
        break;
    case Input::Miss:
        session->clickColumn(MeetSheet::MissColumn, 0);
        // Cy's 9-6X gains another X.
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("9-6XX"));
        break;
    case Input::Make:
        session->clickColumn(MeetSheet::MakeColumn, 1);
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6XO (381) O"));
        break;
    case Input::Undo:
        session->clickColumn(MeetSheet::UndoColumn, 0);
        // Undo removes Cy's one X, leaving 9-6.
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("9-6"));
        break;
    case Input::UndoWithNoMark:
        session->clickColumn(MeetSheet::UndoColumn, 3);
        break;
    case Input::RemoveYes:
        session->clickColumn(MeetSheet::DeleteColumn, 0);
        QCOMPARE(sheet.vaulterCount(), 2);
        break;
    case Input::RemoveNo:
        session->clickColumn(MeetSheet::DeleteColumn, 1);
        QCOMPARE(sheet.vaulterCount(), 3);
        break;
    case Input::HeightEdit:
        // Cy's stored 289.56 already matches 9-6 (114 in × 2.54), so selecting her writes nothing.
        session->clickColumn(MeetSheet::NameColumn, 0);
        QCOMPARE(readBytes(path), before);
        // Each height edit is saved as it is made. The first keystroke alone must already be on
        // disk.
        session->editHeight(QStringLiteral("1"));
        QCOMPARE(readBytes(path), MeetFile::encodeSheet(sheet));
        session->editHeight(QStringLiteral("10"));
        // 10 ft is 120 in × 2.54 = 304.8 cm.
        QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 0), QStringLiteral("304.8"));
        break;
    case Input::Sort:
        session->sortSheet(SortKey::Name);
        // The view now starts with Ann, but the file keeps jump order, so the encoding is
        // unchanged.
        QCOMPARE(sheet.item(MeetSheet::NameColumn, 0), QStringLiteral("Ann Lee"));
        break;
    case Input::SelectRederivingHeight:
        // Selecting Bob rederives 12-6 as 150 in × 2.54 = 381, replacing his stored 999. That
        // change is saved.
        session->clickColumn(MeetSheet::AgeColumn, 2);
        QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 2), QStringLiteral("381"));
        break;
    case Input::SelectOnly:
        session->clickColumn(MeetSheet::NameColumn, 1);
        break;
    }

    // Holds for every row: the save finishes inside the input call, before the next input could
    // come.
    QCOMPARE(readBytes(path), MeetFile::encodeSheet(sheet));
    QCOMPARE(MeetFile::encodeSheet(sheet) != sheetBefore, changes);
    // For the rows with changes false, the bytes must be exactly the ones read before the input.
    if (!changes)
        QCOMPARE(readBytes(path), before);
    // Nothing to tell but a "~" that found no mark.
    QCOMPARE(session->lastStatus(), input == Input::UndoWithNoMark
                                        ? QStringLiteral("Dee has no mark to take back.")
                                        : QString());
    // A meet that only goes on keeps no copies.
    QCOMPARE(meetFiles(), QStringList{"2010-12-05.meet"});
}

// New Meet, Open, a failed Open and selections never write. Today's file and other.meet stay byte
// for byte, and no copy appears.
void TestAutomaticSave::newAndOpenWriteNothing()
{
    const QString path = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(path, TodaysMeet));
    QVERIFY(writeBytes(dataPath("other.meet"), OtherMeet));
    auto session = startSession();
    session->newMeet();
    session->clickColumn(MeetSheet::UndoColumn, 0); // nothing to undo on an empty sheet
    session->openMeet(dataPath("other.meet"));
    // Old Timer's 243.84 already equals 8 ft × 30.48, so selecting him derives nothing and saves
    // nothing.
    session->clickColumn(MeetSheet::NameColumn, 0);
    // The open of a file that does not exist leaves other.meet's single row on the sheet.
    session->openMeet(dataPath("missing.meet"));
    QCOMPARE(session->sheet().vaulterCount(), 1);
    QCOMPARE(readBytes(path), TodaysMeet);
    QCOMPARE(readBytes(dataPath("other.meet")), OtherMeet);
    QCOMPARE(meetFiles(), (QStringList{"2010-12-05.meet", "other.meet"}));
}

// A file whose stored grades are wrong opens as it is and is graded afresh; the file
// stays untouched until the next input saves the sheet, new grades and all.
void TestAutomaticSave::staleGradesOpenAsTheyAreAndSaveWithTheNextInput()
{
    const QString path = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    // Same vaulter as OtherMeet, but with a stale grade of 346 where 243.84 × 1.6949 = 413.28
    // grades 413.
    const QByteArray stale = "Old Timer>M70>8>243.84> 11-4.2>346>8XO\r\n";
    QVERIFY(writeBytes(path, stale));
    auto session = startSession();
    QCOMPARE(session->sheet().item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("413"));
    QVERIFY2(
        session->lastStatus().startsWith(QLatin1String("Regraded 1 vaulter of 2010-12-05.meet")),
        qPrintable(session->lastStatus()));
    // Regrading on open changes the sheet but not the file.
    QCOMPARE(readBytes(path), stale);
    // A selection that derives nothing still saves, because the sheet no longer matches the file.
    // The bytes become OtherMeet, with its 413.
    session->clickColumn(MeetSheet::NameColumn, 0);
    QCOMPARE(readBytes(path), OtherMeet);
    QCOMPARE(meetFiles(), QStringList{"2010-12-05.meet"});
}

void TestAutomaticSave::earlierMeetIsKept_data()
{
    QTest::addColumn<Story>("story");
    QTest::addColumn<QString>("keptName");
    // An empty keptName means no copy may be made and no "Earlier meet kept" status may appear.
    QTest::newRow("New Meet, then Add") << Story::NewMeetThenAdd << "2010-12-05 (1).meet";
    QTest::newRow("Open of another file, then a make")
        << Story::OpenAnotherThenMake << "2010-12-05 (1).meet";
    QTest::newRow("Open of today's own file, then a make")
        << Story::OpenTodaysOwnThenMake << QString();
    QTest::newRow("clicks, Save As elsewhere, clicks")
        << Story::SaveAsElsewhereAndClicks << QString();
    QTest::newRow("a meet that runs past midnight") << Story::PastMidnight << QString();
    QTest::newRow("today's file changed by another writer")
        << Story::ChangedByAnotherWriter << "2010-12-05 (1).meet";
    QTest::newRow("an empty today's file") << Story::EmptyTodaysFile << QString();
    // "2010-12-05 (1).meet" already exists, so the next free number, (2), is used.
    QTest::newRow("the first name taken") << Story::CopyNameTaken << "2010-12-05 (2).meet";
    QTest::newRow("keeping fails in a read-only folder") << Story::ReadOnlyFolder << QString();
}

void TestAutomaticSave::earlierMeetIsKept()
{
    QFETCH(Story, story);
    QFETCH(QString, keptName);
    const QString today = DataLocation::datedMeetPath(MeetDay);
    // Built in every case, but only mounted for the read-only story under root.
    SmallDisk disk;
    if (story == Story::ReadOnlyFolder && runningAsRoot()) {
        // Root writes through permission bits, but not onto a read-only mount.
        if (!disk.mount(DataLocation::dataDirectory()))
            QSKIP("as root a read-only folder is a tmpfs mounted read-only, which needs mount");
    }
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    // What today's file held before the session saved over it. A kept copy must equal it, and so
    // must the untouched file in the read-only story.
    QByteArray earlier = story == Story::EmptyTodaysFile ? QByteArray("") : TodaysMeet;
    QVERIFY(writeBytes(today, earlier));
    QVERIFY(writeBytes(dataPath("other.meet"), OtherMeet));
    // Expected meet files, extended as each story creates more. Sorted before the final
    // comparison.
    QStringList files = {"2010-12-05.meet", "other.meet"};
    if (story == Story::CopyNameTaken) {
        QVERIFY(writeBytes(dataPath("2010-12-05 (1).meet"), "taken\r\n"));
        files << "2010-12-05 (1).meet";
    }
    auto session = startSession();
    MeetSheet &sheet = session->sheet();

    switch (story) {
    // After New Meet, the sheet no longer comes from today's file. The add would overwrite an
    // earlier meet, so that meet is kept as (1). An empty file is not kept, and when (1) is taken
    // the copy becomes (2).
    case Story::NewMeetThenAdd:
    case Story::EmptyTodaysFile:
    case Story::CopyNameTaken:
        session->newMeet();
        addVaulter(*session, "Dee", "W35", "10");
        break;
    case Story::OpenAnotherThenMake:
        // The make saves into today's file, which held TodaysMeet rather than other.meet, so the
        // earlier contents are kept.
        session->openMeet(dataPath("other.meet"));
        session->RecordMake(0);
        break;
    case Story::OpenTodaysOwnThenMake:
        session->newMeet();
        // Reopening today's file makes it the sheet's source again, so its make overwrites without
        // a copy.
        session->openMeet(today);
        session->RecordMake(0);
        break;
    case Story::SaveAsElsewhereAndClicks:
        session->RecordMiss(0);
        // Later clicks still save into today's file with no copy, and the Save As file appears in
        // the folder list.
        session->saveMeetAs(dataPath("club final.meet"));
        files << "club final.meet";
        session->RecordMake(1);
        session->RecordMiss(2);
        break;
    case Story::PastMidnight: {
        session->RecordMiss(0);
        // The miss before midnight stays in 2010-12-05.meet. After m_day moves, the make starts
        // 2010-12-06.meet, which held nothing to keep.
        const QByteArray lastOfTheDay = MeetFile::encodeSheet(sheet);
        m_day = MeetDay.addDays(1);
        session->RecordMake(1);
        QCOMPARE(readBytes(today), lastOfTheDay);
        QCOMPARE(readBytes(dataPath("2010-12-06.meet")), MeetFile::encodeSheet(sheet));
        files << "2010-12-06.meet";
        break;
    }
    case Story::ChangedByAnotherWriter:
        session->RecordMiss(0);
        // A second copy of the program, or a hand edit, writes into the file.
        earlier = OtherMeet;
        QVERIFY(writeBytes(today, earlier));
        session->RecordMake(1);
        break;
    case Story::ReadOnlyFolder:
        session->newMeet();
        if (runningAsRoot()) {
            // Root ignores permission bits, so the folder is made read-only by remounting it.
            QVERIFY(disk.remountReadOnly());
        } else {
            QVERIFY(QFile::setPermissions(DataLocation::dataDirectory(),
                                          QFile::ReadOwner | QFile::ExeOwner));
        }
        addVaulter(*session, "Dee", "W35", "10");
        // Write permission is given back after the failing add. The result is not checked because
        // under root the mount stays read-only.
        QFile::setPermissions(DataLocation::dataDirectory(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        break;
    }

    if (story == Story::ReadOnlyFolder) {
        // Nothing kept, nothing replaced, and the official is told why.
        QCOMPARE(readBytes(today), earlier);
        const QString status = session->lastStatus();
        QVERIFY2(status.startsWith("Not saved"), qPrintable(status));
        QVERIFY2(status.contains(QDir::toNativeSeparators(today)), qPrintable(status));
        // The status carries the system message for the error: EROFS on the read-only mount,
        // EACCES from the permission bits.
        QVERIFY2(status.contains(qt_error_string(runningAsRoot() ? EROFS : EACCES)),
                 qPrintable(status));
        QCOMPARE(meetFiles(), files);
        return;
    }
    // Past midnight the sheet's saves go to the next day's file. Every other story saves into
    // today's.
    const QString saved = story == Story::PastMidnight ? dataPath("2010-12-06.meet") : today;
    QCOMPARE(readBytes(saved), MeetFile::encodeSheet(sheet));
    if (!keptName.isEmpty()) {
        QCOMPARE(readBytes(dataPath(keptName)), earlier);
        QCOMPARE(session->lastStatus(), QStringLiteral("Earlier meet kept as ") + keptName);
        files << keptName;
        // Once kept, the next click keeps nothing more.
        session->RecordMiss(0);
        QCOMPARE(readBytes(today), MeetFile::encodeSheet(sheet));
    } else {
        QVERIFY2(!session->lastStatus().startsWith("Earlier"), qPrintable(session->lastStatus()));
    }
    if (story == Story::CopyNameTaken)
        QCOMPARE(readBytes(dataPath("2010-12-05 (1).meet")), QByteArray("taken\r\n"));
    QCOMPARE(readBytes(dataPath("other.meet")), OtherMeet);
    files.sort();
    QCOMPARE(meetFiles(), files);
}

// Columns: the factor file's bytes, whether it is made unreadable, and the line the status must
// name (0 means no complaint).
void TestAutomaticSave::factorFileNotReadWholeIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("line");
    // Forty-one lines, the fifth with a letter in place of a digit.
    QByteArray letterOnLine5;
    for (int k = 0; k < 41; ++k)
        letterOnLine5 += k == 4 ? QByteArray(" l.0773 \r\n") : QByteArray(" 1.5 \r\n");
    // Ten lines, 2.0 to 2.9. This short file is read whole, so it is neither reported nor kept.
    QByteArray ten;
    for (int k = 0; k < 10; ++k)
        ten += " 2." + QByteArray::number(k) + " \r\n";
    QTest::newRow("a letter on line 5") << letterOnLine5 << false << 5;
    QTest::newRow("a file that may not be read") << letterOnLine5 << true << 1;
    QTest::newRow("a file of 10 numbers") << ten << false << 0;
}

// A factor file that start-up could not read whole is reported, left untouched, and copied to
// gradeFactors (1).txt by the first edit. A file read whole is simply rewritten.
void TestAutomaticSave::factorFileNotReadWholeIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    QFETCH(int, line);
    const QString path = DataLocation::gradeFactorsPath();
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(path, bytes));

    std::unique_ptr<MeetSession> session;
    if (unreadable) {
        QVERIFY(QFile::setPermissions(path, {}));
        // Declared inside this block, so the effective user returns to root right after start-up
        // and before the permissions are restored below.
        UserBack user;
        if (runningAsRoot()) {
            // Root reads through permission bits: start up as nobody.
            const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::ExeOther;
            QVERIFY(QFile::setPermissions(m_home->path(), open));
            QVERIFY(QFile::setPermissions(DataLocation::dataDirectory(), open));
            if (!user.becomeNobody())
                QSKIP("as root an unreadable file needs another user, and seteuid failed");
        }
        session = startSession();
    } else {
        session = startSession();
    }
    const QString status = session->lastStatus();
    if (line > 0) {
        QVERIFY2(status.contains(
                     QStringLiteral("line %1 of %2").arg(line).arg(QDir::toNativeSeparators(path))),
                 qPrintable(status));
        QVERIFY2(status.contains("keep their defaults"), qPrintable(status));
    } else {
        // The ten-number file starts up with no status at all.
        QVERIFY2(status.isEmpty(), qPrintable(status));
    }
    // Read and write permission are given back so the file can be read. The result is not checked.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readBytes(path), bytes);

    const QString kept = dataPath("gradeFactors (1).txt");
    // Each factor edit writes the whole factor file at once.
    session->setFactorBoxText(1, QStringLiteral("1.05"));
    QCOMPARE(readBytes(path), FactorFile::encode(session->factors()));
    if (line > 0) {
        QCOMPARE(readBytes(kept), bytes);
        QCOMPARE(session->lastStatus(),
                 QStringLiteral("Earlier factor file kept as gradeFactors (1).txt"));
    } else {
        // A file read whole gets no copy. The rewrite starts with 2.0 written as " 2", then box
        // 1's 1.05 where 2.1 stood, then 2.2.
        QVERIFY(!QFile::exists(kept));
        // Every number of the short file is written back.
        QVERIFY(readBytes(path).startsWith(" 2 \r\n 1.05 \r\n 2.2 \r\n"));
    }
    // The next edit keeps nothing more.
    session->setFactorBoxText(1, QStringLiteral("1.06"));
    // Only the first edit keeps a copy, so no (2) appears.
    QVERIFY(!QFile::exists(dataPath("gradeFactors (2).txt")));
    QCOMPARE(readBytes(path), FactorFile::encode(session->factors()));
}

// Columns: a file name in the data folder, how many seconds old it is made, and whether startUp
// must delete it.
void TestAutomaticSave::leftoversOfKilledSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");
    // The same leftover name is removed at 120 seconds but spared at 5 seconds, so both the name
    // and the age decide.
    QTest::newRow("a meet save's, old") << "2010-12-05.meet.vaultrix-unsaved-AbCdEf" << 120 << true;
    QTest::newRow("a meet save's, still being written")
        << "2010-12-05.meet.vaultrix-unsaved-AbCdEf" << 5 << false;
    QTest::newRow("an earlier day's") << "2010-11-30.meet.vaultrix-unsaved-QwErTy" << 120 << true;
    QTest::newRow("a kept copy's") << "2010-12-05 (3).meet.vaultrix-unsaved-XyZabc" << 120 << true;
    QTest::newRow("a factor file save's")
        << "gradeFactors.txt.vaultrix-unsaved-MnOpQr" << 3600 << true;
    QTest::newRow("a printout's") << "2010-12-05.pdf.vaultrix-unsaved-prints" << 120 << true;
    QTest::newRow("a file of the official's own") << "notes.txt.backup" << 120 << false;
    QTest::newRow("a name chosen in Save As")
        << "club final.meet.vaultrix-unsaved-AbCdEf" << 120 << false;
    // Names a person gives a copy of their own: six letters or digits after the
    // meet's or the factor file's name, which the program once took for its own,
    // and what its own temporary files were once called.
    const char *const ownCopies[] = {"backup", "old123", "copy01", "BACKUP", "AbCdEf", "part"};
    // Six suffixes on three base names make eighteen rows. Each is 7200 seconds old and each must
    // survive.
    for (const char *suffix : ownCopies) {
        for (const char *file : {"2026-06-13.meet", "gradeFactors.txt", "2026-06-13.pdf"}) {
            const QString name =
                QString::fromLatin1(file) + QLatin1Char('.') + QLatin1String(suffix);
            QTest::newRow(qPrintable(QStringLiteral("a copy of one's own, ") + name))
                << name << 7200 << false;
        }
    }
    // A real meet file is never removed, whatever its age.
    QTest::newRow("a meet file") << "2010-12-04.meet" << 120 << false;
}

// Creates one file, ages it, starts a session, and checks whether startUp deleted it.
void TestAutomaticSave::leftoversOfKilledSaves()
{
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    const QString path = dataPath(name);
    QVERIFY(writeBytes(path, "half a sa"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The age is measured from the real current time, not the session's 2010 clock.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    file.close();

    auto session = startSession();
    // Removal, if any, has happened by the time startUp returns.
    QCOMPARE(QFile::exists(path), !removed);
}

// Runs the tests with no GUI application.
QTEST_GUILESS_MAIN(TestAutomaticSave)
#include "tst_automaticsave.moc"
