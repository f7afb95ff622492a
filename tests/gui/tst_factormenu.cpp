// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/TemporaryHome.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

// A fixed meet day is handed to each window as its clock, so the dated meet file does not depend
// on the real date.
const QDate MeetDay(2010, 12, 5);

// mapTo turns the widget's origin into clientArea coordinates, so rectangles of widgets nested at
// different depths can be compared; a widget at (10, 20) inside a child placed at (100, 50) comes
// out at (110, 70). clientArea must be an ancestor of the widget.
QRect clientRect(const VaultrixWindow &window, const QWidget *widget)
{
    return QRect(widget->mapTo(window.clientArea(), QPoint(0, 0)), widget->size());
}

// Returns the first action in the Factors menu whose text matches exactly, mnemonic ampersands
// included; it returns null when the menu is not found or no entry matches, and callers check for
// null.
QAction *menuEntry(const VaultrixWindow &window, const QString &text)
{
    auto *menu = window.findChild<QMenu *>("factorsMenu");
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestFactorMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menuEntriesRun();
    void labelFollowsTyping();
    void labelHasItsOwnPlace_data();
    void labelHasItsOwnPlace();

private:
    std::unique_ptr<TemporaryHome> m_home;
};

void TestFactorMenu::init()
{
    // init runs before every test function, so each test gets a new TemporaryHome and the old one
    // is released by the reassignment; the QFile::exists checks on the grade factors path rely on
    // this fresh start.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestFactorMenu::menuEntriesRun()
{
    VaultrixWindow window([] { return MeetDay; });
    bool answer = true;
    QStringList titles;
    QStringList questions;
    // answer is captured by reference, so changing it between triggers changes the reply to the
    // next prompt; titles and questions grow by one entry for each prompt asked.
    window.setConfirmHook([&](const QString &question, const QString &title) {
        titles << title;
        questions << question;
        return answer;
    });
    auto *menu = window.findChild<QMenu *>("factorsMenu");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("F&actors"));
    // The menu must be reachable from the menu bar, not merely exist as a child object of the
    // window.
    QVERIFY(window.menuBar()->actions().contains(menu->menuAction()));
    // The issued table names its factors out of order before it is chosen.
    QAction *issued = menuEntry(window, "Issued factors (W35, W75, W80 out of order)");
    QAction *worldMasters = menuEntry(window, "World masters 2023 (pole vault)");
    QVERIFY(issued && worldMasters);
    auto *label = window.findChild<QLabel *>("lblFactorTable");
    QVERIFY(label);
    // A first start: the 2023 table by year of age, its boxes at each group's first year.
    QCOMPARE(label->text(), QStringLiteral("Factors: world masters 2023 by year of age"));
    QVERIFY(!issued->isChecked());
    QVERIFY(worldMasters->isChecked());
    QCOMPARE(window.factorBox(1)->text(), QStringLiteral("1.0129"));
    QCOMPARE(window.factorBox(16)->text(), QStringLiteral("1.0024"));
    auto *heading = window.findChild<QLabel *>("Label3");
    QVERIFY(heading);
    QVERIFY2(heading->text().contains("graded by year of age"), qPrintable(heading->text()));
    // On a first start nothing has chosen a table yet, so no grade factors file has been written.
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));

    // No: the click leaves the tick where the factors are.
    answer = false;
    issued->trigger();
    // Exactly one prompt so far, with the title the window gives a change of factor table.
    QCOMPARE(titles, QStringList({"Change factors?"}));
    QVERIFY2(questions.last().contains("Out of order in this table: W35 1.82, W75 1.0333, "
                                       "W80 1.4342."),
             qPrintable(questions.last()));
    QVERIFY(questions.last().contains("a W37 who clears 9-6 grades to 449 cm"));
    // After No, box 4 still holds the 2023 value and no file has been written.
    QCOMPARE(window.factorBox(4)->text(), QStringLiteral("1.207"));
    QVERIFY(!issued->isChecked());
    QVERIFY(worldMasters->isChecked());
    QVERIFY(!QFile::exists(DataLocation::gradeFactorsPath()));

    answer = true;
    issued->trigger();
    // After Yes, the issued values replace the boxes' contents, the ticks move and the factors
    // file is written.
    QCOMPARE(window.factorBox(4)->text(), QStringLiteral("1.2272"));
    QCOMPARE(window.factorBox(16)->text(), QStringLiteral("1.82"));
    QCOMPARE(label->text(), QStringLiteral("Factors: issued"));
    QVERIFY(heading->text().contains("graded on the line between the boxes"));
    QVERIFY(issued->isChecked());
    QVERIFY(!worldMasters->isChecked());
    QVERIFY(QFile::exists(DataLocation::gradeFactorsPath()));

    // The same table again asks nothing and keeps its tick.
    issued->trigger();
    // The count stays at two: choosing the checked table again brings up no prompt.
    QCOMPARE(titles.size(), 2);
    QVERIFY(issued->isChecked());

    worldMasters->trigger();
    // Switching back to the 2023 table asks again, as the third prompt.
    QCOMPARE(titles.size(), 3);
    QVERIFY(questions.last().contains("factor for the year of age"));
    QCOMPARE(window.factorBox(30)->text(), QStringLiteral("5")); // B5: the issued box
    QCOMPARE(label->text(), QStringLiteral("Factors: world masters 2023 by year of age"));
    // The session, not only the label, now grades by year of age.
    QVERIFY(window.session().factors().gradesByYearOfAge());
}

void TestFactorMenu::labelFollowsTyping()
{
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *label = window.findChild<QLabel *>("lblFactorTable");
    auto *heading = window.findChild<QLabel *>("Label3");
    QLineEdit *m35 = window.factorBox(1);
    m35->selectAll();
    QTest::keyClicks(m35, QStringLiteral("1.02"));
    // Any value that matches no known table makes the label read edited; typing back the table's
    // own value at 671 restores the table's name, so the label follows the boxes' contents rather
    // than the last menu choice.
    QCOMPARE(label->text(), QStringLiteral("Factors: edited"));
    QVERIFY(heading->text().contains("graded on the line between the boxes"));
    m35->selectAll();
    QTest::keyClicks(m35, QStringLiteral("1.0129"));
    QCOMPARE(label->text(), QStringLiteral("Factors: world masters 2023 by year of age"));
    QVERIFY(heading->text().contains("graded by year of age"));
}

void TestFactorMenu::labelHasItsOwnPlace_data()
{
    // Each row gives one of the texts the label can show, so every text is checked for fit.
    QTest::addColumn<QString>("text");
    QTest::newRow("issued") << "Factors: issued";
    QTest::newRow("2023") << "Factors: world masters 2023";
    QTest::newRow("edited") << "Factors: edited";
}

void TestFactorMenu::labelHasItsOwnPlace()
{
    QFETCH(QString, text);
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The menu bar grows the window, never the client area.
    QCOMPARE(window.clientArea()->size(), QSize(1016, 734));

    auto *label = window.findChild<QLabel *>("lblFactorTable");
    const QRect place = clientRect(window, label);
    // The label must lie inside the client area and overlap none of its neighbours: factor box 39,
    // the New button, Label2 and the sheet area.
    QVERIFY(window.clientArea()->rect().contains(place));
    QVERIFY(!place.intersects(clientRect(window, window.factorBox(39))));
    QVERIFY(!place.intersects(clientRect(window, window.findChild<QWidget *>("cmdNew"))));
    QVERIFY(!place.intersects(clientRect(window, window.findChild<QWidget *>("Label2"))));
    QVERIFY(!place.intersects(clientRect(window, window.sheetArea())));

    // The whole text fits, wrapped as the label wraps it.
    label->setText(text);
    // boundingRect with TextWordWrap inside the label's contents rectangle gives the area the
    // wrapped text takes; if that spills out of the contents rectangle, part of the text is cut
    // off.
    const QRect needed = label->fontMetrics().boundingRect(
        label->contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    QVERIFY2(label->contentsRect().contains(needed),
             qPrintable(QStringLiteral("%1 needs %2x%3 in %4x%5")
                            .arg(text)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(label->contentsRect().width())
                            .arg(label->contentsRect().height())));
}

// QTEST_MAIN creates the QApplication the window needs and runs every private slot as a test.
QTEST_MAIN(TestFactorMenu)
#include "tst_factormenu.moc"
