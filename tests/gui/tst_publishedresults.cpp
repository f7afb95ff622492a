// SPDX-License-Identifier: GPL-3.0-or-later
// The mistakes of a real meet, made through the window as the official made them,
// and what the published standings then say: no vaulter is ever placed on a stale
// or misread number.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "results/Standings.h"
#include "sheet/RowGrading.h"
#include "support/TemporaryHome.h"
#include "support/TypingOver.h"
#include "text/TextConventions.h"
#include "ui/SheetColumnView.h"
#include "ui/StandingsModel.h"
#include "ui/StandingsWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2026, 6, 13);

// Places and names as the standings list them, one line each: "1 Al", "NH Cy".
QStringList summary(const QList<StandingRow> &rows)
{
    QStringList lines;
    for (const StandingRow &row : rows)
        lines << row.placeText() + QLatin1Char(' ') + row.name;
    return lines;
}

} // namespace

class TestPublishedResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entryIsRefused_data();
    void entryIsRefused();
    void heightsInOfficialsForms_data();
    void heightsInOfficialsForms();
    void undoneMakeTakesItsGradeAndPlace();
    void factorTableRegradesEveryone();
    void barIsShownAsSet();
    void unreadRowFromAFileIsNotPlaced();

private:
    void addVaulter(const QString &name, const QString &age, const QString &height);
    void clickRow(MeetSheet::Column column, int row);
    void editHeight(int row, const QString &text);
    QStringList standings() const;
    QString status() const { return m_window->statusBar()->currentMessage(); }
    MeetSheet &sheet() { return m_window->session().sheet(); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QStringList m_prompts;
    QString m_dialogAnswer;
};

void TestPublishedResults::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    m_prompts.clear();
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    m_window->setConfirmHook([this](const QString &prompt, const QString &) {
        m_prompts << prompt;
        return true;
    });
    m_window->setOpenDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPublishedResults::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void TestPublishedResults::addVaulter(const QString &name, const QString &age,
                                      const QString &height)
{
    typeOver(*m_window, "txtName", name);
    typeOver(*m_window, "txtAge", age);
    typeOver(*m_window, "txtHeight", height);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")),
                      Qt::LeftButton);
}

void TestPublishedResults::clickRow(MeetSheet::Column column, int row)
{
    SheetColumnView *view = m_window->columnView(column);
    m_window->sheetArea()->ensureWidgetVisible(view, 0, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

// A height edited in place: the feet cell clicked, the new height typed, Enter.
void TestPublishedResults::editHeight(int row, const QString &text)
{
    clickRow(MeetSheet::HeightColumn, row);
    auto *editor = m_window->findChild<QLineEdit *>(QStringLiteral("txtChangeHeight"));
    QVERIFY(editor && editor->isVisible());
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet().item(MeetSheet::HeightColumn, row), text);
}

QStringList TestPublishedResults::standings() const
{
    MeetSession &session = m_window->session();
    return summary(computeStandings(session.sheet(), session.factors()));
}

void TestPublishedResults::entryIsRefused_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("field"); // the box that keeps its text, framed in red
    QTest::addColumn<QString>("message");

    QTest::newRow("age without its letter")
        << "37" << "12-6" << "txtAge" << "Age code 37 matches no group: use M37, W37, B12 or G12.";
    QTest::newRow("an age no group holds")
        << "M100" << "12-6" << "txtAge"
        << "Age code M100 matches no group: use M37, W37, B12 or G12.";
    QTest::newRow("metres") << "M37" << "3.20" << "txtHeight"
                            << "Height 3.20 is not feet and inches: type 10-6, 10 6 or 10'6\".";
    QTest::newRow("feet and inches run together")
        << "M37" << "106" << "txtHeight"
        << "Height 106 is not feet and inches: type 10-6, 10 6 or 10'6\".";
    QTest::newRow("no height") << "M37" << "" << "txtHeight"
                               << "Type the starting height: 10-6, 10 6 or 10'6\".";
}

// Nothing is added, the field keeps its text in its red frame with the focus, and
// the status line says what to type. The grade of the entry typed before (a B8's
// 884 cm) is never taken along.
void TestPublishedResults::entryIsRefused()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, field);
    QFETCH(QString, message);

    addVaulter(QStringLiteral("Ben Small"), QStringLiteral("B8"), QStringLiteral("10-0"));
    QCOMPARE(sheet().vaulterCount(), 1);
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("884"));

    addVaulter(QStringLiteral("Jo Mistake"), age, height);
    QCOMPARE(sheet().vaulterCount(), 1);
    QCOMPARE(status(), message);
    auto *box = m_window->findChild<QLineEdit *>(field);
    QCOMPARE(box->text(), field == QLatin1String("txtAge") ? age : height);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->toolTip().contains(message), true);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("txtName"))->text(),
             QStringLiteral("Jo Mistake"));

    // Typed again the way the status line says, the vaulter is added and graded.
    typeOver(*m_window, field.toLatin1().constData(),
             field == QLatin1String("txtAge") ? QStringLiteral("M37") : QStringLiteral("12-6"));
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")),
                      Qt::LeftButton);
    QCOMPARE(sheet().vaulterCount(), 2);
    QCOMPARE(sheet().item(MeetSheet::NameColumn, 1), QStringLiteral("Jo Mistake"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 1), QStringLiteral("397"));
}

void TestPublishedResults::heightsInOfficialsForms_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("shown"); // the bar cleared in the results' one form

    QTest::newRow("7-10") << "7-10" << "238.76" << "7-10";
    QTest::newRow("9-10") << "9-10" << "299.72" << "9-10";
    QTest::newRow("6 11") << "6 11" << "210.82" << "6-11";
    QTest::newRow("10'6\"") << "10'6\"" << "320.04" << "10-6";
    QTest::newRow("10' 6\"") << "10' 6\"" << "320.04" << "10-6";
    QTest::newRow("10'") << "10'" << "304.8" << "10-0";
    QTest::newRow("12-6") << "12-6" << "381" << "12-6";
}

// Read in full, never as the value of the text typed so far (7-1 on the way to 7-10).
void TestPublishedResults::heightsInOfficialsForms()
{
    QFETCH(QString, height);
    QFETCH(QString, centimetres);
    QFETCH(QString, shown);

    addVaulter(QStringLiteral("Kid Tall"), QStringLiteral("M30"), height);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("txtMeters"))->text(), centimetres);
    QCOMPARE(sheet().vaulterCount(), 1);
    QCOMPARE(sheet().item(MeetSheet::CentimetresColumn, 0), centimetres);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 0), height);
    // M30's factor is 1: the grade is the height in whole centimetres.
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 0),
             Text::numberToText(Text::roundHalfEven(Text::textToNumber(centimetres))));
    clickRow(MeetSheet::MakeColumn, 0);
    const QList<StandingRow> rows =
        computeStandings(m_window->session().sheet(), m_window->session().factors());
    QCOMPARE(rows.first().cleared->text, shown);
    QCOMPARE(*rows.first().cleared->centimetres, Text::textToNumber(centimetres));
}

// A make clicked on the wrong vaulter and taken back with "~" leaves nothing behind.
void TestPublishedResults::undoneMakeTakesItsGradeAndPlace()
{
    addVaulter(QStringLiteral("Al Lee"), QStringLiteral("M37"), QStringLiteral("12-6"));
    addVaulter(QStringLiteral("Bo Ray"), QStringLiteral("M30"), QStringLiteral("12-6"));
    clickRow(MeetSheet::MakeColumn, 0); // 381 x 1.041 = 396.6 -> 397
    clickRow(MeetSheet::MakeColumn, 1); // 381
    QCOMPARE(standings(), (QStringList{"1 Al Lee", "2 Bo Ray"}));

    // Bo's bar goes up to 13-6; a make is clicked for him by mistake, then undone.
    editHeight(1, QStringLiteral("13-6"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 1), QStringLiteral("381"));
    clickRow(MeetSheet::MakeColumn, 1);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6O (411) O"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 1), QStringLiteral("411"));
    QCOMPARE(standings(), (QStringList{"1 Bo Ray", "2 Al Lee"}));

    clickRow(MeetSheet::UndoColumn, 1);
    // The group of the undone make goes with it: nothing of it is published.
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6O"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 1), QStringLiteral("381"));
    QCOMPARE(sheet().item(MeetSheet::GradedHeightColumn, 1), QStringLiteral(" 12-6"));
    QCOMPARE(standings(), (QStringList{"1 Al Lee", "2 Bo Ray"}));

    // A miss at the new bar is written on that bar, not on the one cleared before.
    clickRow(MeetSheet::MissColumn, 1);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 1), QStringLiteral("12-6O (411) X"));
    // What the standings window publishes is the same.
    StandingsWindow *window = m_window->showStandings();
    QTRY_VERIFY(!window->model()->isStale());
    QCOMPARE(summary(window->model()->standings()), (QStringList{"1 Al Lee", "2 Bo Ray"}));
}

// Factors > World masters 2023 regrades every vaulter at once: one list, one table.
void TestPublishedResults::factorTableRegradesEveryone()
{
    addVaulter(QStringLiteral("Al Lee"), QStringLiteral("M37"), QStringLiteral("12-6"));
    addVaulter(QStringLiteral("Di Roe"), QStringLiteral("W52"), QStringLiteral("9-6"));
    addVaulter(QStringLiteral("Cy Kid"), QStringLiteral("B15"), QStringLiteral("11-0"));
    clickRow(MeetSheet::MakeColumn, 0);
    clickRow(MeetSheet::MakeColumn, 1);
    const QStringList before = sheet().items(MeetSheet::GradedCentimetresColumn);

    QAction *table = nullptr;
    for (QAction *action : m_window->findChild<QMenu *>(QStringLiteral("factorsMenu"))->actions()) {
        if (action->text().startsWith(QLatin1String("World masters 2023")))
            table = action;
    }
    QVERIFY(table);
    table->trigger();
    QVERIFY(m_prompts.last().contains(QLatin1String("graded heights of the 3 vaulters")));
    QVERIFY2(status().contains(QLatin1String("Regraded 3 vaulters with the world masters 2023 "
                                             "factors.")),
             qPrintable(status()));
    const MeetSession &session = m_window->session();
    for (int row = 0; row < sheet().vaulterCount(); ++row) {
        const auto graded = gradeRow(session.factors(), sheet().item(MeetSheet::AgeColumn, row),
                                     sheet().item(MeetSheet::CentimetresColumn, row),
                                     sheet().item(MeetSheet::RecordColumn, row));
        QVERIFY(graded);
        QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, row), graded->centimetres);
        QVERIFY(sheet().item(MeetSheet::GradedCentimetresColumn, row) != before.at(row));
    }
    // On disk at once.
    QFile file(DataLocation::datedMeetPath(MeetDay));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(
        (QLatin1Char('>') + sheet().item(MeetSheet::GradedCentimetresColumn, 0) + QLatin1Char('>')).toLatin1()));

    // A factor box typed by hand regrades that group's vaulters too.
    QLineEdit *m35 = m_window->factorBox(1);
    m35->setFocus();
    m35->selectAll();
    QTest::keyClicks(m35, QStringLiteral("1.2"));
    QTest::keyClick(m35, Qt::Key_Return);
    const auto graded = gradeRow(session.factors(), QStringLiteral("M37"), QStringLiteral("381"),
                                 QStringLiteral("12-6O"));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 0), graded->centimetres);
}

// A bar set at 9-0 is stored as 274 cm and published as 9-0, not as 8-11.87.
void TestPublishedResults::barIsShownAsSet()
{
    addVaulter(QStringLiteral("Dot Gee"), QStringLiteral("G12"), QStringLiteral("8-6"));
    addVaulter(QStringLiteral("Eve Ash"), QStringLiteral("G13"), QStringLiteral("8-6"));
    clickRow(MeetSheet::MakeColumn, 0);
    editHeight(0, QStringLiteral("9-0"));
    clickRow(MeetSheet::MakeColumn, 0);
    QCOMPARE(sheet().item(MeetSheet::RecordColumn, 0), QStringLiteral("8-6O (274) O"));
    const QList<StandingRow> rows =
        computeStandings(m_window->session().sheet(), m_window->session().factors());
    QCOMPARE(rows.at(0).cleared->text, QStringLiteral("9-0"));
    // At the centimetres of 9-0, as a typed 9-0 gives them: one bar, one value.
    QCOMPARE(rows.at(0).cleared->centimetres, 274.32);
    // Eve has cleared nothing: no graded height is published for her.
    QCOMPARE(rows.at(1).placeText(), QStringLiteral("NH"));
    QCOMPARE(rows.at(1).graded.text, QString());
    QCOMPARE(rows.at(1).graded.centimetres, std::nullopt);
}

// A line whose age code reads as no group (from a file written before, or by hand)
// is listed last with "-", never leads, and is graded afresh: its 884 cm is gone.
void TestPublishedResults::unreadRowFromAFileIsNotPlaced()
{
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    const QString path = DataLocation::dataDirectory() + QStringLiteral("/written before.meet");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Ty Dunn>37>12-6>381> 29-0.03>884>12-6O\r\n"
               "Al Lee>M37>12-6>381> 13-0.25>397>12-6O\r\n"
               "Bo Ray>M30>12-6>381> 12-6>381>12-6\r\n"
               "Cy Kid>B15>11-0>335.28> 10-0>305>11-0XO\r\n");
    file.close();
    m_dialogAnswer = path;
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("file")), Qt::LeftButton);
    QCOMPARE(sheet().vaulterCount(), 4);
    QVERIFY2(status().contains(QLatin1String("Regraded 2 vaulters of written before.meet")),
             qPrintable(status()));
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 0), QString());
    QCOMPARE(sheet().item(MeetSheet::GradedCentimetresColumn, 3), QStringLiteral("402")); // 335.28 x 1.2

    const QList<StandingRow> rows =
        computeStandings(m_window->session().sheet(), m_window->session().factors());
    QCOMPARE(summary(rows), (QStringList{"1 Cy Kid", "2 Al Lee", "NH Bo Ray", "- Ty Dunn"}));
    QVERIFY(rows.at(1).toLead);
    // The bar to lead comes from the real leader's 402, not from 884.
    QVERIFY(*rows.at(1).toLead->centimetres < 400);
    QVERIFY(!rows.at(3).toLead);
}

QTEST_MAIN(TestPublishedResults)
#include "tst_publishedresults.moc"
