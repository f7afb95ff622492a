// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "ui/StandingsWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// Fixed day handed to the window as its clock in openWindow, so the dated meet file and the
// suggested export name "2010-12-05 results.pdf" come out the same on every run.
const QDate MeetDay(2010, 12, 5);

// Three CRLF-ended lines of '>'-separated fields, one per vaulter; init writes these bytes as the
// day's meet, Save As must reproduce them byte for byte, and the export message counts these three
// vaulters.
const QByteArray TodaysMeet = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"
                              "Ann Lee>M37>12-6>381> 13-0.25>397>12-6XO\r\n"
                              "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n";

// Flattens a menu into its entry texts with "-" for each separator, so a whole menu layout can be
// compared against one QStringList.
QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Drives the menu bar with every dialog replaced by a hook that records its call and returns a
// canned answer, so no test waits on a modal dialog; each test sets m_answer, m_chosenFilter or
// m_confirmAnswer, triggers an entry, then checks m_calls, the files written and the status bar.
class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void menusInOrder();
    void standardShortcuts_data();
    void standardShortcuts();
    void entriesRunTheirCommands_data();
    void entriesRunTheirCommands();
    void exportDialogStartsInTheDataDirectory();
    void exportFormatFollowsTheChosenType_data();
    void exportFormatFollowsTheChosenType();
    void exportFailureIsTold();
    void cancelledExportWritesNothing();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    QAction *action(VaultrixWindow &window, const char *name);

    std::unique_ptr<TemporaryHome> m_home;
    // Path returned by the open, save and export hooks; left empty it acts as a cancelled dialog,
    // which cancelledExportWritesNothing relies on.
    QString m_answer;
    // Otherwise an index into the export filters split at ";;", so 1 picks the second filter.
    int m_chosenFilter = -1; // -1: the filter preselected stays
    // The confirm hook also adds "confirm TITLE".
    QStringList m_calls;     // "open FOLDER", "save FOLDER", "export START"
    // Filter string and preselected filter as last passed to the export hook.
    QString m_filters;
    QString m_preselected;
    // What the confirm hook answers.
    bool m_confirmAnswer = false;
};

// QtTest runs this before every test function and every data row, so each row gets a fresh
// temporary home with the day's meet and hook state from an earlier row cannot leak in.
void TestMenuBar::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    // The data directory must exist before the dated meet can be written into it.
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TodaysMeet));
    m_answer.clear();
    m_chosenFilter = -1;
    m_calls.clear();
    m_filters.clear();
    m_preselected.clear();
    m_confirmAnswer = false;
}

std::unique_ptr<VaultrixWindow> TestMenuBar::openWindow()
{
    // The clock lambda always returns MeetDay, so the window opens the meet written by init.
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setOpenDialogHook([this](QWidget *, const QString &folder) {
        m_calls.append(QStringLiteral("open ") + folder);
        return m_answer;
    });
    window->setSaveDialogHook([this](QWidget *, const QString &folder) {
        m_calls.append(QStringLiteral("save ") + folder);
        return m_answer;
    });
    window->setExportDialogHook(
        [this](QWidget *, const QString &start, const QString &filters, QString *selected) {
            m_calls.append(QStringLiteral("export ") + start);
            m_filters = filters;
            // The preselected filter is recorded before it may be overwritten below.
            m_preselected = *selected;
            // With m_chosenFilter 3 the fourth filter becomes the selection; value() gives an
            // empty string for an index past the end.
            if (m_chosenFilter >= 0)
                *selected = filters.split(QStringLiteral(";;")).value(m_chosenFilter);
            return m_answer;
        });
    // Only the title is recorded; the message text is ignored.
    window->setConfirmHook([this](const QString &, const QString &title) {
        m_calls.append(QStringLiteral("confirm ") + title);
        return m_confirmAnswer;
    });
    // No printer here, whatever the machine has.
    window->setPrinterCheckHook([] { return false; });
    // Shown so the window can become active and receive key sequences.
    window->show();
    return window;
}

// Finds an action by object name among the menu bar's descendants, giving nullptr when there is
// none.
QAction *TestMenuBar::action(VaultrixWindow &window, const char *name)
{
    return window.menuBar()->findChild<QAction *>(QString::fromLatin1(name));
}

void TestMenuBar::menusInOrder()
{
    auto window = openWindow();
    QStringList titles;
    for (const QAction *menu : window->menuBar()->actions())
        titles.append(menu->text());
    // Top-level titles with their & mnemonics, in exactly this order.
    QCOMPARE(titles, (QStringList{"&File", "&View", "&Meet", "F&actors", "&Help"}));

    auto *file = window->menuBar()->findChild<QMenu *>(QStringLiteral("menuFile"));
    QVERIFY(file);
    QCOMPARE(entryTexts(file), (QStringList{"&New Meet", "&Open Meet...", "Open &Recent",
                                            "&Import Entries...", "Save &As...", "-", "&Print",
                                            "Print S&heet", "&Export Results...", "-", "&Quit"}));
    auto *view = window->menuBar()->findChild<QMenu *>(QStringLiteral("menuView"));
    QVERIFY(view);
    QCOMPARE(entryTexts(view),
             (QStringList{"&Standings", "Share &Live Results", "Live Results &Addresses...", "-",
                          "&Jump Order", "&Keep This Order as Jump Order"}));
}

// Each row gives an action's object name, the standard key it should follow, and the key expected
// when the platform binds that standard key to nothing.
void TestMenuBar::standardShortcuts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("standard"); // QKeySequence::UnknownKey: none
    QTest::addColumn<QKeySequence>("usual");
    QTest::newRow("New Meet") << "actionNewMeet" << int(QKeySequence::New)
                              << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("Open Meet") << "actionOpenMeet" << int(QKeySequence::Open)
                               << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("Save As") << "actionSaveAs" << int(QKeySequence::SaveAs)
                             << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("Print") << "actionPrint" << int(QKeySequence::Print)
                           << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("Quit") << "actionQuit" << int(QKeySequence::Quit)
                          << QKeySequence(Qt::CTRL | Qt::Key_Q);
    // For UnknownKey keyBindings returns an empty list, so these rows always expect the usual key.
    QTest::newRow("Export Results") << "actionExportResults" << int(QKeySequence::UnknownKey)
                                    << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    QTest::newRow("Standings") << "actionStandings" << int(QKeySequence::UnknownKey)
                               << QKeySequence(Qt::CTRL | Qt::Key_T);
}

// The desktop's own keys where it has them, the usual ones where it has none.
void TestMenuBar::standardShortcuts()
{
    QFETCH(QString, entry);
    QFETCH(int, standard);
    QFETCH(QKeySequence, usual);
    auto window = openWindow();
    QAction *entryAction = action(*window, entry.toLatin1().constData());
    QVERIFY(entryAction);
    // Where the platform binds the standard key, the action must carry that whole list in the same
    // order; where it binds nothing, exactly the usual key, e.g. Ctrl+Q for Quit.
    const QList<QKeySequence> desktop =
        QKeySequence::keyBindings(QKeySequence::StandardKey(standard));
    QCOMPARE(entryAction->shortcuts(), desktop.isEmpty() ? QList<QKeySequence>{usual} : desktop);
}

// Eight actions, two rows each: one triggered directly, one sent its shortcut, giving row names
// like "actionQuit by its keys".
void TestMenuBar::entriesRunTheirCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("byKeys");
    const char *entries[] = {"actionNewMeet",       "actionOpenMeet",  "actionSaveAs",
                             "actionPrint",         "actionQuit",      "actionStandings",
                             "actionExportResults", "actionPrintSheet"};
    for (const char *entry : entries) {
        QTest::newRow(QByteArray(entry).append(" from the menu").constData()) << entry << false;
        QTest::newRow(QByteArray(entry).append(" by its keys").constData()) << entry << true;
    }
}

// Each entry, chosen or keyed while the official types a name, does what its
// button does.
void TestMenuBar::entriesRunTheirCommands()
{
    QFETCH(QString, entry);
    QFETCH(bool, byKeys);
    auto window = openWindow();
    // The window must be active for the focused line edit to hold focus and for the shortcut to
    // reach it.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Focus sits in the name field, so the key rows show shortcuts still work while text is being
    // typed.
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtName"));
    name->setFocus();
    QAction *entryAction = action(*window, entry.toLatin1().constData());
    QVERIFY(entryAction);
    const QString folder = DataLocation::dataDirectory();
    // Export answers a .json path so the final check can look for "{"; every other dialog answers
    // a .meet path.
    m_answer = entry == QLatin1String("actionExportResults")
                   ? m_home->filePath(QStringLiteral("results.json"))
                   : m_home->filePath(QStringLiteral("saved.meet"));
    if (entry == QLatin1String("actionPrint")) {
        // Without a printer, Print offers the same results table as a PDF.
        m_answer = m_home->filePath(QStringLiteral("printed results"));
        m_confirmAnswer = true;
    }
    // New Meet asks before it empties a sheet of vaulters.
    if (entry == QLatin1String("actionNewMeet"))
        m_confirmAnswer = true;

    // Sends the action's primary shortcut to the window.
    if (byKeys)
        QTest::keySequence(window.get(), entryAction->shortcut());
    else
        entryAction->trigger();

    if (entry == QLatin1String("actionNewMeet")) {
        // The sheet holds no vaulters once the confirmation is accepted.
        QCOMPARE(window->session().sheet().vaulterCount(), 0);
    } else if (entry == QLatin1String("actionOpenMeet")) {
        // Exactly one open dialog, started in the data directory.
        QCOMPARE(m_calls, QStringList{"open " + folder});
    } else if (entry == QLatin1String("actionSaveAs")) {
        QCOMPARE(m_calls, QStringList{"save " + folder});
        // The saved copy must equal the bytes init wrote.
        QCOMPARE(readBytes(m_answer), TodaysMeet);
    } else if (entry == QLatin1String("actionPrint")) {
        // The confirm comes first, then the save dialog, which offers two filters where Export
        // offers six.
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls.first(), QStringLiteral("confirm No printer"));
        QCOMPARE(m_filters.split(QStringLiteral(";;")).size(), 2);
        const QString pdf = m_answer + QStringLiteral(".pdf");
        QVERIFY(readBytes(pdf).startsWith("%PDF-"));
        QCOMPARE(
            window->statusBar()->currentMessage(),
            QStringLiteral("No printer: results saved as %1").arg(QDir::toNativeSeparators(pdf)));
    } else if (entry == QLatin1String("actionPrintSheet")) {
        const QString message = window->statusBar()->currentMessage();
        // Either message is accepted, with the message itself printed on failure.
        QVERIFY2(message.startsWith(QStringLiteral("No printer found; results saved as")) ||
                     message.startsWith(QStringLiteral("Results printed to")),
                 qPrintable(message));
    } else if (entry == QLatin1String("actionQuit")) {
        // Quit leaves the window hidden.
        QVERIFY(!window->isVisible());
    } else if (entry == QLatin1String("actionStandings")) {
        QVERIFY(window->standingsWindow());
        QVERIFY(window->standingsWindow()->isVisible());
    } else if (entry == QLatin1String("actionExportResults")) {
        // Export asks no confirmation, so the export dialog is the only call.
        QCOMPARE(m_calls.size(), 1);
        QVERIFY(readBytes(m_answer).startsWith("{"));
    }
}

void TestMenuBar::exportDialogStartsInTheDataDirectory()
{
    auto window = openWindow();
    action(*window, "actionExportResults")->trigger();
    QCOMPARE(m_calls.size(), 1);
    // Strips the "export " prefix (7 characters) to leave the start path.
    const QString start = m_calls.first().mid(int(qstrlen("export ")));
    QCOMPARE(QFileInfo(start).absolutePath(), DataLocation::dataDirectory());
    // The suggested name is the meet day as a year-month-day date plus " results.pdf".
    QCOMPARE(QFileInfo(start).fileName(), QStringLiteral("2010-12-05 results.pdf"));
    const QStringList filters = m_filters.split(QStringLiteral(";;"));
    QCOMPARE(filters.size(), 6);
    for (const char *pattern : {"*.pdf", "*.csv", "*.html", "*.json", "PDF document by division",
                                "HTML page by division"})
        QVERIFY2(m_filters.contains(QLatin1String(pattern)), pattern);
    // The first filter, PDF, is the one preselected.
    QCOMPARE(m_preselected, filters.first());
}

void TestMenuBar::exportFormatFollowsTheChosenType_data()
{
    // Each row gives the typed name, the chosen filter index, the file expected and its first
    // bytes: "club" with filter 1 becomes "club.csv", "club.json" with the PDF filter still writes
    // JSON to "club.json", "CLUB.CSV" is matched regardless of case, and "club v1.2" gets ".csv"
    // appended because ".2" is not a results extension.
    QTest::addColumn<QString>("typed");
    // 0 PDF, 1 CSV, 2 HTML, 3 JSON, 4 PDF by division, 5 HTML by division
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("no extension, PDF") << "club" << 0 << "club.pdf" << QByteArray("%PDF-");
    // The CSV is expected to begin with a UTF-8 byte order mark, then its header.
    QTest::newRow("no extension, CSV")
        << "club" << 1 << "club.csv" << QByteArray("\xEF\xBB\xBFPlace,Name,");
    QTest::newRow("no extension, HTML")
        << "club" << 2 << "club.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("no extension, JSON") << "club" << 3 << "club.json" << QByteArray("{");
    QTest::newRow("HTML by division")
        << "club" << 5 << "club.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("PDF by division") << "club.pdf" << 4 << "club.pdf" << QByteArray("%PDF-");
    QTest::newRow("a results extension typed wins")
        << "club.json" << 0 << "club.json" << QByteArray("{");
    QTest::newRow("typed in capitals")
        << "CLUB.CSV" << 0 << "CLUB.CSV" << QByteArray("\xEF\xBB\xBFPlace,Name,");
    QTest::newRow("a dot in the name is no extension")
        << "club v1.2" << 1 << "club v1.2.csv" << QByteArray("\xEF\xBB\xBFPlace,Name,");
}

void TestMenuBar::exportFormatFollowsTheChosenType()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    auto window = openWindow();
    // The typed name becomes the export hook's answer inside the temporary home.
    m_answer = m_home->filePath(typed);
    m_chosenFilter = filter;
    action(*window, "actionExportResults")->trigger();

    const QString path = m_home->filePath(written);
    QVERIFY2(readBytes(path).startsWith(start), readBytes(path).left(40).constData());
    // Only the HTML-by-division row checks for a title naming the meet day.
    if (filter == 5)
        QVERIFY(readBytes(path).contains("<title>Results by division: 2010-12-05</title>"));
    QCOMPARE(
        window->statusBar()->currentMessage(),
        QStringLiteral("Results of 3 vaulters exported to %1").arg(QDir::toNativeSeparators(path)));
    // Only the file asked for, nothing beside it.
    QStringList expected = {QFileInfo(path).fileName(), QStringLiteral("vaultrix")};
    expected.sort();
    QCOMPARE(QDir(m_home->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
}

void TestMenuBar::exportFailureIsTold()
{
    auto window = openWindow();
    // The parent folder does not exist, so writing must fail.
    m_answer = m_home->filePath(QStringLiteral("no such folder/results.pdf"));
    action(*window, "actionExportResults")->trigger();
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QStringLiteral("Could not")), qPrintable(message));
    // The failure message names the path in native separators, and no file is left behind.
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_answer)), qPrintable(message));
    QVERIFY(!QFileInfo::exists(m_answer));
}

void TestMenuBar::cancelledExportWritesNothing()
{
    auto window = openWindow();
    // A known message is set first to prove a cancelled export leaves the status bar untouched.
    window->statusBar()->showMessage(QStringLiteral("before"));
    // The data directory's files are listed before and after the cancelled export and must match.
    const QStringList before = QDir(DataLocation::dataDirectory()).entryList(QDir::Files);
    action(*window, "actionExportResults")->trigger();
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("before"));
    QCOMPARE(QDir(DataLocation::dataDirectory()).entryList(QDir::Files), before);
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
