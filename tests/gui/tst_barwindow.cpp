// SPDX-License-Identifier: GPL-3.0-or-later
// The bar of the meet in the window: heights typed in metres, the bar plan, Raise
// Bar from its button and its key, the height editor that types over the old
// height and steps from vaulter to vaulter, and a whole card run around the bar.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "results/WhoIsUp.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "ui/BarPanel.h"
#include "ui/BarPlanDialog.h"
#include "ui/SheetColumnView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A field card: name, age code, the index of the opening bar in the plan, then
// the marks at each bar from the opening one on, as the official writes them.
const char *const Card[] = {
    "Ann|M35|1|XXX",
    "Bea|W40|0|O O O O XXX",
    "Cat|M45|0|O O O XO XXX",
    "Dee|W50|3|O O O XO O O XXX",
    "Eve|M55|1|O O XO XO XXO XO XXX",
    "Fay|W60|0|XO O XO XXO XXX",
    "Gus|M65|0|XO XXO XXX",
    "Hal|W35|0|XXX",
    "Ida|M40|3|XO O XO XXO XXO XO O XO XXX",
    "Jon|W45|3|XXX",
    "Kim|M35|1|XO O O O O XXX",
    "Lou|W40|2|O O O XXO XXO XO XO XXX",
    "Max|M45|0|O XO XO O O XO XXX",
    "Ned|W50|3|XXX",
    "Ola|M55|0|XO XXO O O O XXX",
    "Pia|W60|2|O XO O XO XXX",
    "Quin|M65|0|XO XO XO O XXX",
    "Rob|W35|2|XO O O XO XXX",
    "Sue|M40|0|XXX",
    "Tom|W45|1|O XXX",
    "Uma|M35|1|XXX",
    "Vic|W40|1|XO O XO O XO XXO XXX",
    "Wes|M45|0|XO XXO XXO O XO O XXX",
    "Xia|W50|0|O XO O XXX",
    "Yan|M55|0|XO O O O XXO XXX",
    "Zoe|W60|2|XXO O O XXO XO XXX",
    "Abe|M65|0|XO XXO XO XXX",
    "Bo|W35|1|O O XXO XO XXO XXX",
    "Cy|M40|0|O O XXO O XXX",
    "Di|W45|1|XXO XO O O XXX",
};

} // namespace

class TestBarWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void metricForms_data();
    void metricForms();
    void unitFromTheMenuUntilTheFirstMark();
    void planDialogWarnsAndKeeps();
    void raiseBarByButtonAndKey();
    void heightEditorTypesOverAndSteps();
    void wholeCardAroundTheBar();

private:
    void openWindow();
    void addVaulter(const QString &name, const QString &age, const QString &height);
    void click(MeetSheet::Column column, int row);
    void setPlan(const QString &plan);
    MeetSheet &sheet() { return m_window->session().sheet(); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QStringList m_prompts;
    bool m_answer = true;
    std::optional<BarPlan> m_plan;
};

void TestBarWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_prompts.clear();
    m_answer = true;
    openWindow();
}

void TestBarWindow::cleanup()
{
    m_window.reset();
}

void TestBarWindow::openWindow()
{
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    m_window->setConfirmHook([this](const QString &prompt, const QString &) {
        m_prompts << prompt;
        return m_answer;
    });
    m_window->setBarPlanDialogHook(
        [this](QWidget *, const BarPlan &, HeightUnit) { return m_plan; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestBarWindow::addVaulter(const QString &name, const QString &age, const QString &height)
{
    for (const auto &[box, text] :
         {std::pair{"txtName", name}, {"txtAge", age}, {"txtHeight", height}}) {
        auto *field = m_window->findChild<QLineEdit *>(QLatin1String(box));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QTest::keyClick(focused(), Qt::Key_Return);
}

void TestBarWindow::click(MeetSheet::Column column, int row)
{
    QWidget *view = m_window->columnView(column);
    const int top = SheetColumnView::rowTop(row);
    const int bottom = SheetColumnView::rowTop(row + 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, (top + bottom) / 2));
}

void TestBarWindow::setPlan(const QString &plan)
{
    m_plan = BarPlan::fromText(plan, sheet().heightUnit());
    QVERIFY(m_plan.has_value());
    QTest::mouseClick(m_window->barPanel()->planButton(), Qt::LeftButton);
}

void TestBarWindow::metricForms_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("centimetres"); // empty: refused

    QTest::newRow("3.20") << "3.20"
                          << "320";
    QTest::newRow("3,20") << "3,20"
                          << "320";
    QTest::newRow("3.2") << "3.2"
                         << "320";
    QTest::newRow("3.205 refused") << "3.205"
                                   << "";
    QTest::newRow("7, above any bar, refused") << "7"
                                               << "";
    QTest::newRow("0, no bar, refused") << "0"
                                        << "";
}

// Add, the height editor and Import Entries take and refuse the same forms.
void TestBarWindow::metricForms()
{
    QFETCH(QString, height);
    QFETCH(QString, centimetres);
    const bool taken = !centimetres.isEmpty();

    m_window->findChild<QAction *>("actionMetres")->trigger();
    QCOMPARE(sheet().heightUnit(), HeightUnit::Metres);
    QCOMPARE(m_window->barPanel()->unitChoice()->currentText(), QStringLiteral("Metres"));

    // Add.
    addVaulter(QStringLiteral("Eva Lind"), QStringLiteral("W45"), height);
    QCOMPARE(sheet().vaulterCount(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(sheet().row(0).centimetres, centimetres);
    else
        QVERIFY(m_window->statusBar()->currentMessage().contains(height));

    // The height editor, over a vaulter at 2.50.
    addVaulter(QStringLiteral("Ann Lee"), QStringLiteral("W37"), QStringLiteral("2.50"));
    const int ann = sheet().vaulterCount() - 1;
    click(MeetSheet::HeightColumn, ann);
    auto *editor = m_window->findChild<QLineEdit *>("txtChangeHeight");
    QCOMPARE(focused(), editor);
    QTest::keyClicks(editor, height); // over the selected old height
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet().row(ann).heightText, taken ? height : QStringLiteral("2.50"));
    QCOMPARE(sheet().row(ann).centimetres, taken ? centimetres : QStringLiteral("250"));

    // Import Entries.
    const QString list = QDir(DataLocation::dataDirectory()).filePath(QStringLiteral("list.csv"));
    QVERIFY(writeBytes(list, "Name;Age code;Height\r\nMia Rossi;W42;" + height.toUtf8() + "\r\n"));
    m_window->setImportDialogHook([list](QWidget *, const QString &) { return list; });
    int offered = -1;
    m_window->setImportPreviewHook(
        [&offered](QWidget *, const EntryImport &import, const QString &) {
            offered = int(import.entries.size());
            return true;
        });
    const int before = sheet().vaulterCount();
    m_window->findChild<QAction *>("actionImportEntries")->trigger();
    QCOMPARE(offered, taken ? 1 : 0);
    QCOMPARE(sheet().vaulterCount(), before + (taken ? 1 : 0));
}

void TestBarWindow::unitFromTheMenuUntilTheFirstMark()
{
    addVaulter(QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("10-6"));
    QComboBox *unit = m_window->barPanel()->unitChoice();
    // Chosen from the box above the sheet, with the keyboard.
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_Down);
    QCOMPARE(sheet().heightUnit(), HeightUnit::Metres);
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("3.20"));
    QVERIFY(m_window->findChild<QAction *>("actionMetres")->isChecked());

    click(MeetSheet::MissColumn, 0);
    QTRY_VERIFY(!unit->isEnabled());
    QVERIFY(!m_window->findChild<QAction *>("actionFeetInches")->isEnabled());
    // The record's group shows its bar in metres, the file keeps centimetres.
    click(MeetSheet::MakeColumn, 0);
    QCOMPARE(sheet().row(0).record, QStringLiteral("3.20XO"));
    click(MeetSheet::UndoColumn, 0);
    click(MeetSheet::UndoColumn, 0);
    QTRY_VERIFY(unit->isEnabled());
}

// The real dialog: a raise under 5 cm is told, and kept when the official goes on.
void TestBarWindow::planDialogWarnsAndKeeps()
{
    m_window->findChild<QAction *>("actionMetres")->trigger();
    m_window->setBarPlanDialogHook([](QWidget *parent, const BarPlan &plan, HeightUnit unit) {
        BarPlanDialog dialog(plan, unit, parent);
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::keyClicks(dialog.openingBox(), QStringLiteral("2,00"));
            QTest::keyClicks(dialog.raiseBox(0), QStringLiteral("10"));
            QTest::keyClicks(dialog.upToBox(0), QStringLiteral("3.00"));
            QTest::keyClicks(dialog.raiseBox(1), QStringLiteral("3"));
            QVERIFY(dialog.messageLabel()->text().contains(
                QStringLiteral("A raise of 3 cm is below the usual 5 cm.")));
            // A bar that is no height keeps the dialog open.
            QTest::keyClicks(dialog.upToBox(1), QStringLiteral("x"));
            QTest::keyClick(dialog.upToBox(1), Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(dialog.upToBox(1), Qt::Key_Backspace);
            QTest::keyClick(dialog.upToBox(1), Qt::Key_Return);
        });
        return dialog.exec() == QDialog::Accepted ? dialog.plan() : std::nullopt;
    });
    QTest::mouseClick(m_window->barPanel()->planButton(), Qt::LeftButton);
    QCOMPARE(sheet().barPlan().toText(), QStringLiteral("2.00 +10 3.00 +3"));
    QCOMPARE(m_window->barPanel()->barLabel()->text(), QStringLiteral("Bar 2.00 m"));
    QVERIFY(m_window->statusBar()->currentMessage().contains(QStringLiteral("below the usual")));
}

void TestBarWindow::raiseBarByButtonAndKey()
{
    m_window->findChild<QAction *>("actionMetres")->trigger();
    addVaulter(QStringLiteral("Ann"), QStringLiteral("W40"), QStringLiteral("3.00"));
    addVaulter(QStringLiteral("Bea"), QStringLiteral("W40"), QStringLiteral("3.00"));
    addVaulter(QStringLiteral("Cat"), QStringLiteral("W40"), QStringLiteral("3.20"));
    setPlan(QStringLiteral("3.00 +10"));
    click(MeetSheet::MakeColumn, 0);

    // Bea still to jump: asked first, and No leaves the bar.
    m_answer = false;
    QTest::mouseClick(m_window->barPanel()->raiseButton(), Qt::LeftButton);
    QCOMPARE(m_prompts.size(), 1);
    QVERIFY(m_prompts.front().startsWith(QStringLiteral("Bea still to jump at 3.00 m.")));
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("3.00"));

    click(MeetSheet::MakeColumn, 1);
    QTest::keyClick(focused(), Qt::Key_F8);
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("3.10"));
    QCOMPARE(sheet().row(1).heightText, QStringLiteral("3.10"));
    QCOMPARE(sheet().row(2).heightText, QStringLiteral("3.20"));
    QCOMPARE(m_window->barPanel()->barLabel()->text(), QStringLiteral("Bar 3.10 m"));
    QCOMPARE(m_prompts.size(), 1);
    QVERIFY(readBytes(DataLocation::datedMeetPath(MeetDay)).contains("Ann>W40>3.10>310>"));
}

void TestBarWindow::heightEditorTypesOverAndSteps()
{
    addVaulter(QStringLiteral("Ann"), QStringLiteral("M40"), QStringLiteral("10-0"));
    addVaulter(QStringLiteral("Bob"), QStringLiteral("M40"), QStringLiteral("10-0"));
    addVaulter(QStringLiteral("Cy"), QStringLiteral("M40"), QStringLiteral("10-0"));
    auto *editor = m_window->findChild<QLineEdit *>("txtChangeHeight");
    click(MeetSheet::HeightColumn, 0);
    QCOMPARE(focused(), editor);
    QTRY_COMPARE(editor->selectedText(), QStringLiteral("10-0"));
    QTest::keyClicks(editor, QStringLiteral("10-6"));
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("10-6"));
    QCOMPARE(sheet().currentRow(), 1);
    QCOMPARE(editor->selectedText(), QStringLiteral("10-0"));
    QTest::keyClicks(editor, QStringLiteral("11-0"));
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(sheet().row(1).heightText, QStringLiteral("11-0"));
    QCOMPARE(sheet().currentRow(), 0);
    // A mistake stays to be mended: Down does not leave a refused text.
    QTest::keyClicks(editor, QStringLiteral("10.6"));
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(sheet().currentRow(), 0);
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("10-6"));
    // Up at the first vaulter stays there.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("10-9"));
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(sheet().currentRow(), 0);
    QCOMPARE(sheet().row(0).heightText, QStringLiteral("10-9"));
}

// Thirty vaulters over twelve bars from the card above: the official follows the
// "Up" call, clicks "O" or "X" once per attempt and presses F8 once per bar. Run
// the old way, each raise took a height edit per vaulter (about three inputs per
// attempt); around the bar it is one input per attempt and one per raise.
void TestBarWindow::wholeCardAroundTheBar()
{
    m_window->findChild<QAction *>("actionMetres")->trigger();
    setPlan(QStringLiteral("2.00 +10"));
    struct Vaulter
    {
        QString name;
        int opening;
        QStringList marks; // per bar from the opening one
    };
    QList<Vaulter> vaulters;
    int attempts = 0;
    for (const char *line : Card) {
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char('|'));
        vaulters.append({fields.at(0), fields.at(2).toInt(), fields.at(3).split(QLatin1Char(' '))});
        attempts +=
            int(fields.at(3).count(QLatin1Char('O')) + fields.at(3).count(QLatin1Char('X')));
        addVaulter(fields.at(0), fields.at(1),
                   sheet().barPlan().barText(200 + 10 * fields.at(2).toInt()));
    }
    QCOMPARE(sheet().vaulterCount(), 30);

    int inputs = 0;
    int raises = 0;
    QHash<QString, int> made; // marks made per vaulter at the bar that is up
    for (int bar = 0; bar < 12; ++bar) {
        made.clear();
        for (QList<UpNext> up = whoIsUp(sheet()); !up.isEmpty(); up = whoIsUp(sheet())) {
            const Vaulter &vaulter =
                *std::find_if(vaulters.cbegin(), vaulters.cend(),
                              [&](const Vaulter &v) { return v.name == up.front().name; });
            const QString marks = vaulter.marks.value(bar - vaulter.opening);
            const int next = made[vaulter.name]++;
            QVERIFY2(next < marks.size(),
                     qPrintable(vaulter.name + QStringLiteral(" called again")));
            click(marks.at(next) == QLatin1Char('O') ? MeetSheet::MakeColumn
                                                     : MeetSheet::MissColumn,
                  up.front().sheetRow);
            ++inputs;
        }
        // Everyone's marks at this bar were called for, and no more.
        for (const Vaulter &vaulter : std::as_const(vaulters)) {
            const QString marks = vaulter.marks.value(bar - vaulter.opening);
            QCOMPARE(made.value(vaulter.name), int(marks.size()));
        }
        if (bar < 11) {
            QTest::keyClick(focused(), Qt::Key_F8);
            ++inputs;
            ++raises;
        }
    }
    QCOMPARE(m_prompts, QStringList());
    QCOMPARE(raises, 11);
    QVERIFY2(inputs <= attempts + raises,
             qPrintable(QStringLiteral("%1 inputs for %2 attempts").arg(inputs).arg(attempts)));
    QCOMPARE(allDoneAtBar(sheet()), QString()); // everyone is out
}

QTEST_MAIN(TestBarWindow)
#include "tst_barwindow.moc"
