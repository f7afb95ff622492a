// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "support/BoundaryGrades.h"
#include "text/TextConventions.h"

#include <QTest>

// Each X_data slot fills a table of rows, and QTest runs the matching X slot once per row, reading
// the columns back with QFETCH.
class TestAgeGroups : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void matching_data();
    void matching();
    void groupFactor_data();
    void groupFactor();
    void factorBits_data();
    void factorBits();
    void lastGroupsHoldTheirFactor_data();
    void lastGroupsHoldTheirFactor();
    void factorsReadAtUse();
    void grading_data();
    void grading();
    void gradeAtBoundaries_data();
    void gradeAtBoundaries();
    void adultsUnder30_data();
    void adultsUnder30();
};

// Returns a new table filled with its defaults, by value, so a test that sets factors on its own
// copy leaves the next test's table untouched.
static GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

void TestAgeGroups::defaults()
{
    // QCOMPARE on doubles is fuzzy, so these checks confirm the stored defaults only to about
    // twelve significant digits; factorBits checks exact bits.
    const GradeFactors factors = defaultFactors();
    QCOMPARE(factors.at(0), 1.0);
    QCOMPARE(factors.at(1), 1.0168);
    QCOMPARE(factors.at(14), 4.0);
    QCOMPARE(factors.at(16), 1.82);
    QCOMPARE(factors.at(24), 1.0333);
    QCOMPARE(factors.at(29), 6.5);
    QCOMPARE(factors.at(30), 5.0);
    QCOMPARE(factors.at(39), 1.0);
    // The spare anchor of the last group has no default.
    QCOMPARE(factors.at(40), 0.0);
    // A table built without fillDefaults reads zero here, which is why every grading test starts
    // from defaultFactors or a BoundaryGrades table.
    QCOMPARE(GradeFactors().at(5), 0.0);
}

void TestAgeGroups::matching_data()
{
    // indices is the exact list matchAgeCode returns, in order; an empty list means the code
    // matches no row.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<int>>("indices");

    QTest::newRow("M30") << "M30" << QList<int>{0};
    QTest::newRow("M34 upper bound") << "M34" << QList<int>{0};
    QTest::newRow("M37") << "M37" << QList<int>{1};
    // A year that ends one row and begins the next, such as 45, matches both rows. The tests that
    // grade use the last of them.
    QTest::newRow("M45 two rows") << "M45" << QList<int>{2, 3};
    QTest::newRow("W45 two rows") << "W45" << QList<int>{17, 18};
    QTest::newRow("B25 two rows") << "B25" << QList<int>{33, 34};
    QTest::newRow("G25 two rows") << "G25" << QList<int>{38, 39};
    QTest::newRow("M99") << "M99" << QList<int>{13};
    QTest::newRow("W72") << "W72" << QList<int>{23};
    QTest::newRow("B9") << "B9" << QList<int>{30};
    QTest::newRow("G29") << "G29" << QList<int>{39};
    QTest::newRow("M49 upper bound") << "M49" << QList<int>{3};
    QTest::newRow("W34 upper bound") << "W34" << QList<int>{15};
    QTest::newRow("B14 upper bound") << "B14" << QList<int>{31};
    QTest::newRow("G5 lower bound") << "G5" << QList<int>{35};
    QTest::newRow("B29 upper bound") << "B29" << QList<int>{34};
    // Letter case is ignored and one trailing blank is allowed, but a blank before the letter, or
    // between the letter and the digits, makes the code match nothing.
    QTest::newRow("lower case") << "m37" << QList<int>{1};
    // These sort between a row's bounds as text, but no person reads them as an
    // age in that row: B50 would grade at B5's five times the height.
    QTest::newRow("M350 none") << "M350" << QList<int>{};
    // M37.5 and M45X fail as well: the digits must be a whole number that ends the code, apart
    // from a trailing blank.
    QTest::newRow("M37.5 none") << "M37.5" << QList<int>{};
    QTest::newRow("B50 none") << "B50" << QList<int>{};
    QTest::newRow("G100 none") << "G100" << QList<int>{};
    QTest::newRow("M45X none") << "M45X" << QList<int>{};
    QTest::newRow("trailing blank") << "M37 " << QList<int>{1};
    QTest::newRow("M100 none") << "M100" << QList<int>{};
    QTest::newRow("W100 none") << "W100" << QList<int>{};
    // Adults under 30 share the B and G groups of their years; under 20 they match none.
    QTest::newRow("M29 as B25") << "M29" << QList<int>{34};
    QTest::newRow("W25 as G20, then G25") << "W25" << QList<int>{38, 39};
    QTest::newRow("M19 none") << "M19" << QList<int>{};
    QTest::newRow("W14 none") << "W14" << QList<int>{};
    QTest::newRow("blank after letter") << "M 37" << QList<int>{};
    // B1 and M3 lie below every row of their letter, so they match nothing.
    QTest::newRow("B1 none") << "B1" << QList<int>{};
    QTest::newRow("M3 none") << "M3" << QList<int>{};
    QTest::newRow("leading blank none") << " M37" << QList<int>{};
    QTest::newRow("empty none") << "" << QList<int>{};
}

void TestAgeGroups::matching()
{
    QFETCH(QString, code);
    QFETCH(QList<int>, indices);
    // Comparing the lists checks their order as well as their members.
    QCOMPARE(matchAgeCode(code), indices);
}

void TestAgeGroups::groupFactor_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("factor"); // as number-to-text writes it

    // The deciding (last) matching index is the one computed.
    QTest::newRow("M30") << "M30"
                         << "1";
    QTest::newRow("M37") << "M37"
                         << "1.041";
    QTest::newRow("M44") << "M44"
                         << "1.13394";
    QTest::newRow("M45") << "M45"
                         << "1.1481";
    QTest::newRow("M99 towards M100") << "M99"
                                      << "3.84724";
    QTest::newRow("W72 falling") << "W72"
                                 << "1.48456";
    QTest::newRow("W99 towards W100") << "W99"
                                      << "6.36804";
    QTest::newRow("B7 falling") << "B7"
                                << "3.6";
    QTest::newRow("B9 d is 4") << "B9"
                               << "2.2";
    // The blank takes the year's step away. The factor is entry 1 itself, the 1.0168 that defaults
    // checks, not the 1.041 of M37.
    QTest::newRow("trailing blank d is 0") << "M37 "
                                           << "1.0168";
    QTest::newRow("lower case") << "m37"
                                << "1.041";
    // No next anchor pulls the last B and G groups, so a late year such as 29 grades at the
    // group's own factor.
    QTest::newRow("B29 holds B25's factor") << "B29"
                                            << "1";
    QTest::newRow("G29 holds G25's factor") << "G29"
                                            << "1";
}

void TestAgeGroups::groupFactor()
{
    QFETCH(QString, code);
    QFETCH(QString, factor);

    const GradeFactors factors = defaultFactors();
    const QList<int> indices = matchAgeCode(code);
    QVERIFY(!indices.isEmpty());
    // Only the last matching index is graded, just as grading keeps the last of its results.
    QCOMPARE(Text::numberToText(GroupFactor(factors, indices.last(), code)), factor);
}

// Every bit, as 17 significant digits.
static QString exact(double value)
{
    // Seventeen significant digits tell any two doubles apart, so equal text means equal bits.
    return QString::number(value, 'g', 17);
}

void TestAgeGroups::factorBits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("factor");

    // Rows where the order of operations shows in the last bit: a falling series
    // counts back from its anchor, a rising one forward from its own factor.
    QTest::newRow("W36 falling") << 16 << "W36" << 1.6850200000000002;
    QTest::newRow("W78 falling") << 24 << "W78" << 1.2738399999999999;
    QTest::newRow("B7 falling") << 30 << "B7" << 3.5999999999999996;
    QTest::newRow("B8 falling") << 30 << "B8" << 2.9;
    QTest::newRow("W93 rising") << 27 << "W93" << 5.360200000000001;
    QTest::newRow("M45 on the M40 row") << 2 << "M45" << 1.0773;
}

void TestAgeGroups::factorBits()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(double, factor);

    // The values are compared as text because QCOMPARE on doubles is fuzzy and would pass a factor
    // that is off in its last bit.
    QCOMPARE(exact(GroupFactor(defaultFactors(), index, code)), exact(factor));
}

void TestAgeGroups::lastGroupsHoldTheirFactor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("nextIndex");
    QTest::addColumn<QString>("code");

    // The next index is another series (G5) or the hidden spare: neither may pull
    // the factor of the group, whatever it holds.
    QTest::newRow("B25 at its first year") << 34 << 35 << "B25";
    QTest::newRow("B27 beside G5") << 34 << 35 << "B27";
    QTest::newRow("B29 beside G5") << 34 << 35 << "B29";
    QTest::newRow("G27 beside the spare") << 39 << 40 << "G27";
    QTest::newRow("G29 beside the spare") << 39 << 40 << "G29";
}

void TestAgeGroups::lastGroupsHoldTheirFactor()
{
    QFETCH(int, index);
    QFETCH(int, nextIndex);
    QFETCH(QString, code);

    // upperAnchor gives the index that a group interpolates towards. For these last groups it is
    // the group itself.
    QCOMPARE(upperAnchor(index), index);
    GradeFactors factors = defaultFactors();
    factors.set(index, 1.3);
    // Whatever the next entry holds (0, 2 or 5), the factor stays at the 1.3 set on the group.
    for (double next : {0.0, 2.0, 5.0}) {
        factors.set(nextIndex, next);
        QCOMPARE(GroupFactor(factors, index, code), 1.3);
    }
    // Every other group still leans on the next one.
    QCOMPARE(upperAnchor(index - 1), index);
    // For the group before, a year two into it (here 22) moves two fifths of the way. With f as
    // that group's own entry and 1.3 as its anchor, the factor is f + (1.3 - f) * 2 / 5.
    QCOMPARE(GroupFactor(factors, index - 1, code.left(1) + QStringLiteral("22")),
             factors.at(index - 1) + (1.3 - factors.at(index - 1)) * 2 / 5);
}

void TestAgeGroups::factorsReadAtUse()
{
    // GroupFactor and gradeHeight read the entries as they stand after fillDefaults and set. M37
    // is two years into row 1 (rows 0 and 1 split at 35), so the factor is 2.0 + (3.0 - 2.0) * 2 /
    // 5 = 2.4, and a 100 cm bar grades to 240.
    GradeFactors factors = defaultFactors();
    factors.set(1, 2.0);
    factors.set(2, 3.0);
    QCOMPARE(GroupFactor(factors, 1, QStringLiteral("M37")), 2.4);
    QCOMPARE(gradeHeight(factors, 1, QStringLiteral("M37"), QStringLiteral("100"))->centimetres,
             QStringLiteral("240"));
}

void TestAgeGroups::grading_data()
{
    // metric is the bar in centimetres as typed, centimetres is the graded bar in whole
    // centimetres, and height is feet and inches with a leading blank.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("height");

    // Feet and inches from the product itself, to the quarter inch: 396.62 cm.
    QTest::newRow("M37") << "M37"
                         << "381"
                         << "397"
                         << " 13-0.25";
    // At factor 1, 381 cm stays 381, which is 150 inches, exactly 12 ft 6.
    QTest::newRow("M30") << "M30"
                         << "381"
                         << "381"
                         << " 12-6";
    QTest::newRow("W72") << "W72"
                         << "381"
                         << "566"
                         << " 18-6.75";
    QTest::newRow("M45") << "M45"
                         << "365.76"
                         << "420"
                         << " 13-9.25";
    QTest::newRow("B10 half to even") << "B10"
                                      << "367"
                                      << "550"
                                      << " 18-0.75";
    // 444.5 cm is 175 inches, exactly 14 ft 7. Its whole centimetres round half to even, down to
    // 444.
    QTest::newRow("M30 half to even") << "M30"
                                      << "444.5"
                                      << "444"
                                      << " 14-7";
    QTest::newRow("B29 at B25's factor") << "B29"
                                         << "381"
                                         << "381"
                                         << " 12-6";
    QTest::newRow("G28 at G25's factor") << "G28"
                                         << "335.28"
                                         << "335"
                                         << " 11-0";
    // A bar that is empty or not a number grades to zero rather than to no result.
    QTest::newRow("empty metric") << "M30"
                                  << ""
                                  << "0"
                                  << " 0-0";
    QTest::newRow("metric not a number") << "M30"
                                         << "abc"
                                         << "0"
                                         << " 0-0";
}

void TestAgeGroups::grading()
{
    QFETCH(QString, code);
    QFETCH(QString, metric);
    QFETCH(QString, centimetres);
    QFETCH(QString, height);

    const GradeFactors factors = defaultFactors();
    const QList<int> indices = matchAgeCode(code);
    QVERIFY(!indices.isEmpty());
    std::optional<GradedHeight> graded;
    // Every matching index is graded and the last result kept, so a code on two rows grades as its
    // later row.
    for (int index : indices)
        graded = gradeHeight(factors, index, code, metric);
    QVERIFY(graded);
    QCOMPARE(graded->centimetres, centimetres);
    QCOMPARE(graded->heightText, height);
}

// The hand-worked grades at every group boundary under three tables.
void TestAgeGroups::gradeAtBoundaries_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("percent");
    // Row names join the table and the code, so each entry of BoundaryGrades::Grades runs as its
    // own case.
    for (const BoundaryGrades::Grade &grade : BoundaryGrades::Grades) {
        QTest::addRow("%s %s", grade.table, grade.code)
            << grade.table << grade.code << grade.factor << grade.centimetres << grade.height
            << grade.percent;
    }
}

void TestAgeGroups::gradeAtBoundaries()
{
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, factor);
    QFETCH(QString, centimetres);
    QFETCH(QString, height);
    QFETCH(QString, percent);

    const GradeFactors factors = BoundaryGrades::factorsOf(table);
    // Of the three tables, only the one named 2023 grades by year of age.
    QCOMPARE(factors.gradesByYearOfAge(), table == "2023");
    const QString bar = Text::numberToText(BoundaryGrades::Bar);
    const QList<int> groups = matchAgeCode(code);
    // gradeFactor is empty when the table has no factor for the code. In that case the expected
    // factor and percent are empty text too.
    const std::optional<double> used =
        groups.isEmpty() ? std::nullopt : gradeFactor(factors, groups.last(), code);
    QCOMPARE(used ? Text::numberToText(*used) : QString(), factor);
    const auto graded =
        groups.isEmpty() ? std::nullopt : gradeHeight(factors, groups.last(), code, bar);
    QCOMPARE(graded ? graded->centimetres : QString(), centimetres);
    QCOMPARE(graded ? graded->heightText : QString(), height);
    // The age-graded percent is worked out from the bar and the factor, and compared at one
    // decimal.
    const auto agePercent = used ? ageGradePercent(BoundaryGrades::Bar, *used, code) : std::nullopt;
    QCOMPARE(agePercent ? QString::number(*agePercent, 'f', 1) : QString(), percent);
    // A code the table has no factor for says so by name.
    if (!groups.isEmpty() && !used)
        QVERIFY(noFactorReason(factors, code).startsWith(code + " not graded: the world masters"));
    else
        QVERIFY(noFactorReason(factors, code).isEmpty());
}

// Adults under 30 compete in divisions named by the letter typed; B and G as before.
void TestAgeGroups::adultsUnder30_data()
{
    // division is the name divisionName gives for the last matching index. The letter typed
    // decides it, in upper case, and the year falls to its group's lower bound: w28 becomes W25
    // and G22 becomes G20.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("division");
    QTest::newRow("M20") << "M20"
                         << "M20";
    QTest::newRow("M25 in the later group") << "M25"
                                            << "M25";
    QTest::newRow("w28") << "w28"
                         << "W25";
    QTest::newRow("W29") << "W29"
                         << "W25";
    QTest::newRow("B25 as before") << "B25"
                                   << "B25";
    QTest::newRow("G22 as before") << "G22"
                                   << "G20";
    QTest::newRow("M30 as before") << "M30"
                                   << "M30";
}

void TestAgeGroups::adultsUnder30()
{
    QFETCH(QString, code);
    QFETCH(QString, division);
    const QList<int> groups = matchAgeCode(code);
    QVERIFY(!groups.isEmpty());
    QCOMPARE(divisionName(groups.last(), code), division);
    // These two checks do not read the row's data, so they repeat for each row. An adult code
    // under 20 matches nothing, and W30 matches exactly one row.
    QVERIFY(matchAgeCode("M19").isEmpty());
    QVERIFY(matchAgeCode("W30").size() == 1);
}

// QTEST_APPLESS_MAIN runs the slots without a QApplication; nothing here needs widgets or an event
// loop.
QTEST_APPLESS_MAIN(TestAgeGroups)
#include "tst_agegroups.moc"
