// SPDX-License-Identifier: GPL-3.0-or-later
// The mistakes an official makes in a real meet, driven through the window with the
// keyboard and the mouse: keys typed after a click, Space in a marker column, Tab
// one field too far, a height half typed or typed into the wrong place, a file saved
// over another, a results file opened as a meet, New Meet pressed with a meet on the
// sheet, a disk that stopped taking saves. None of them may change a height, lose a
// meet or answer a question the official did not answer.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "grading/FactorTable.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

const QByteArray TwoVaulters = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6\r\n"
                               "Bob Hart>M30>11-0>335.28> 11-0>335>11-0\r\n";

QWidget *focused()
{
    return QApplication::focusWidget();
}

void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// Runs answer on the first modal window of the given kind to show up, while the
// code that shows it waits in its own event loop.
template <typename Modal> void whenShown(const std::function<void(Modal *)> &answer)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *modal = qobject_cast<Modal *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

} // namespace

class TestOfficialMistakes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keysAfterAClickOnAMarkerChangeNoHeight_data();
    void keysAfterAClickOnAMarkerChangeNoHeight();
    void spaceActsOnTheHighlightedVaulter();
    void tabGoesNameAgeHeightAddAndNeverToAFactor();
    void tabSelectsTheOldText();
    void heightEditWaitsForConfirmation_data();
    void heightEditWaitsForConfirmation();
    void heightTypedGivesWayWhenTheRowsMove();
    void editorLiesExactlyOverItsRow();
    void factorBoxRefusesAName();
    void saveAsOverAFileAsksAndKeepsIt();
    void openMeetRefusesAResultsFile();
    void newMeetAsks_data();
    void newMeetAsks();
    void changesOnNoDiskAreNotDroppedUnasked();
    void removalQuestionAnswersNoOnEnter();
    void factorCaptionNamesTheTableInForce();

private:
    std::unique_ptr<VaultrixWindow> openWindow(bool answerQuestions = true);
    QString todays() const { return DataLocation::datedMeetPath(MeetDay); }
    std::unique_ptr<TemporaryHome> m_home;
    QStringList m_prompts;
    bool m_answer = true;
    QString m_openName;
};

void TestOfficialMistakes::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_prompts.clear();
    m_answer = true;
    m_openName.clear();
}

std::unique_ptr<VaultrixWindow> TestOfficialMistakes::openWindow(bool answerQuestions)
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_openName; });
    if (answerQuestions) {
        window->setConfirmHook([this](const QString &prompt, const QString &) {
            m_prompts << prompt;
            return m_answer;
        });
    }
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

void TestOfficialMistakes::keysAfterAClickOnAMarkerChangeNoHeight_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("record");
    QTest::newRow("O") << int(MeetSheet::MakeColumn) << "11-0O";
    QTest::newRow("X") << int(MeetSheet::MissColumn) << "11-0X";
    QTest::newRow("~") << int(MeetSheet::UndoColumn) << "11-0";
}

// Typing "o" after a click on O once made a height "13-0o".
void TestOfficialMistakes::keysAfterAClickOnAMarkerChangeNoHeight()
{
    QFETCH(int, column);
    QFETCH(QString, record);
    QVERIFY(writeBytes(todays(), TwoVaulters));
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *view = window->columnView(MeetSheet::Column(column));

    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(1).center());
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), record);
    QCOMPARE(focused(), view);
    const SheetRows::Rows clicked = SheetRows::rowsOf(sheet);
    const QByteArray saved = readBytes(todays());
    type(QStringLiteral("o13"));

    QCOMPARE(SheetRows::rowsOf(sheet), clicked);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), QStringLiteral("11-0"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), QStringLiteral("335.28"));
    QCOMPARE(readBytes(todays()), saved);
}

// With Bob highlighted, Space in the O column once made a mark for another vaulter.
void TestOfficialMistakes::spaceActsOnTheHighlightedVaulter()
{
    QVERIFY(writeBytes(todays(), TwoVaulters));
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *make = window->columnView(MeetSheet::MakeColumn);
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);

    // A make clicked for Ann leaves O's own row on Ann; then Bob is highlighted.
    QTest::mouseClick(make, Qt::LeftButton, {}, make->rowRect(0).center());
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(1).center());
    QCOMPARE(sheet.currentRow(), 1);

    make->setFocus(Qt::TabFocusReason);
    QCOMPARE(make->cursorRow(), 1);
    press(Qt::Key_Space);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0O"));

    // On to X and ~ with Tab: the row stays Bob's.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window->columnView(MeetSheet::MissColumn));
    press(Qt::Key_Return);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0O (335) X"));
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    // The undone miss takes its group's header with it.
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 1), QStringLiteral("11-0O"));
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));

    // Up in a marker column moves the highlight to Ann and marks nothing.
    press(Qt::Key_Up);
    QCOMPARE(sheet.currentRow(), 0);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O"));
    press(Qt::Key_Backtab);
    press(Qt::Key_Space);
    QCOMPARE(sheet.item(MeetSheet::RecordColumn, 0), QStringLiteral("12-6O (381) X"));
}

void TestOfficialMistakes::tabGoesNameAgeHeightAddAndNeverToAFactor()
{
    auto window = openWindow();
    QVERIFY(window);
    QCOMPARE(focused(), window->findChild<QWidget *>("txtName"));
    QStringList cycle;
    for (int i = 0; i < 80; ++i) {
        press(Qt::Key_Tab);
        const QString name = focused()->objectName();
        QVERIFY2(!name.startsWith("txtAgeValue") && name != "txtMeters", qPrintable(name));
        if (cycle.size() < 4)
            cycle << name;
    }
    QCOMPARE(cycle, QStringList({"txtAge", "txtHeight", "cmdAdd", "lstName"}));

    // Factors > Edit Factor Boxes reaches them, and Up and Down go from box to box.
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QCOMPARE(focused()->objectName(), QStringLiteral("txtAgeValue_0"));
    press(Qt::Key_Down);
    QCOMPARE(focused()->objectName(), QStringLiteral("txtAgeValue_1"));
    QCOMPARE(static_cast<QLineEdit *>(focused())->selectedText(),
             static_cast<QLineEdit *>(focused())->text());
}

// The next entry once became "W37M35" and "8-013-0".
void TestOfficialMistakes::tabSelectsTheOldText()
{
    auto window = openWindow();
    QVERIFY(window);
    const QStringList first = {"Ann Lee", "W37", "13-0"};
    const QStringList second = {"Bob Hart", "M35", "8-0"};
    for (const QStringList &entry : {first, second}) {
        type(entry.at(0));
        press(Qt::Key_Tab);
        type(entry.at(1));
        press(Qt::Key_Tab);
        type(entry.at(2));
        press(Qt::Key_Return);
    }
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.items(MeetSheet::AgeColumn), QStringList({"W37", "M35"}));
    QCOMPARE(sheet.items(MeetSheet::HeightColumn), QStringList({"13-0", "8-0"}));

    // A part selected by the mouse before does not stop Tab selecting the whole.
    auto *age = window->findChild<QLineEdit *>("txtAge");
    age->setSelection(1, 1);
    window->findChild<QLineEdit *>("txtName")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), age);
    QCOMPARE(age->selectedText(), QStringLiteral("M35"));
}

void TestOfficialMistakes::heightEditWaitsForConfirmation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ending"); // the key that ends the edit; 0: a click on Ann's name
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("metric");
    QTest::newRow("13-6 and Enter") << "13-6" << int(Qt::Key_Return) << "13-6"
                                    << "411.48";
    QTest::newRow("13-6 and Escape") << "13-6" << int(Qt::Key_Escape) << "11-0"
                                     << "335.28";
    QTest::newRow("12 and a click away") << "12" << 0 << "12"
                                         << "365.76";
    QTest::newRow("file name and Enter") << "lts.json" << int(Qt::Key_Return) << "11-0"
                                         << "335.28";
    QTest::newRow("file name and a click away") << "lts.json" << 0 << "11-0"
                                                << "335.28";
    QTest::newRow("emptied and Enter") << "" << int(Qt::Key_Return) << "11-0"
                                       << "335.28";
}

// Typing 13-6 once made the vaulter 1 ft tall for a moment, graded and saved.
void TestOfficialMistakes::heightEditWaitsForConfirmation()
{
    QFETCH(QString, typed);
    QFETCH(int, ending);
    QFETCH(QString, feet);
    QFETCH(QString, metric);
    QVERIFY(writeBytes(todays(), TwoVaulters));
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(1).center());
    auto *editor = window->findChild<TextBox *>("txtChangeHeight");
    QCOMPARE(focused(), editor);
    const SheetRows::Rows before = SheetRows::rowsOf(sheet);
    const QByteArray saved = readBytes(todays());

    editor->selectAll();
    press(Qt::Key_Delete);
    for (QChar c : typed) {
        type(QString(c));
        QCOMPARE(SheetRows::rowsOf(sheet), before);
        QCOMPARE(readBytes(todays()), saved);
    }
    if (ending != 0)
        press(Qt::Key(ending));
    else
        QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(0).center());

    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), feet);
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), metric);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("12-6"));
    // What the sheet shows is what the file holds.
    QVERIFY(readBytes(todays()).contains(">" + feet.toLatin1() + ">" + metric.toLatin1() + ">"));
    const bool refused = typed == QLatin1String("lts.json");
    if (refused && ending != 0) {
        QVERIFY2(window->statusBar()->currentMessage().contains("not taken"),
                 qPrintable(window->statusBar()->currentMessage()));
        // Still in the editor, to be mended, with its red frame.
        QCOMPARE(focused(), editor);
        QCOMPARE(editor->text(), typed);
        QVERIFY(!editor->warning().isEmpty());
        press(Qt::Key_Escape);
    }
    if (ending != 0)
        QCOMPARE(editor->text(), feet);
}

// A height typed for one vaulter and not yet confirmed, then Ctrl+J puts the sheet
// back in jump order: another vaulter of the same height is now under the editor.
// Enter must not give that vaulter the height typed for the first.
void TestOfficialMistakes::heightTypedGivesWayWhenTheRowsMove()
{
    QVERIFY(writeBytes(todays(), "Zed Ray>M30>12-6>381> 12-6>381>12-6\r\n"
                                 "Amy Fox>W30>12-6>381> 12-6>381>12-6\r\n"));
    auto window = openWindow();
    QVERIFY(window);
    const MeetSheet &sheet = window->session().sheet();
    QTest::mouseClick(window->findChild<QPushButton *>("cmdName"), Qt::LeftButton);
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 0), QStringLiteral("Amy Fox"));
    SheetColumnView *feet = window->columnView(MeetSheet::HeightColumn);
    QTest::mouseClick(feet, Qt::LeftButton, {}, feet->rowRect(0).center());
    auto *editor = window->findChild<TextBox *>("txtChangeHeight");
    QCOMPARE(focused(), editor);
    editor->selectAll();
    type(QStringLiteral("13-0"));

    QTest::keyClick(focused(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(sheet.item(MeetSheet::NameColumn, 0), QStringLiteral("Zed Ray"));
    QCOMPARE(editor->text(), QStringLiteral("12-6"));
    press(Qt::Key_Return);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 0), QStringLiteral("12-6"));
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), QStringLiteral("12-6"));
    QVERIFY(!readBytes(todays()).contains("13-0"));
}

void TestOfficialMistakes::editorLiesExactlyOverItsRow()
{
    QVERIFY(writeBytes(todays(), TwoVaulters + TwoVaulters + TwoVaulters));
    auto window = openWindow();
    QVERIFY(window);
    SheetColumnView *feet = window->columnView(MeetSheet::HeightColumn);
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");
    for (int row : {0, 1, 5}) {
        QTest::mouseClick(feet, Qt::LeftButton, {}, feet->rowRect(row).center());
        const QRect cell(feet->mapToParent(feet->rowRect(row).topLeft()),
                         feet->rowRect(row).size());
        QCOMPARE(editor->geometry(), cell);
    }
}

// A name typed one Tab too far once set M30 to 0 in gradeFactors.txt.
void TestOfficialMistakes::factorBoxRefusesAName()
{
    auto window = openWindow();
    QVERIFY(window);
    auto *box = window->findChild<TextBox *>("txtAgeValue_0");
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(focused(), box);
    box->selectAll();
    type(QStringLiteral("Ann"));
    QVERIFY(!box->warning().isEmpty());
    QVERIFY2(window->statusBar()->currentMessage().contains("not taken"),
             qPrintable(window->statusBar()->currentMessage()));
    QCOMPARE(window->session().factors().at(0), 1.0);
    QVERIFY(issuedFactorFileUnchanged());

    // Emptied to type afresh: no red frame until the box is left.
    box->selectAll();
    press(Qt::Key_Delete);
    QVERIFY(box->warning().isEmpty());
    QTest::mouseClick(window->findChild<QWidget *>("txtName"), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("1"));
    QVERIFY(box->warning().isEmpty());
    QVERIFY(window->statusBar()->currentMessage().contains("keeps 1"));
    QVERIFY(issuedFactorFileUnchanged());
}

// A meet replaced through Save As is kept under a numbered name.
void TestOfficialMistakes::saveAsOverAFileAsksAndKeepsIt()
{
    QVERIFY(writeBytes(todays(), TwoVaulters));
    const QString club = DataLocation::dataDirectory() + "/club final.meet";
    const QByteArray clubBytes = "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n";
    QVERIFY(writeBytes(club, clubBytes));
    auto window = openWindow();
    QVERIFY(window);

    // The overwrite question is the file dialog's own; answered Yes, the dialog
    // gives the name, as this hook does.
    window->setSaveDialogHook([&club](QWidget *, const QString &) { return club; });
    QTest::mouseClick(window->findChild<QPushButton *>("CmdSave"), Qt::LeftButton);

    const QString kept = DataLocation::dataDirectory() + "/club final (1).meet";
    QCOMPARE(readBytes(club), MeetFile::encodeSheet(window->session().sheet()));
    QCOMPARE(readBytes(kept), clubBytes);
    QVERIFY2(window->statusBar()->currentMessage().contains("kept as club final (1).meet"),
             qPrintable(window->statusBar()->currentMessage()));
}

// A CSV export opened by mistake once became 26 "vaulters".
void TestOfficialMistakes::openMeetRefusesAResultsFile()
{
    QVERIFY(writeBytes(todays(), TwoVaulters));
    m_openName = DataLocation::dataDirectory() + "/2010-12-05 results.csv";
    QVERIFY(writeBytes(m_openName, "Place,Name,Age code,Cleared\r\n1,Ann Lee,M37,12-6\r\n"));
    auto window = openWindow();
    QVERIFY(window);
    const SheetRows::Rows before = SheetRows::rowsOf(window->session().sheet());

    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);

    QCOMPARE(SheetRows::rowsOf(window->session().sheet()), before);
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.contains("is not a meet file: line 1 (\"Place,Name,Age code,Cleared\")"),
             qPrintable(message));
    QVERIFY(m_prompts.isEmpty());
    // The next click moves no meet aside.
    window->session().clickColumn(MeetSheet::MissColumn, 0);
    QCOMPARE(QDir(DataLocation::dataDirectory()).entryList({"*.meet"}),
             QStringList{"2010-12-05.meet"});
}

void TestOfficialMistakes::newMeetAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestOfficialMistakes::newMeetAsks()
{
    QFETCH(bool, answer);
    QVERIFY(writeBytes(todays(), TwoVaulters));
    auto window = openWindow();
    QVERIFY(window);
    m_answer = answer;
    QTest::mouseClick(window->findChild<QPushButton *>("cmdNew"), Qt::LeftButton);
    QCOMPARE(m_prompts, QStringList{"Start a new meet? The 2 vaulters stay in 2010-12-05.meet."});
    QCOMPARE(window->session().sheet().vaulterCount(), answer ? 0 : 2);
    QCOMPARE(readBytes(todays()), TwoVaulters);

    // An empty sheet has nothing to ask about.
    m_prompts.clear();
    if (answer) {
        QTest::mouseClick(window->findChild<QPushButton *>("cmdNew"), Qt::LeftButton);
        QVERIFY(m_prompts.isEmpty());
    }
}

// After a failed automatic save, New Meet, Open Meet and Quit ask before they drop
// what is on no disk; answered No, everything stays.
void TestOfficialMistakes::changesOnNoDiskAreNotDroppedUnasked()
{
    QVERIFY(writeBytes(todays(), TwoVaulters));
    m_openName = DataLocation::dataDirectory() + "/club final.meet";
    QVERIFY(writeBytes(m_openName, "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"));
    auto window = openWindow();
    QVERIFY(window);
    // Today's file becomes a folder: every save into it fails, also as root.
    QVERIFY(QFile::remove(todays()));
    QVERIFY(QDir().mkpath(todays()));
    window->session().clickColumn(MeetSheet::MakeColumn, 0);
    QVERIFY(window->session().hasUnsavedChanges());
    const SheetRows::Rows marked = SheetRows::rowsOf(window->session().sheet());

    m_answer = false;
    QTest::mouseClick(window->findChild<QPushButton *>("cmdNew"), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);
    QVERIFY(!window->close());
    QCOMPARE(m_prompts.size(), 3);
    for (const QString &prompt : m_prompts)
        QVERIFY2(prompt.contains("on no disk"), qPrintable(prompt));
    QVERIFY(m_prompts.at(0).startsWith("Start a new meet?"));
    QVERIFY(m_prompts.at(1).startsWith("Open club final.meet?"));
    QVERIFY(m_prompts.at(2).startsWith("Quit Vaultrix?"));
    QVERIFY(window->isVisible());
    QCOMPARE(SheetRows::rowsOf(window->session().sheet()), marked);

    // Once the disk takes saves again, nothing is asked: the retry saves first.
    QVERIFY(QDir(todays()).removeRecursively());
    m_prompts.clear();
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);
    QVERIFY(m_prompts.isEmpty());
    QVERIFY(readBytes(todays()).startsWith("Ann Lee>M37>12-6>381> 13-0.25>397>12-6O\r\n"));
    QCOMPARE(window->session().sheet().item(MeetSheet::NameColumn, 0), QStringLiteral("Cy Dee"));
}

// Enter on the question before a removal once removed the vaulter.
void TestOfficialMistakes::removalQuestionAnswersNoOnEnter()
{
    QVERIFY(writeBytes(todays(), TwoVaulters));
    auto window = openWindow(false);
    QVERIFY(window);
    QString shown;
    whenShown<QMessageBox>([&](QMessageBox *question) {
        shown = question->text();
        QTest::keyClick(question, Qt::Key_Return);
    });
    SheetColumnView *remove = window->columnView(MeetSheet::DeleteColumn);
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rowRect(1).center());
    QCOMPARE(shown, QStringLiteral("Are you sure you want to delete Bob Hart?"));
    QCOMPARE(window->session().sheet().vaulterCount(), 2);
}

void TestOfficialMistakes::factorCaptionNamesTheTableInForce()
{
    auto window = openWindow();
    QVERIFY(window);
    auto *caption = window->findChild<QLabel *>("Label3");
    QVERIFY2(caption->text().contains("issued") && !caption->text().contains("2010"),
             qPrintable(caption->text()));
    window->session().chooseFactorTable(FactorTable::worldMasters2023());
    QVERIFY2(caption->text().contains("world masters 2023"), qPrintable(caption->text()));
    // The question spoke of age groups only.
    QCOMPARE(m_prompts.size(), 1);
    QVERIFY2(!m_prompts.at(0).contains("anchor"), qPrintable(m_prompts.at(0)));
    QVERIFY(m_prompts.at(0).contains("M35"));
}

QTEST_MAIN(TestOfficialMistakes)
#include "tst_officialmistakes.moc"
