// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MeetSession.h"

#include "files/DataLocation.h"
#include "grading/HeightConversion.h"
#include "results/WhoIsUp.h"
#include "sheet/BarPlan.h"
#include "support/EnteredVaulters.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"

#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

// The sheet's vaulter of that name.
int rowOf(const MeetSheet &sheet, const QString &name)
{
    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        if (sheet.row(row).name == name)
            return row;
    }
    return -1;
}

QString calls(const MeetSheet &sheet)
{
    QStringList lines;
    for (const UpNext &up : whoIsUp(sheet))
        lines << up.line();
    return lines.join(QStringLiteral(" / "));
}

} // namespace

Q_DECLARE_METATYPE(HeightUnit)

class TestMeetBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void planBars_data();
    void planBars();
    void planWarnings_data();
    void planWarnings();
    void metricEntry_data();
    void metricEntry();
    void metricMeetGradesInMetres();
    void unitChangesOnlyBeforeTheFirstMark();
    void raiseBarMovesOnlyThoseAtTheBar();
    void raiseBarAsksWhileSomeoneIsLeft();
    void callsFollowTheBar();

private:
    std::unique_ptr<MeetSession> startSession(HeightUnit unit);
    std::unique_ptr<TemporaryHome> m_home;
};

void TestMeetBar::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

std::unique_ptr<MeetSession> TestMeetBar::startSession(HeightUnit unit)
{
    auto session = std::make_unique<MeetSession>([] { return MeetDay; });
    session->startUp();
    session->newMeet(unit);
    return session;
}

// Each plan is an opening bar, then pairs of a raise and the bar it runs up to, and the last raise
// repeats past the end. For example, "2.80 +10 3.00 +5" gives 2.80, 2.90 and 3.00 by tens, then
// 3.05 onwards by fives. The feet-and-inches row works the same way in inches: 9-0, 9-6 and 10-0,
// then steps of three inches.
void TestMeetBar::planBars_data()
{
    QTest::addColumn<HeightUnit>("unit");
    QTest::addColumn<QString>("plan");
    // bars(8) asks for at most eight bars, so a plan that ends, or a lone opening bar, lists
    // fewer.
    QTest::addColumn<QString>("bars"); // the first eight

    QTest::newRow("metric, two raises") << HeightUnit::Metres << "2.80 +10 3.00 +5"
                                        << "2.80 2.90 3.00 3.05 3.10 3.15 3.20 3.25";
    QTest::newRow("feet and inches, two raises") << HeightUnit::FeetInches << "9-0 +6 10-0 +3"
                                                 << "9-0 9-6 10-0 10-3 10-6 10-9 11-0 11-3";
    // Starting at 2.00 with +15, the next step after 2.30 would be 2.45, which passes 2.40. So the
    // +15 run stops at 2.30, and the +5 run reaches 2.40 from there as 2.35 and then 2.40.
    QTest::newRow("a raise that does not land on its end stops below it")
        << HeightUnit::Metres << "2.00 +15 2.40 +5"
        << "2.00 2.15 2.30 2.35 2.40 2.45 2.50 2.55";
    // With an end value and no raise after it, the plan stops at 2.30, and bars(8) returns only
    // four bars.
    QTest::newRow("a plan that ends") << HeightUnit::Metres << "2.00 +10 2.30"
                                      << "2.00 2.10 2.20 2.30";
    QTest::newRow("an opening bar alone") << HeightUnit::Metres << "2.00"
                                          << "2.00";
}

// Checks that each plan prints back as typed, that its first eight bars read as expected, and that
// bar lookups by centimetres agree with the bar list.
void TestMeetBar::planBars()
{
    QFETCH(HeightUnit, unit);
    QFETCH(QString, plan);
    QFETCH(QString, bars);

    // fromText gives no value for a plan it cannot read, and every data row here is meant to
    // parse.
    const std::optional<BarPlan> read = BarPlan::fromText(plan, unit);
    QVERIFY(read.has_value());
    QCOMPARE(read->toText(), plan);
    QStringList texts;
    for (int bar : read->bars(8))
        texts << read->barText(bar);
    QCOMPARE(texts.join(QLatin1Char(' ')), bars);
    // The next bar is found from a row's centimetres as the sheet holds them.
    const QList<int> all = read->bars(8);
    // A plan with a single bar has no second bar to look up, so "an opening bar alone" skips this
    // block.
    if (all.size() > 1) {
        // The second bar goes through its text, as the sheet stores it, and back to centimetres.
        // In metres, 2.90 gives 290, and barAt must map that value back to the same bar.
        const std::optional<double> second =
            heightTextToCentimetres(read->barText(all.at(1)), unit);
        QVERIFY(second.has_value());
        QCOMPARE(read->barAt(*second), std::optional<int>(all.at(1)));
        // nextBarAbove, given the first bar's own centimetres, returns the bar after it rather
        // than the first bar itself.
        QCOMPARE(read->nextBarAbove(read->centimetres(all.at(0))), std::optional<int>(all.at(1)));
    }
}

// A warning appears when a raise is under 5 cm, or when it is larger than the raise before it. In
// inches, 1 inch is 2.54 cm, which warns, while 2 inches is 5.08 cm, which does not.
void TestMeetBar::planWarnings_data()
{
    QTest::addColumn<HeightUnit>("unit");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("the usual") << HeightUnit::Metres << "2.00 +10 3.00 +5" << QStringList();
    QTest::newRow("under 5 cm") << HeightUnit::Metres << "2.00 +10 3.00 +3"
                                << QStringList{"A raise of 3 cm is below the usual 5 cm."};
    QTest::newRow("larger than the one before")
        << HeightUnit::Metres << "2.00 +5 3.00 +10"
        << QStringList{"A raise of 10 cm is larger than the one before it (5 cm)."};
    QTest::newRow("an inch is under 5 cm")
        << HeightUnit::FeetInches << "6-0 +6 10-0 +1"
        << QStringList{"A raise of 1 inch is below the usual 5 cm."};
    QTest::newRow("two inches are not")
        << HeightUnit::FeetInches << "6-0 +6 10-0 +2" << QStringList();
}

void TestMeetBar::planWarnings()
{
    QFETCH(HeightUnit, unit);
    QFETCH(QString, plan);
    QFETCH(QStringList, warnings);
    // The plan is dereferenced without a check, so every row of planWarnings_data has to be a plan
    // that fromText accepts.
    QCOMPARE(BarPlan::fromText(plan, unit)->warnings(), warnings);
}

// An empty centimetres column marks a height that is refused. A dot or a comma works as the
// decimal mark, and 3.2 reads as 320 cm. Three decimals, finer than a centimetre, are refused, and
// so is the feet-and-inches form in a metric meet.
void TestMeetBar::metricEntry_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("centimetres"); // empty: refused

    QTest::newRow("3.20") << "3.20"
                          << "320";
    QTest::newRow("3,20") << "3,20"
                          << "320";
    QTest::newRow("3.2") << "3.2"
                         << "320";
    QTest::newRow("3.205") << "3.205"
                           << "";
    QTest::newRow("feet and inches") << "10-6"
                                     << "";
}

// Add and the height editor take the same forms and refuse the same.
void TestMeetBar::metricEntry()
{
    QFETCH(QString, height);
    QFETCH(QString, centimetres);

    auto session = startSession(HeightUnit::Metres);
    MeetSheet &sheet = session->sheet();
    // A refused height adds no row, which the vaulter count of zero shows.
    addVaulter(*session, QStringLiteral("Eva Lind"), QStringLiteral("W45"), height);
    QCOMPARE(sheet.vaulterCount(), centimetres.isEmpty() ? 0 : 1);
    if (!centimetres.isEmpty()) {
        // The height text is kept as it was typed, so "3,20" stays with its comma, while the
        // centimetres are normalised to "320".
        QCOMPARE(sheet.row(0).heightText, height);
        QCOMPARE(sheet.row(0).centimetres, centimetres);
    }

    // This second vaulter has a valid height, so the height editor is tried on a row that exists
    // whatever happened to Eva.
    addVaulter(*session, QStringLiteral("Ann Lee"), QStringLiteral("W37"), QStringLiteral("2.50"));
    // rowOf is used rather than a fixed index, because Ann is row 0 when Eva was refused and row 1
    // when Eva was added.
    const int ann = rowOf(sheet, QStringLiteral("Ann Lee"));
    // editHeight acts on the selected row, so the current item is set before the row is selected.
    sheet.setCurrentItem(MeetSheet::NameColumn, ann);
    sheet.selectRow(MeetSheet::NameColumn);
    // editHeight returns whether it took the text. On a refusal, Ann keeps her 2.50 opening height
    // of 250 cm.
    QCOMPARE(session->editHeight(height), !centimetres.isEmpty());
    QCOMPARE(sheet.row(ann).centimetres,
             centimetres.isEmpty() ? QStringLiteral("250") : centimetres);
}

void TestMeetBar::metricMeetGradesInMetres()
{
    auto session = startSession(HeightUnit::Metres);
    MeetSheet &sheet = session->sheet();
    // The height is entered as "3,2", with a comma and one decimal.
    addVaulter(*session, QStringLiteral("Eva Lind"), QStringLiteral("W45"), QStringLiteral("3,2"));
    // A miss and then a make at the opening bar give the record "3,2XO": the opening text as
    // typed, followed by the marks.
    session->RecordMiss(0);
    session->RecordMake(0);
    // The graded height in metres to the centimetre, beside its centimetres.
    const QString graded = sheet.row(0).gradedCentimetres;
    QVERIFY(!graded.isEmpty());
    // The graded text is whole metres, a dot, then centimetres padded to two digits. So "361"
    // gives 3 and 61, which is "3.61", and "305" gives "3.05" because of the zero padding.
    QCOMPARE(sheet.row(0).gradedHeightText,
             QString::number(graded.toInt() / 100) + QLatin1Char('.') +
                 QStringLiteral("%1").arg(graded.toInt() % 100, 2, 10, QLatin1Char('0')));
    QCOMPARE(sheet.row(0).record, QStringLiteral("3,2XO"));

    // The file keeps the unit: opened afresh, the meet is metric and grades alike.
    MeetSession reopened([] { return MeetDay; });
    reopened.startUp();
    QCOMPARE(reopened.sheet().heightUnit(), HeightUnit::Metres);
    QCOMPARE(reopened.sheet().row(0).gradedHeightText, sheet.row(0).gradedHeightText);
}

void TestMeetBar::unitChangesOnlyBeforeTheFirstMark()
{
    auto session = startSession(HeightUnit::FeetInches);
    MeetSheet &sheet = session->sheet();
    // 12-6 is 150 inches, which at 2.54 cm per inch is 381 cm. In metres that is "3.81".
    addVaulter(*session, QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("12-6"));
    // No mark has been recorded yet, so the unit change is accepted and returns true.
    QVERIFY(session->setHeightUnit(HeightUnit::Metres));
    // Every height and opening text in metres, from its centimetres.
    QCOMPARE(sheet.row(0).heightText, QStringLiteral("3.81"));
    // The record holds only the opening height so far, and it is rewritten in metres as well.
    QCOMPARE(sheet.row(0).record, QStringLiteral("3.81"));
    QCOMPARE(sheet.row(0).centimetres, QStringLiteral("381"));
    // The change is saved right away, and the file ends with a settings line whose last entry is
    // unit=m followed by CR LF.
    QVERIFY(readBytes(DataLocation::datedMeetPath(MeetDay)).endsWith("unit=m\r\n"));
    // And back, as the bar was set.
    QVERIFY(session->setHeightUnit(HeightUnit::FeetInches));
    QCOMPARE(sheet.row(0).heightText, QStringLiteral("12-6"));

    // A single miss counts as a mark. After it, setHeightUnit returns false, the unit and texts
    // stay as they were, and the status gives the reason.
    session->RecordMiss(0);
    QVERIFY(!session->setHeightUnit(HeightUnit::Metres));
    QCOMPARE(sheet.heightUnit(), HeightUnit::FeetInches);
    QCOMPARE(sheet.row(0).heightText, QStringLiteral("12-6"));
    QVERIFY(session->lastStatus().contains(QStringLiteral("stays in feet and inches")));
}

// Waiting, passing and out vaulters stay where they are; the others move in one save.
void TestMeetBar::raiseBarMovesOnlyThoseAtTheBar()
{
    auto session = startSession(HeightUnit::Metres);
    MeetSheet &sheet = session->sheet();
    // The hook answers yes to any question raiseBar asks, so the raise always goes ahead.
    session->setConfirmHook([](const QString &, const QString &) { return true; });
    const struct
    {
        const char *name;
        const char *height;
    } entries[] = {
        {"Ann", "3.00"}, {"Bea", "3.00"}, {"Cat", "3.20"}, {"Dee", "3.00"}, {"Eve", "3.00"}};
    for (const auto &entry : entries)
        addVaulter(*session, QLatin1String(entry.name), QStringLiteral("W40"),
                   QLatin1String(entry.height));
    // With the plan "3.00 +10", the bar that is up starts at 3.00, which the next line checks.
    session->setBarPlan(*BarPlan::fromText(QStringLiteral("3.00 +10"), HeightUnit::Metres));
    QCOMPARE(sheet.barPlan().barText(sheet.barUp()), QStringLiteral("3.00"));

    // Ann clears 3.00 on her first attempt and Bea on her second, so these two are the ones at the
    // bar.
    session->RecordMake(rowOf(sheet, QStringLiteral("Ann")));
    session->RecordMiss(rowOf(sheet, QStringLiteral("Bea")));
    session->RecordMake(rowOf(sheet, QStringLiteral("Bea")));
    // Dee passes to 3.20, Eve is out.
    session->RecordPass(rowOf(sheet, QStringLiteral("Dee")));
    sheet.setCurrentItem(MeetSheet::NameColumn, rowOf(sheet, QStringLiteral("Dee")));
    sheet.selectRow(MeetSheet::NameColumn);
    QVERIFY(session->editHeight(QStringLiteral("3.20")));
    // Three misses put Eve out at 3.00.
    for (int i = 0; i < 3; ++i)
        session->RecordMiss(rowOf(sheet, QStringLiteral("Eve")));

    // Only Ann and Bea move to 3.10. Cat and Dee are already at 3.20 and Eve is out, which is why
    // the status says 2 vaulters moved.
    QVERIFY(session->raiseBar());
    const QByteArray saved = readBytes(DataLocation::datedMeetPath(MeetDay));
    const QStringList expected[] = {
        {"Ann", "3.10"}, {"Bea", "3.10"}, {"Cat", "3.20"}, {"Dee", "3.20"}, {"Eve", "3.00"}};
    for (const QStringList &vaulter : expected) {
        const VaulterRow &row = sheet.row(rowOf(sheet, vaulter.at(0)));
        QCOMPARE(row.heightText, vaulter.at(1));
        // Each saved line starts with name>W40>height, so this shows the raised heights reached
        // the file.
        QVERIFY2(saved.contains((vaulter.at(0) + QStringLiteral(">W40>") + vaulter.at(1)).toUtf8()),
                 qPrintable(vaulter.at(0)));
    }
    QCOMPARE(sheet.barPlan().barText(sheet.barUp()), QStringLiteral("3.10"));
    // The settings line now carries bar=3.10 after the unit and the plan.
    QVERIFY(saved.endsWith("unit=m; plan=3.00 +10; bar=3.10\r\n"));
    QCOMPARE(session->lastStatus(),
             QStringLiteral("The bar is up to 3.10 m: 2 vaulters moved up."));
}

void TestMeetBar::raiseBarAsksWhileSomeoneIsLeft()
{
    auto session = startSession(HeightUnit::FeetInches);
    MeetSheet &sheet = session->sheet();
    QStringList asked;
    bool answer = false;
    // The hook records every prompt and returns whatever answer holds at the time, which the test
    // changes between calls.
    session->setConfirmHook([&](const QString &prompt, const QString &) {
        asked << prompt;
        return answer;
    });
    addVaulter(*session, QStringLiteral("Ann"), QStringLiteral("M40"), QStringLiteral("10-0"));
    addVaulter(*session, QStringLiteral("Bob"), QStringLiteral("M40"), QStringLiteral("10-0"));
    // Without a plan there is no next bar. raiseBar returns false and asks nothing, which is why
    // asked later holds only one prompt.
    QVERIFY(!session->raiseBar()); // no plan yet
    session->setBarPlan(*BarPlan::fromText(QStringLiteral("10-0 +3"), HeightUnit::FeetInches));
    // Ann clears 10-0 and Bob has not jumped yet, so raising the bar now calls for a question.
    session->RecordMake(0);

    // A no answer leaves every height where it was.
    QVERIFY(!session->raiseBar());
    QCOMPARE(asked, QStringList{"Bob still to jump at 10-0. Raise the bar to 10-3 anyway?"});
    QCOMPARE(sheet.row(0).heightText, QStringLiteral("10-0"));
    answer = true;
    // A yes answer moves both vaulters to 10-3, including Bob, who never jumped at 10-0.
    QVERIFY(session->raiseBar());
    QCOMPARE(sheet.row(0).heightText, QStringLiteral("10-3"));
    QCOMPARE(sheet.row(1).heightText, QStringLiteral("10-3"));
    // 10-3 is 123 inches, and 123 × 2.54 is 312.42 cm, kept with its two decimals.
    QCOMPARE(sheet.row(1).centimetres, QStringLiteral("312.42"));
}

// The calls after each mark of a small card: only vaulters in and at the bar that
// is up, never one who has cleared it, and a word when nobody is left.
void TestMeetBar::callsFollowTheBar()
{
    auto session = startSession(HeightUnit::Metres);
    MeetSheet &sheet = session->sheet();
    addVaulter(*session, QStringLiteral("Ann"), QStringLiteral("W40"), QStringLiteral("3.00"));
    // Bea opens at 3.20, so she never appears in the calls at 3.00.
    addVaulter(*session, QStringLiteral("Bea"), QStringLiteral("W40"), QStringLiteral("3.20"));
    addVaulter(*session, QStringLiteral("Cat"), QStringLiteral("W40"), QStringLiteral("3.00"));
    addVaulter(*session, QStringLiteral("Dee"), QStringLiteral("W40"), QStringLiteral("3.00"));
    session->setBarPlan(*BarPlan::fromText(QStringLiteral("3.00 +10"), HeightUnit::Metres));

    // Each step marks one vaulter and then gives the calls expected afterwards. The first step
    // names nobody, so it checks the calls before any mark.
    const struct
    {
        const char *who;
        char mark; // O, X
        const char *calls;
    } card[] = {
        {nullptr, 0,
         "Up: Ann, 3.00, 1st attempt / On deck: Cat, 3.00, 1st attempt / In the hole: Dee, "
         "3.00, 1st attempt"},
        {"Ann", 'X',
         "Up: Cat, 3.00, 1st attempt / On deck: Dee, 3.00, 1st attempt / In the hole: Ann, "
         "3.00, 2nd attempt"},
        {"Cat", 'O', "Up: Dee, 3.00, 1st attempt / On deck: Ann, 3.00, 2nd attempt"},
        {"Dee", 'O', "Up: Ann, 3.00, 2nd attempt"},
        {"Ann", 'O', ""},
    };
    // Ann's miss moves her to the end of the order on her second attempt. Cat and Dee leave the
    // calls once they clear, and when Ann clears, nobody is left and the calls are empty.
    for (const auto &step : card) {
        if (step.who) {
            const int row = rowOf(sheet, QLatin1String(step.who));
            // Any mark other than 'O' is recorded as a miss.
            if (step.mark == 'O')
                session->RecordMake(row);
            else
                session->RecordMiss(row);
        }
        QCOMPARE(calls(sheet), QLatin1String(step.calls));
    }
    // Once nobody is left, allDoneAtBar names the next bar of the plan, which for 3.00 +10 is
    // 3.10.
    QCOMPARE(allDoneAtBar(sheet), QStringLiteral("All done at 3.00 m. Next bar: 3.10 m."));
    QVERIFY(session->raiseBar());
    // At 3.10 everyone starts again on a first attempt, and Ann is now third, behind Cat and Dee.
    QCOMPARE(calls(sheet), QStringLiteral("Up: Cat, 3.10, 1st attempt / On deck: Dee, 3.10, 1st "
                                          "attempt / In the hole: Ann, 3.10, 1st attempt"));
    // Once vaulters are left at the bar that is up, allDoneAtBar gives no text.
    QVERIFY(allDoneAtBar(sheet).isEmpty());
}

// This runs the tests without a GUI application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMeetBar)
#include "tst_meetbar.moc"
