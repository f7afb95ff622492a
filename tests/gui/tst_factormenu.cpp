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

const QDate MeetDay(2010, 12, 5);

QRect clientRect(const VaultrixWindow &window, const QWidget *widget)
{
    return QRect(widget->mapTo(window.clientArea(), QPoint(0, 0)), widget->size());
}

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
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestFactorMenu::menuEntriesRun()
{
    VaultrixWindow window([] { return MeetDay; });
    bool answer = true;
    QStringList titles;
    window.setConfirmHook([&](const QString &, const QString &title) {
        titles << title;
        return answer;
    });
    auto *menu = window.findChild<QMenu *>("factorsMenu");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("F&actors"));
    QVERIFY(window.menuBar()->actions().contains(menu->menuAction()));
    QAction *issued = menuEntry(window, "Issued factors");
    QAction *worldMasters = menuEntry(window, "World masters 2023 (pole vault)");
    QVERIFY(issued && worldMasters);
    auto *label = window.findChild<QLabel *>("lblFactorTable");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Factors: issued"));
    QVERIFY(issued->isChecked());
    QVERIFY(!worldMasters->isChecked());

    worldMasters->trigger();
    QCOMPARE(titles, QStringList({"Change factors?"}));
    QCOMPARE(window.factorBox(4)->text(), QStringLiteral("1.207"));
    QCOMPARE(window.factorBox(30)->text(), QStringLiteral("5")); // B5: the table has none
    QCOMPARE(window.session().factors().at(4), 1.207);
    QCOMPARE(label->text(), QStringLiteral("Factors: world masters 2023"));
    QVERIFY(!issued->isChecked());
    QVERIFY(worldMasters->isChecked());
    QVERIFY(QFile::exists(DataLocation::gradeFactorsPath()));
    const QByteArray saved = [] {
        QFile file(DataLocation::gradeFactorsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // No: the click leaves the tick where the factors are.
    answer = false;
    issued->trigger();
    QCOMPARE(titles.size(), 2);
    QCOMPARE(window.factorBox(4)->text(), QStringLiteral("1.207"));
    QCOMPARE(label->text(), QStringLiteral("Factors: world masters 2023"));
    QVERIFY(!issued->isChecked());
    QVERIFY(worldMasters->isChecked());
    QFile file(DataLocation::gradeFactorsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
    file.close();

    answer = true;
    issued->trigger();
    QCOMPARE(window.factorBox(4)->text(), QStringLiteral("1.2272"));
    QCOMPARE(label->text(), QStringLiteral("Factors: issued"));
    QVERIFY(issued->isChecked());

    // The same table again asks nothing and keeps its tick.
    issued->trigger();
    QCOMPARE(titles.size(), 3);
    QVERIFY(issued->isChecked());
}

void TestFactorMenu::labelFollowsTyping()
{
    VaultrixWindow window([] { return MeetDay; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *label = window.findChild<QLabel *>("lblFactorTable");
    QLineEdit *m35 = window.factorBox(1);
    m35->selectAll();
    QTest::keyClicks(m35, QStringLiteral("1.02"));
    QCOMPARE(label->text(), QStringLiteral("Factors: edited"));
    m35->selectAll();
    QTest::keyClicks(m35, QStringLiteral("1.0168"));
    QCOMPARE(label->text(), QStringLiteral("Factors: issued"));
}

void TestFactorMenu::labelHasItsOwnPlace_data()
{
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
    QVERIFY(window.clientArea()->rect().contains(place));
    QVERIFY(!place.intersects(clientRect(window, window.factorBox(39))));
    QVERIFY(!place.intersects(clientRect(window, window.findChild<QWidget *>("cmdNew"))));
    QVERIFY(!place.intersects(clientRect(window, window.findChild<QWidget *>("Label2"))));
    QVERIFY(!place.intersects(clientRect(window, window.sheetArea())));

    // The whole text fits, wrapped as the label wraps it.
    label->setText(text);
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

QTEST_MAIN(TestFactorMenu)
#include "tst_factormenu.moc"
