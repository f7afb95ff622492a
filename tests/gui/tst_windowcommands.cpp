// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "support/HostileFiles.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QDate MeetDay(2010, 12, 5);
const QDate DayBefore(2010, 12, 4);

// The two rows of the example meet: Ann missed once and cleared once.
const QByteArray ExampleMeet = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                               "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";
const QByteArray OlderMeet = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n";

// A column's height in whole pixels, 15 twips to the pixel.
int pixels(int twips)
{
    return qRound(twips / 15.0);
}

QString todaysPath()
{
    return DataLocation::datedMeetPath(MeetDay);
}

QString dataPath(const QString &fileName)
{
    return DataLocation::dataDirectory() + QLatin1Char('/') + fileName;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file in the data directory, hidden and temporary ones included, with its bytes.
QMap<QString, QByteArray> dataFiles()
{
    QMap<QString, QByteArray> files;
    const QDir dir(DataLocation::dataDirectory());
    const auto names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        files.insert(name, readFile(dir.filePath(name)));
    return files;
}

QStringList column(VaultrixWindow &window, MeetSheet::Column c)
{
    return window.session().sheet().items(c);
}

// Replaces a line edit's text the way a user does: select all, then type over it.
void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

void clickRow(VaultrixWindow &window, MeetSheet::Column c, int row)
{
    SheetColumnView *view = window.columnView(c);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

void clickButton(VaultrixWindow &window, const char *name)
{
    auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void addVaulter(VaultrixWindow &window, const QString &name, const QString &age,
                const QString &height)
{
    typeOver(window.findChild<QLineEdit *>("txtName"), name);
    typeOver(window.findChild<QLineEdit *>("txtAge"), age);
    typeOver(window.findChild<QLineEdit *>("txtHeight"), height);
    clickButton(window, "cmdAdd");
}

QLineEdit *editor(VaultrixWindow &window)
{
    return window.findChild<QLineEdit *>("txtChangeHeight");
}

// What the sheet on screen saves as.
QByteArray sheetBytes(VaultrixWindow &window)
{
    return MeetFile::encodeSheet(window.session().sheet());
}

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void factorBoxEditIsSavedAndReadAtRestart_data();
    void factorBoxEditIsSavedAndReadAtRestart();
    void startUpLoadsTheDaysMeet_data();
    void startUpLoadsTheDaysMeet();
    void newMeetEmptiesTheSheet();
    void openMeet_data();
    void openMeet();
    void openMeetHostileFiles_data();
    void openMeetHostileFiles();
    void saveAs_data();
    void saveAs();
    void recordingAttempts();
    void removeVaulter_data();
    void removeVaulter();
    void sortButtons_data();
    void sortButtons();

private:
    std::unique_ptr<VaultrixWindow> openWindow(const QDate &date = MeetDay);

    std::unique_ptr<TemporaryHome> m_home;
    // What the file dialogs answer, and what they were shown with.
    QString m_dialogAnswer;
    QStringList m_dialogFolders;
    QList<QWidget *> m_dialogParents;
    bool m_confirmAnswer = false;
    QStringList m_confirmPrompts;
    QStringList m_confirmTitles;
};

void TestWindowCommands::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    m_dialogAnswer.clear();
    m_dialogFolders.clear();
    m_dialogParents.clear();
    m_confirmAnswer = false;
    m_confirmPrompts.clear();
    m_confirmTitles.clear();
}

std::unique_ptr<VaultrixWindow> TestWindowCommands::openWindow(const QDate &date)
{
    auto window = std::make_unique<VaultrixWindow>([date] { return date; });
    // No real dialog or message box may ever block a test.
    auto dialog = [this](QWidget *parent, const QString &folder) {
        m_dialogParents.append(parent);
        m_dialogFolders.append(folder);
        return m_dialogAnswer;
    };
    window->setOpenDialogHook(dialog);
    window->setSaveDialogHook(dialog);
    window->setConfirmHook([this](const QString &prompt, const QString &title) {
        m_confirmPrompts.append(prompt);
        m_confirmTitles.append(title);
        return m_confirmAnswer;
    });
    window->show();
    return window;
}

void TestWindowCommands::factorBoxEditIsSavedAndReadAtRestart_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("boxAfterRestart");
    QTest::newRow("M35 1.02") << 1 << "1.02" << QByteArray(" 1.02 ") << 1.02 << " 1.02";
    // No number above 0: the factor stays, and no file is written (line empty).
    // The first start's M55 is the 2023 table's 1.2881.
    QTest::newRow("emptied") << 5 << "" << QByteArray() << 1.2881 << "1.2881";
    QTest::newRow("negative") << 5 << "-1.5" << QByteArray() << 1.2881 << "1.2881";
    // "1" was a factor and taken as typed; the comma and what follows are refused.
    QTest::newRow("comma") << 5 << "1,05" << QByteArray(" 1 ") << 1.0 << " 1";
}

void TestWindowCommands::factorBoxEditIsSavedAndReadAtRestart()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    QFETCH(double, factor);
    QFETCH(QString, boxAfterRestart);

    // A first start: the 2023 table, no factor file and no data directory yet.
    QVERIFY(QDir(DataLocation::dataDirectory()).removeRecursively());
    QByteArray expected;
    {
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (int k = 0; k <= 40; ++k) {
            const QByteArray text = window->factorBox(k)->text().toLatin1();
            expected += (k == index ? line : " " + text + " ") + "\r\n";
        }
        // The data directory does not exist yet; the first edit creates it.
        QVERIFY(!QFileInfo::exists(DataLocation::dataDirectory()));
        typeOver(window->factorBox(index), typed);
        QCOMPARE(window->factorBox(index)->text(), typed);
        QCOMPARE(window->session().factors().at(index), factor);
    }
    if (line.isEmpty()) {
        QVERIFY(!QFileInfo::exists(DataLocation::gradeFactorsPath()));
        auto window = openWindow();
        QCOMPARE(window->factorBox(index)->text(), boxAfterRestart);
        return;
    }
    const QByteArray written = readFile(DataLocation::gradeFactorsPath());
    QCOMPARE(written, expected);
    QCOMPARE(written.count("\r\n"), 41);
    if (index == 1)
        QVERIFY(written.startsWith(" 1 \r\n 1.02 \r\n 1.0708 \r\n"));
    QVERIFY(written.endsWith(index == 40 ? line + "\r\n" : QByteArray(" 1 \r\n")));

    // A new run reads the file over the defaults.
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->factorBox(index)->text(), boxAfterRestart);
    QCOMPARE(window->session().factors().at(index), factor);
    QCOMPARE(window->factorBox(0)->text(), QStringLiteral(" 1"));
    QCOMPARE(readFile(DataLocation::gradeFactorsPath()), expected);
}

void TestWindowCommands::startUpLoadsTheDaysMeet_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("5 December") << MeetDay << QStringList{"Ann Lee", "Bob Hart"}
                                << QStringList{"12-6XO", "12-6"};
    QTest::newRow("4 December") << DayBefore << QStringList{"Cy Dee"} << QStringList{"9-6XXO"};
}

void TestWindowCommands::startUpLoadsTheDaysMeet()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, names);
    QFETCH(QStringList, records);
    QVERIFY(writeFile(DataLocation::datedMeetPath(MeetDay), ExampleMeet));
    QVERIFY(writeFile(DataLocation::datedMeetPath(DayBefore), OlderMeet));
    const auto before = dataFiles();

    auto window = openWindow(date);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    const int rows = names.size();
    QCOMPARE(sheet.vaulterCount(), rows);
    QCOMPARE(column(*window, MeetSheet::NameColumn), names);
    QCOMPARE(column(*window, MeetSheet::RecordColumn), records);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), rows);
        QCOMPARE(window->columnView(MeetSheet::Column(c))->height(), pixels(rows * 200 + 200));
    }
    if (date == MeetDay) {
        const QStringList ann = {"Del",      " 1",  "Ann Lee", "M37", "12-6", "381",
                                 " 13-0.25", "397", "O",       "X",   "~",    "12-6XO"};
        for (int c = 0; c < MeetSheet::ColumnCount; ++c)
            QCOMPARE(sheet.item(MeetSheet::Column(c), 0), ann.at(c));
        QCOMPARE(sheet.item(MeetSheet::NumberColumn, 1), QStringLiteral(" 2"));
        QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 1), QStringLiteral(" 12-6"));
    }
    QVERIFY(!editor(*window)->isVisible());
    // The status line says what was opened.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Opened today's meet %1: %2.")
                 .arg(QFileInfo(DataLocation::datedMeetPath(date)).fileName(),
                      rows == 1 ? QStringLiteral("1 vaulter")
                                : QStringLiteral("%1 vaulters").arg(rows)));
    // Reading writes nothing.
    QCOMPARE(dataFiles(), before);
}

void TestWindowCommands::newMeetEmptiesTheSheet()
{
    QVERIFY(writeFile(todaysPath(), ExampleMeet));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), 2);
    clickRow(*window, MeetSheet::NameColumn, 1);
    QVERIFY(editor(*window)->isVisible());

    // New Meet asks before it empties a sheet of vaulters.
    m_confirmAnswer = true;
    clickButton(*window, "cmdNew");
    QCOMPARE(m_confirmPrompts,
             QStringList{"Start a new meet? The 2 vaulters stay in 2010-12-05.meet."});
    QCOMPARE(sheet.vaulterCount(), 0);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 0);
        QCOMPARE(sheet.columnHeight(MeetSheet::Column(c)), 200);
        QCOMPARE(window->columnView(MeetSheet::Column(c))->height(), pixels(200));
    }
    QVERIFY(!editor(*window)->isVisible());
    QCOMPARE(sheet.currentRow(), -1);
    // No save: today's file still holds the old meet.
    QCOMPARE(readFile(todaysPath()), ExampleMeet);
    QCOMPARE(dataFiles().size(), 2); // the meet and the factor file

    // The next vaulter starts the numbering afresh. The new sheet comes from no
    // file, so the old meet is kept before the new one takes today's file.
    addVaulter(*window, "Dee", "W35", "10");
    QCOMPARE(sheet.vaulterCount(), 1);
    QCOMPARE(sheet.item(MeetSheet::NumberColumn, 0), QStringLiteral(" 1"));
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 0), QStringLiteral("Dee"));
    QCOMPARE(window->columnView(MeetSheet::RecordColumn)->height(), pixels(400));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Earlier meet kept as 2010-12-05 (1).meet"));
    QCOMPARE(dataFiles(), (QMap<QString, QByteArray>{
                              {"2010-12-05 (1).meet", ExampleMeet},
                              {"2010-12-05.meet", sheetBytes(*window)},
                              {"gradeFactors.txt", readFile(DataLocation::gradeFactorsPath())}}));

    // The make writes the new sheet, its "O" included, and keeps nothing more.
    clickRow(*window, MeetSheet::MakeColumn, 0);
    const QList<QByteArray> lines = readFile(todaysPath()).split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith("Dee>W35>10>304.8>"));
    QVERIFY(lines.at(0).endsWith(">10O\r"));
    QCOMPARE(dataFiles().size(), 3);
}

void TestWindowCommands::openMeet_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("fails");
    // Before each row the older meet was opened and one miss recorded on it.
    QTest::newRow("same file again")
        << "2010-12-04.meet" << QStringList{"Cy Dee"} << QStringList{"9-6XXO"} << false;
    // The meet that was in today's file, kept before the miss replaced it.
    QTest::newRow("the kept earlier meet")
        << "2010-12-05 (1).meet" << QStringList{"Ann Lee", "Bob Hart"}
        << QStringList{"12-6XO", "12-6"} << false;
    // Today's file now holds the opened meet with its miss.
    QTest::newRow("today's file") << "2010-12-05.meet" << QStringList{"Cy Dee"}
                                  << QStringList{"9-6XXO (290) X"} << false;
    QTest::newRow("cancel") << "" << QStringList{"Cy Dee"} << QStringList{"9-6XXO (290) X"}
                            << false;
    QTest::newRow("missing file") << "gone.meet" << QStringList{"Cy Dee"}
                                  << QStringList{"9-6XXO (290) X"} << true;
}

void TestWindowCommands::openMeet()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, names);
    QFETCH(QStringList, records);
    QFETCH(bool, fails);
    QVERIFY(writeFile(todaysPath(), ExampleMeet));
    QVERIFY(writeFile(DataLocation::datedMeetPath(DayBefore), OlderMeet));
    const auto before = dataFiles();

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), 2);

    m_dialogAnswer = dataPath("2010-12-04.meet");
    clickButton(*window, "file");
    QCOMPARE(column(*window, MeetSheet::NameColumn), QStringList{"Cy Dee"});
    QCOMPARE(column(*window, MeetSheet::NumberColumn), QStringList{" 1"});
    QCOMPARE(column(*window, MeetSheet::GradedHeightColumn), QStringList{" 14-1.25"});
    QCOMPARE(window->columnView(MeetSheet::MakeColumn)->height(), pixels(400));
    // 289.56 centimetres open a group at 290. The miss saves the opened meet to
    // today's file, after keeping the meet that was there.
    clickRow(*window, MeetSheet::MissColumn, 0);
    QCOMPARE(column(*window, MeetSheet::RecordColumn), QStringList{"9-6XXO (290) X"});
    auto afterMiss = before;
    afterMiss.insert("2010-12-05 (1).meet", ExampleMeet);
    afterMiss.insert("2010-12-05.meet", "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO (290) X\r\n");
    QCOMPARE(dataFiles(), afterMiss);

    m_dialogAnswer = chosen.isEmpty() ? QString() : dataPath(chosen);
    clickButton(*window, "file");

    QCOMPARE(m_dialogFolders, QStringList(2, DataLocation::dataDirectory()));
    QCOMPARE(m_dialogParents.last(), window.get());
    if (fails) {
        const QString message = window->statusBar()->currentMessage();
        QVERIFY2(message.contains(QDir::toNativeSeparators(m_dialogAnswer)), qPrintable(message));
        // A file that cannot be opened leaves the sheet as it was.
        QCOMPARE(sheet.vaulterCount(), names.size());
    } else {
        QCOMPARE(sheet.vaulterCount(), names.size());
        QCOMPARE(column(*window, MeetSheet::NameColumn), names);
        QCOMPARE(column(*window, MeetSheet::RecordColumn), records);
        for (int c = 0; c < MeetSheet::ColumnCount; ++c)
            QCOMPARE(sheet.count(MeetSheet::Column(c)), names.size());
    }
    // Opening, cancelled or not, writes nothing.
    QCOMPARE(dataFiles(), afterMiss);
}

void TestWindowCommands::openMeetHostileFiles_data()
{
    QTest::addColumn<QString>("kind");   // HostileFiles::make
    QTest::addColumn<int>("vaulters");   // read from it; -1: refused
    QTest::addColumn<QString>("told");   // the status line, as a pattern
    QTest::addColumn<QString>("record"); // of the first row after one more miss

    const QString kept = QStringLiteral("12-6XO (381) X");
    QTest::newRow("pipe") << "pipe" << -1 << R"(is not a meet file but a device or a pipe)" << kept;
    QTest::newRow("folder") << "folder" << -1 << R"(is a folder, not a meet file)" << kept;
    QTest::newRow("link to /dev/zero")
        << "endless device" << -1 << R"(is not a meet file but a device or a pipe)" << kept;
    QTest::newRow("3 GB sparse") << "3 GB sparse" << -1
                                 << R"(is too large for a meet file: 3072 MB)" << kept;
    QTest::newRow("crowded line")
        << "crowded line" << -1 << R"(line 2 .*(is not seven fields|holds more than seven fields))"
        << kept;
    // Read, each vaulter on a line of their own.
    QTest::newRow("CR line ends") << "CR line ends" << 2 << R"(^(Opened.*)?$)" << kept;
    QTest::newRow("50 MB name") << "50 MB name" << 1
                                << R"(Line 1 of \S+ holds a field longer than 32767 characters)"
                                << "12-6O (381) X";
}

// File > Open Meet, as an official picks a file a careless or hostile hand left:
// the status line says what is wrong with it, the window answers at once, and a
// refused file leaves the meet on screen as it was, still being marked.
void TestWindowCommands::openMeetHostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, vaulters);
    QFETCH(QString, told);
    QFETCH(QString, record);
    QVERIFY(writeFile(todaysPath(), ExampleMeet));
    const QString chosen = m_home->filePath(QStringLiteral("chosen.meet"));
    if (!HostileFiles::make(kind, chosen))
        QSKIP("This system cannot make such a file");
    // Should the window wait on the pipe, a writer opens it after a few seconds, so
    // that the test fails on its time rather than hanging.
    std::atomic<bool> done = false;
    std::atomic<bool> writerCame = false;
    std::thread unblock([&] {
        for (int i = 0; i < 40 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
#ifndef _WIN32
        if (!done && kind == QLatin1String("pipe")) {
            writerCame = true;
            const int fd = ::open(QFile::encodeName(chosen).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
#endif
    });
    auto finish = qScopeGuard([&] {
        done = true;
        unblock.join();
    });

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(column(*window, MeetSheet::NameColumn), (QStringList{"Ann Lee", "Bob Hart"}));
    m_dialogAnswer = chosen;
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // Done before any writer came to the pipe: the window never waited on it.
    QVERIFY(!writerCame);
    QCOMPARE(m_dialogParents.size(), 1);

    const QString message = QDir::fromNativeSeparators(window->statusBar()->currentMessage());
    QVERIFY2(QRegularExpression(told).match(message).hasMatch(), qPrintable(message));
    if (vaulters < 0) {
        QVERIFY2(message.contains(QDir::fromNativeSeparators(chosen)), qPrintable(message));
        QCOMPARE(column(*window, MeetSheet::NameColumn), (QStringList{"Ann Lee", "Bob Hart"}));
    } else {
        QCOMPARE(window->session().sheet().vaulterCount(), vaulters);
    }
    if (kind == QLatin1String("CR line ends"))
        QCOMPARE(column(*window, MeetSheet::NameColumn), (QStringList{"Ann Lee", "Bob Hart"}));
    if (kind == QLatin1String("50 MB name"))
        QCOMPARE(column(*window, MeetSheet::NameColumn).at(0).size(), 32767);
    // The window takes the next mark at once.
    clickRow(*window, MeetSheet::MissColumn, 0);
    QCOMPARE(column(*window, MeetSheet::RecordColumn).at(0), record);
}

void TestWindowCommands::saveAs_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("name without extension") << "copy";
    QTest::newRow("existing file replaced") << "2010-12-04.meet";
    QTest::newRow("today's file replaced") << "2010-12-05.meet";
    QTest::newRow("cancel") << "";
}

void TestWindowCommands::saveAs()
{
    QFETCH(QString, chosen);
    QVERIFY(writeFile(todaysPath(), ExampleMeet));
    QVERIFY(writeFile(DataLocation::datedMeetPath(DayBefore), OlderMeet));

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // A change, written at once to today's file.
    clickRow(*window, MeetSheet::MissColumn, 1);
    auto expected = dataFiles();
    QCOMPARE(expected.value("2010-12-05.meet"), sheetBytes(*window));

    m_dialogAnswer = chosen.isEmpty() ? QString() : dataPath(chosen);
    clickButton(*window, "CmdSave");

    QCOMPARE(m_dialogFolders, QStringList{DataLocation::dataDirectory()});
    QCOMPARE(m_dialogParents, QList<QWidget *>{window.get()});
    if (!chosen.isEmpty())
        expected.insert(chosen, "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                                "Bob Hart>M30>12-6>381> 12-6>381>12-6X\r\n");
    // The meet the dialog replaced, which the sheet does not come from, is kept.
    if (chosen == QLatin1String("2010-12-04.meet"))
        expected.insert("2010-12-04 (1).meet", OlderMeet);
    QCOMPARE(dataFiles(), expected);
    QCOMPARE(window->session().sheet().vaulterCount(), 2);
}

void TestWindowCommands::recordingAttempts()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    MeetSheet &sheet = window->session().sheet();
    addVaulter(*window, "Ann Lee", "M37", "12-6");
    addVaulter(*window, "Bob Hart", "M30", "12-6");
    QCOMPARE(sheet.vaulterCount(), 2);
    auto ann = [&](MeetSheet::Column c) { return sheet.item(c, 0); };

    clickRow(*window, MeetSheet::MissColumn, 0);
    QCOMPARE(ann(MeetSheet::RecordColumn), QStringLiteral("12-6X"));
    QCOMPARE(sheet.currentRow(), 0);
    QVERIFY(editor(*window)->isVisible());
    QCOMPARE(editor(*window)->text(), QStringLiteral("12-6"));
    QCOMPARE(readFile(todaysPath()), QByteArray("Ann Lee>M37>12-6>381> 13-0.25>397>12-6X\r\n"
                                                "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"));

    // The make grades, records its mark and then saves, so the file has the "O".
    clickRow(*window, MeetSheet::MakeColumn, 0);
    QCOMPARE(ann(MeetSheet::RecordColumn), QStringLiteral("12-6XO"));
    QCOMPARE(ann(MeetSheet::GradedCentimetresColumn), QStringLiteral("397"));
    QCOMPARE(ann(MeetSheet::GradedHeightColumn), QStringLiteral(" 13-0.25"));
    QCOMPARE(readFile(todaysPath()), QByteArray("Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                                                "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"));
    // The keys stay in the O column: a letter typed next is no height.
    QCOMPARE(QApplication::focusWidget(), window->columnView(MeetSheet::MakeColumn));

    // The bar goes up to 13 in the editor over Ann's feet cell, key by key: nothing
    // changes, on screen or on disk, until Enter.
    clickRow(*window, MeetSheet::HeightColumn, 0);
    QCOMPARE(QApplication::focusWidget(), editor(*window));
    const QByteArray beforeEdit = readFile(todaysPath());
    QLineEdit *edit = editor(*window);
    edit->selectAll();
    for (Qt::Key key :
         {Qt::Key_1, Qt::Key_3, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_1, Qt::Key_3}) {
        QTest::keyClick(edit, key);
        QCOMPARE(ann(MeetSheet::HeightColumn), QStringLiteral("12-6"));
        QCOMPARE(ann(MeetSheet::CentimetresColumn), QStringLiteral("381"));
        QCOMPARE(readFile(todaysPath()), beforeEdit);
    }
    QCOMPARE(edit->text(), QStringLiteral("13"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(ann(MeetSheet::HeightColumn), QStringLiteral("13"));
    QCOMPARE(ann(MeetSheet::CentimetresColumn), QStringLiteral("396.24"));
    // An edit does not regrade; it saves the new height.
    QCOMPARE(ann(MeetSheet::GradedCentimetresColumn), QStringLiteral("397"));
    QCOMPARE(readFile(todaysPath()), QByteArray("Ann Lee>M37>13>396.24> 13-0.25>397>12-6XO\r\n"
                                                "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"));

    // After the "O" the next mark opens a group at the new height.
    clickRow(*window, MeetSheet::MissColumn, 0);
    QCOMPARE(ann(MeetSheet::RecordColumn), QStringLiteral("12-6XO (396) X"));

    // 396.24 x 1.041 = 412.49: 412 centimetres, 162.4 inches, 13 feet 6.5 inches.
    clickRow(*window, MeetSheet::MakeColumn, 0);
    QCOMPARE(ann(MeetSheet::RecordColumn), QStringLiteral("12-6XO (396) XO"));
    QCOMPARE(ann(MeetSheet::GradedCentimetresColumn), QStringLiteral("412"));
    QCOMPARE(ann(MeetSheet::GradedHeightColumn), QStringLiteral(" 13-6.5"));
    QCOMPARE(readFile(todaysPath()),
             QByteArray("Ann Lee>M37>13>396.24> 13-6.5>412>12-6XO (396) XO\r\n"
                        "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"));

    // Each undo is on disk at once; the file keeps the record as its column holds it.
    // The last mark of a group takes its header with it.
    const QStringList undos = {"12-6XO (396) X", "12-6XO", "12-6X"};
    for (const QString &expected : undos) {
        clickRow(*window, MeetSheet::UndoColumn, 0);
        QCOMPARE(ann(MeetSheet::RecordColumn), expected);
        QCOMPARE(readFile(todaysPath()), sheetBytes(*window));
        QVERIFY(readFile(todaysPath()).contains(">" + expected.toLatin1() + "\r\n"));
    }

    // Bob's opening text ends in "6": the first make goes straight after it, the
    // second, at the bar he cleared, is asked about and on Yes opens a group at his
    // height.
    clickRow(*window, MeetSheet::MakeColumn, 1);
    QCOMPARE(sheet.currentRow(), 1);
    QCOMPARE(editor(*window)->text(), QStringLiteral("12-6"));
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6O"));
    m_confirmAnswer = true;
    clickRow(*window, MeetSheet::MakeColumn, 1);
    QCOMPARE(m_confirmPrompts,
             QStringList{"Bob Hart already cleared 12-6. Record another make at 12-6?"});
    m_confirmPrompts.clear();
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6O (381) O"));
    QCOMPARE(readFile(todaysPath()),
             QByteArray("Ann Lee>M37>13>396.24> 13-6.5>412>12-6X\r\n"
                        "Bob Hart>M30>12-6>381> 12-6>381>12-6O (381) O\r\n"));
    QCOMPARE(ann(MeetSheet::RecordColumn), QStringLiteral("12-6X"));
    QVERIFY(m_confirmPrompts.isEmpty());
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
}

void TestWindowCommands::removeVaulter_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestWindowCommands::removeVaulter()
{
    QFETCH(bool, yes);
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    MeetSheet &sheet = window->session().sheet();
    addVaulter(*window, "Ann Lee", "M37", "12-6");
    // The trailing blank belongs to the name and shows in the question.
    addVaulter(*window, "Bob Hart ", "M30", "11");
    addVaulter(*window, "Cy Dee", "W72", "9-6");
    clickRow(*window, MeetSheet::MakeColumn, 0);
    const QByteArray saved = readFile(todaysPath());
    QCOMPARE(saved.count("\r\n"), 3);

    m_confirmAnswer = yes;
    clickRow(*window, MeetSheet::DeleteColumn, 1);
    QCOMPARE(m_confirmPrompts, QStringList{"Are you sure you want to delete Bob Hart ?"});
    QCOMPARE(m_confirmTitles, QStringList{"Remove vaulter?"});

    if (yes) {
        QCOMPARE(sheet.vaulterCount(), 2);
        QCOMPARE(column(*window, MeetSheet::NameColumn), (QStringList{"Ann Lee", "Cy Dee"}));
        QCOMPARE(column(*window, MeetSheet::AgeColumn), (QStringList{"M37", "W72"}));
        QCOMPARE(column(*window, MeetSheet::RecordColumn), (QStringList{"12-6O", "9-6"}));
        QCOMPARE(column(*window, MeetSheet::NumberColumn), (QStringList{"1", "2"}));
        for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
            QCOMPARE(sheet.count(MeetSheet::Column(c)), 2);
            QCOMPARE(window->columnView(MeetSheet::Column(c))->height(), pixels(600));
        }
        QCOMPARE(sheet.currentRow(), -1);
        QVERIFY(!editor(*window)->isVisible());
        QCOMPARE(readFile(todaysPath()), QByteArray("Ann Lee>M37>12-6>381> 13-0.25>397>12-6O\r\n"
                                                    "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6\r\n"));
        // The vaulter who moved up answers the markers of row 1.
        clickRow(*window, MeetSheet::MissColumn, 1);
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("9-6X"));
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
        QCOMPARE(readFile(todaysPath()), sheetBytes(*window));
    } else {
        QCOMPARE(sheet.vaulterCount(), 3);
        QCOMPARE(column(*window, MeetSheet::NameColumn),
                 (QStringList{"Ann Lee", "Bob Hart ", "Cy Dee"}));
        QCOMPARE(column(*window, MeetSheet::NumberColumn), (QStringList{" 1", " 2", " 3"}));
        QCOMPARE(sheet.currentRow(), 1);
        QVERIFY(editor(*window)->isVisible());
        QCOMPARE(editor(*window)->text(), QStringLiteral("11"));
        // A removal refused changes nothing: the file still lists all three.
        QCOMPARE(readFile(todaysPath()), saved);
    }
}

void TestWindowCommands::sortButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("names");
    // bob M45 11 (335.28 cm), Ann W72 9-6 (289.56 cm, graded 430), Zed B10 12 (365.76 cm,
    // graded 549), adam M30 10 (304.8 cm, graded 305).
    QTest::newRow("Name") << QByteArray("cmdName") << QStringList{"adam", "Ann", "bob", "Zed"};
    QTest::newRow("Age") << QByteArray("cmdAge") << QStringList{"Zed", "adam", "bob", "Ann"};
    QTest::newRow("Height") << QByteArray("cmdFeet") << QStringList{"Zed", "bob", "adam", "Ann"};
    QTest::newRow("Graded") << QByteArray("cmdGFeet") << QStringList{"Zed", "Ann", "bob", "adam"};
}

void TestWindowCommands::sortButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(QStringList, names);
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    MeetSheet &sheet = window->session().sheet();
    const QMap<QString, QString> ages = {
        {"bob", "M45"}, {"Ann", "W72"}, {"Zed", "B10"}, {"adam", "M30"}};
    const QMap<QString, QString> feet = {
        {"bob", "11"}, {"Ann", "9-6"}, {"Zed", "12"}, {"adam", "10"}};
    for (const QString name : {"bob", "Ann", "Zed", "adam"})
        addVaulter(*window, name, ages[name], feet[name]);
    clickRow(*window, MeetSheet::MissColumn, 2);
    clickRow(*window, MeetSheet::NameColumn, 2);

    clickButton(*window, button.constData());
    QCOMPARE(column(*window, MeetSheet::NameColumn), names);
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(sheet.item(MeetSheet::AgeColumn, row), ages[names.at(row)]);
        QCOMPARE(sheet.item(MeetSheet::HeightColumn, row), feet[names.at(row)]);
        const QString record = feet[names.at(row)] + (names.at(row) == "Zed" ? "X" : "");
        QCOMPARE(sheet.item(MeetSheet::RecordColumn, row), record);
    }
    QCOMPARE(column(*window, MeetSheet::NumberColumn), (QStringList{" 1", " 2", " 3", " 4"}));
    QCOMPARE(column(*window, MeetSheet::MakeColumn), QStringList(4, "O"));
    QCOMPARE(column(*window, MeetSheet::DeleteColumn), QStringList(4, "Del"));
    // The current row follows Zed, whom the click chose, wherever the sort put him.
    QCOMPARE(sheet.item(MeetSheet::NameColumn, sheet.currentRow()), QStringLiteral("Zed"));

    // The sort saves the sheet; its lines stay in jump order, the order of adding.
    const QStringList jumpOrder = {"bob", "Ann", "Zed", "adam"};
    const QList<QByteArray> lines = readFile(todaysPath()).split('\n');
    QCOMPARE(lines.size(), 5);
    for (int row = 0; row < jumpOrder.size(); ++row)
        QCOMPARE(QString::fromLatin1(lines.at(row).left(lines.at(row).indexOf('>'))),
                 jumpOrder.at(row));
    QCOMPARE(readFile(todaysPath()), sheetBytes(*window));

    // So does a make on the top row.
    clickRow(*window, MeetSheet::MakeColumn, 0);
    QCOMPARE(readFile(todaysPath()), sheetBytes(*window));
    QVERIFY(readFile(todaysPath()).split('\n').at(jumpOrder.indexOf(names.at(0))).endsWith("O\r"));
}

QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
