// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Standings.h"

#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "results/BarToLead.h"
#include "results/NumberReading.h"
#include "results/RecordCountBack.h"
#include "results/ResultsDivisions.h"
#include "sheet/MeetSheet.h"
#include "sheet/RowGrading.h"
#include "support/VaulterRows.h"
#include "text/TextConventions.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// The issued factor table, which most tests grade with.
GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

// "name|age|graded cm|record", one vaulter per text, in sheet order.
void fillSheet(MeetSheet &sheet, const QStringList &vaulters)
{
    for (const QString &vaulter : vaulters) {
        const QStringList fields = vaulter.split(QLatin1Char('|'));
        // On a malformed text this returns with the sheet only partly filled. The split keeps
        // empty fields, so "Ned|M30||" gives four fields, two of them empty.
        QVERIFY2(fields.size() == 4, qPrintable(vaulter));
        appendVaulter(sheet, fields[0], fields[1], fields[2], fields[3]);
    }
}

// "place name" per line of the standings, NH for the unplaced.
QStringList placesAndNames(const QList<StandingRow> &standings)
{
    QStringList lines;
    for (const StandingRow &row : standings)
        lines << row.placeText() + QLatin1Char(' ') + row.name;
    return lines;
}

// What a make writes into GradedCentimetresColumn for a bar of whole centimetres.
double gradedBar(const GradeFactors &factors, const QString &code, int bar)
{
    const QString trimmed = Text::trimBlanks(code);
    std::optional<GradedHeight> graded;
    // A code can match more than one group. Each match is graded in turn, so the last one decides.
    // With no match the result is 0.
    for (int group : matchAgeCode(trimmed))
        graded = gradeHeight(factors, group, trimmed, Text::numberToText(bar));
    // Reads the graded text back with textToNumber, the way the sheet's graded column is read.
    return graded ? Text::textToNumber(graded->centimetres) : 0;
}

} // namespace

class TestStandings : public QObject
{
    Q_OBJECT

private slots:
    void countBack_data();
    void countBack();
    void recordReading_data();
    void recordReading();
    void rowFields();
    void groupOfTheCode_data();
    void groupOfTheCode();
    void toLead_data();
    void toLead();
    void toLeadWithTheFactorsInForce();
    void toLeadEmptyWhenNobodyIsPlaced();
    void barToLeadIsTheLowestBar_data();
    void barToLeadIsTheLowestBar();
    void barToLeadNone_data();
    void barToLeadNone();
    void emptySheet();
    void matchesAPlainRanking();
    void lineOnDemand();
    void numbersReadAsTheProgramReadsThem_data();
    void numbersReadAsTheProgramReadsThem();
    void divisionPlaces_data();
    void divisionPlaces();
    void divisionsInGroupOrder();
    void firstStartGradesByYearOfAge();
};

void TestStandings::countBack_data()
{
    QTest::addColumn<QStringList>("vaulters");
    QTest::addColumn<QStringList>("expected");

    // Higher graded centimetres win, whatever the two records say.
    QTest::newRow("clear win") << QStringList{"Bob|M30|390|12-6O", "Ann|M37|397|12-6XO"}
                               << QStringList{"1 Ann", "2 Bob"};
    // Attempts at the bar last cleared decide before the misses of the whole record.
    QTest::newRow("split by attempts at last cleared")
        << QStringList{"Ann|M30|400|11-6O (366) O (400) XXO",
                       "Bob|M30|400|11-6XXO (366) XO (400) XO"}
        << QStringList{"1 Bob", "2 Ann"};
    // Both clear 400 at the first attempt. Ann has two misses at the opening bar, Bob one.
    QTest::newRow("split by misses")
        << QStringList{"Ann|M30|400|11-6XXO (400) O", "Bob|M30|400|11-6XO (400) O"}
        << QStringList{"1 Bob", "2 Ann"};
    // Ann has 1 + 1 misses and Bob 0 + 1, so the miss in the opening text counts.
    QTest::newRow("split by misses in the opening text")
        << QStringList{"Ann|M30|400|11-6XO (366) XO (400) O", "Bob|M30|400|11-6O (366) XO (400) O"}
        << QStringList{"1 Bob", "2 Ann"};
    // Equal in all three: the same place, the next one skipped, sheet order kept.
    QTest::newRow("equal in all three")
        << QStringList{"Cid|M30|390|12-6O", "Bob|M30|400|(366) XO (400) O", "Dan|M30|380|12-6O",
                       "Ann|M30|400|11-6XO (400) O"}
        << QStringList{"1 Bob", "1 Ann", "3 Cid", "4 Dan"};
    // Bob and Cid match in graded, attempts and misses, so both are 2nd and 3rd is skipped.
    QTest::newRow("tie for second") << QStringList{"Ann|M30|420|12-6O", "Bob|M30|400|12-6XO",
                                                   "Cid|M30|400|12-6XO", "Dan|M30|399|12-6O"}
                                    << QStringList{"1 Ann", "2 Bob", "2 Cid", "4 Dan"};
    // Ann's XXX at 410 comes after her last O, so her misses stay 0 against Bob's 1.
    QTest::newRow("misses after the last clearance ignored")
        << QStringList{"Bob|M30|400|11-6XO (400) O", "Ann|M30|400|11-6O (400) O (410) XXX"}
        << QStringList{"1 Ann", "2 Bob"};
    // Undoing the only "O" unplaces the row, whatever its graded columns still say.
    QTest::newRow("an undone make")
        << QStringList{"Ann|M30|420|12-6X", "Bob|M30|381|12-6O"} << QStringList{"1 Bob", "NH Ann"};
    // The group header left with no marks changes nothing. Ann cleared 11-6 on her second attempt,
    // Bob on his third.
    QTest::newRow("an undone make keeps the one before")
        << QStringList{"Ann|M30|400|11-6XO (400) ", "Bob|M30|400|11-6XXO"}
        << QStringList{"1 Ann", "2 Bob"};
    // Both records are a bare height text followed by marks; Bob needed fewer attempts.
    QTest::newRow("opening text with marks")
        << QStringList{"Ann|M30|381|12-6XXO", "Bob|M30|381|12-6XO"}
        << QStringList{"1 Bob", "2 Ann"};
    // No O at all (XXX, empty, or a bare height) leaves a vaulter unplaced, even with graded 500
    // or 600. The unplaced follow the placed in sheet order.
    QTest::newRow("unplaced rows follow in sheet order")
        << QStringList{"Nia|M30|500|12-6XXX", "Pat|M30|300|12-6O", "Ned|M30||", "Noa|W40|600|12-6",
                       "Pia|W40|310|12-6O"}
        << QStringList{"1 Pia", "2 Pat", "NH Nia", "NH Ned", "NH Noa"};
    // " 99" reads as 99 and "x" as 0. Cid is still placed, last, because his record holds an O.
    QTest::newRow("graded centimetres read as numbers")
        << QStringList{"Ann|M30| 99|12-6O", "Bob|M30|100.5|12-6O", "Cid|M30|x|12-6O"}
        << QStringList{"1 Bob", "2 Ann", "3 Cid"};
}

void TestStandings::countBack()
{
    QFETCH(QStringList, vaulters);
    QFETCH(QStringList, expected);

    MeetSheet sheet;
    fillSheet(sheet, vaulters);
    QCOMPARE(placesAndNames(computeStandings(sheet, defaultFactors())), expected);
}

void TestStandings::recordReading_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QString>("clearedText");
    // NaN marks a cleared bar that has no centimetre value.
    QTest::addColumn<double>("clearedCentimetres"); // NaN: none
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("misses");

    const double none = std::numeric_limits<double>::quiet_NaN();
    // A bar in one form, 12-0, and at the centimetres of that height (a "(366)" group
    // is 12-0 at 365.76, as an opening height of 12-0 is).
    QTest::newRow("opening text with marks") << "12-6XXO" << true << "12-6" << 381.0 << 3 << 2;
    // 12 feet times 30.48 gives 365.76.
    QTest::newRow("first-time opening") << "12O" << true << "12-0" << 365.76 << 1 << 0;
    // XXO at the last group gives 3 attempts. The misses are 1 + 2 = 3.
    QTest::newRow("height group") << "11-6XO (366) XXO" << true << "12-0" << 365.76 << 3 << 3;
    // A blank before the first header is allowed.
    QTest::newRow("group opened on an empty record")
        << " (366) O" << true << "12-0" << 365.76 << 1 << 0;
    // The XXX at 381 follows the last O, so it is in neither count: XO gives 2 attempts, and
    // misses are 1 + 1.
    QTest::newRow("misses after the last O")
        << "11-6XO (366) XO (381) XXX" << true << "12-0" << 365.76 << 2 << 2;
    // The only O is in the opening text. 11-6 is 138 inches, and 138 times 2.54 gives 350.52.
    QTest::newRow("undo left a bare header")
        << "11-6XO (366) " << true << "11-6" << 350.52 << 2 << 1;
    // Marks may follow the closing parenthesis with no blank between.
    QTest::newRow("mark straight after a header")
        << "11-6O (366)XO" << true << "12-0" << 365.76 << 2 << 1;
    // The 95 group is shown as 3-1.5, which is 37.5 inches, exactly 95.25.
    QTest::newRow("two-digit header") << "(95) XO" << true << "3-1.5" << 95.25 << 2 << 1;
    // The opening text keeps its own wording as the cleared text, but it gives no centimetres.
    QTest::newRow("opening text in no height form") << "5.XO" << true << "5." << none << 2 << 1;
    // An unplaced record still counts its misses.
    QTest::newRow("misses only") << "12-6XXX" << false << "" << none << 0 << 3;
    QTest::newRow("opening text only") << "12-6" << false << "" << none << 0 << 0;
    QTest::newRow("empty") << "" << false << "" << none << 0 << 0;
}

void TestStandings::recordReading()
{
    QFETCH(QString, record);
    QFETCH(bool, placed);
    QFETCH(QString, clearedText);
    QFETCH(double, clearedCentimetres);
    QFETCH(int, attempts);
    QFETCH(int, misses);

    const RecordCountBack read = readCountBack(record);
    QCOMPARE(read.placed(), placed);
    QCOMPARE(read.attemptsAtCleared, attempts);
    QCOMPARE(read.misses, misses);
    const std::optional<ResultHeight> cleared = read.cleared();
    // A cleared bar exists exactly when the record is placed.
    QCOMPARE(cleared.has_value(), placed);
    if (!cleared)
        return;
    QCOMPARE(cleared->text, clearedText);
    // The centimetres are compared only when expected, since NaN never equals itself.
    QCOMPARE(cleared->centimetres.has_value(), !std::isnan(clearedCentimetres));
    if (cleared->centimetres)
        QCOMPARE(*cleared->centimetres, clearedCentimetres);
}

void TestStandings::rowFields()
{
    MeetSheet sheet;
    // The age is stored with its blanks and reported as typed, but the group is read from the
    // trimmed code.
    appendVaulter(sheet, QStringLiteral("Ann Lee"), QStringLiteral(" M37 "), QStringLiteral("397"),
                  QStringLiteral("12-6XO (381) XXO (396) X"));
    appendVaulter(sheet, QStringLiteral("Bob Hart"), QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6X"));

    const QList<StandingRow> standings = computeStandings(sheet, defaultFactors());
    QCOMPARE(standings.size(), 2);
    const StandingRow &ann = standings.at(0);
    QCOMPARE(ann.place, 1);
    QCOMPARE(ann.sheetRow, 0);
    QCOMPARE(ann.name, QStringLiteral("Ann Lee"));
    QCOMPARE(ann.age, QStringLiteral(" M37 "));
    // M37 falls in the M35 group.
    QCOMPARE(ann.group, QStringLiteral("M35"));
    // The last "O" is in the (381) group: 381 cm and its feet and inches.
    QCOMPARE(ann.cleared, std::optional<ResultHeight>(ResultHeight{QStringLiteral("12-6"), 381.0}));
    // 397 cm is about 156.30 inches, which is 13 feet 0.3 inches.
    QCOMPARE(ann.graded, (ResultHeight{QStringLiteral("13-0.3"), 397.0}));
    // XXO at 381 gives 3 attempts. Misses are 1 + 2; the X at 396 comes after the last O and is
    // dropped.
    QCOMPARE(ann.attemptsAtCleared, 3);
    QCOMPARE(ann.misses, 3);
    // Each group shown as its bar: 381 is 12-6, 396 is 13-0.
    QCOMPARE(ann.record, QStringLiteral("12-6XO (12-6) XXO (13-0) X"));
    // The leader is told no bar.
    QVERIFY(!ann.toLead);

    const StandingRow &bob = standings.at(1);
    QCOMPARE(bob.placeText(), QStringLiteral("NH"));
    QCOMPARE(bob.sheetRow, 1);
    QVERIFY(!bob.cleared);
    QCOMPARE(bob.attemptsAtCleared, 0);
    // The single X counts as a miss even though Bob is unplaced.
    QCOMPARE(bob.misses, 1);
    // An unplaced vaulter is told the bar to lead too: 398 cm graded at 1.0.
    QCOMPARE(bob.toLead,
             std::optional<ResultHeight>(ResultHeight{QStringLiteral("13-0.69"), 398.0}));
}

void TestStandings::groupOfTheCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("group");

    // An age code gives its group, named by the letter and the group's lowest age.
    QTest::newRow("M37") << "M37"
                         << "M35";
    QTest::newRow("M45 takes the later row") << "M45"
                                             << "M45";
    QTest::newRow("B25 takes the later row") << "B25"
                                             << "B25";
    QTest::newRow("lower case") << "w72"
                                << "W70";
    QTest::newRow("blanks around") << " G12 "
                                   << "G10";
    QTest::newRow("M100 matches nothing") << "M100"
                                          << "";
    // A blank inside the code breaks the match and leaves no group.
    QTest::newRow("blank after the letter") << "M 37"
                                            << "";
    QTest::newRow("B50 is no age of B5 to B9") << "B50"
                                               << "";
}

// One placed vaulter holds the code; his row's group is empty when nothing matches.
void TestStandings::groupOfTheCode()
{
    QFETCH(QString, code);
    QFETCH(QString, group);

    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Ann"), code, QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    QCOMPARE(computeStandings(sheet, defaultFactors()).at(0).group, group);
}

void TestStandings::toLead_data()
{
    QTest::addColumn<QStringList>("vaulters");

    // Several groups at once, plus a trailing blank in "M37 ", a lower-case "m42", and an unplaced
    // vaulter graded 0.
    QTest::newRow("masters and juniors") << QStringList{
        "Ann|M37|397|12-6XO", "Bob|M30|381|12-6O", "Cid|W72|366|12O",  "Dan|M45|396|12-6O",
        "Eve|B10|300|10O",    "Fay|G27|280|9-6O",  "Gus|B29|290|9-6O", "Hal|M99|250|4O",
        "Ian|M37 |390|12-6O", "Joy|W36|100|4O",    "Kit|m42|0|12-6XXX"};
    // Two vaulters tie for first. Both get place 1 and neither gets a bar.
    QTest::newRow("two leaders") << QStringList{"Ann|M30|397|12-6O", "Bob|M30|397|12-6O",
                                                "Cid|M37|300|12-6O"};
    // A huge leading grade forces a large bar.
    QTest::newRow("leader graded above any real bar")
        << QStringList{"Ann|M30|99999|12-6O", "Bob|B7|300|12-6O", "Cid|M30|1|12-6O"};
}

// Every vaulter not in first place gets the bar to lead, proved by grading it and the
// bar below it exactly as a make does; the leaders get none.
void TestStandings::toLead()
{
    QFETCH(QStringList, vaulters);

    MeetSheet sheet;
    fillSheet(sheet, vaulters);
    const GradeFactors factors = defaultFactors();
    const QList<StandingRow> standings = computeStandings(sheet, factors);
    // The first row holds a leader, and a placed leader's graded centimetres are present.
    const double leader = *standings.at(0).graded.centimetres;

    for (const StandingRow &row : standings) {
        if (row.place == 1) {
            QVERIFY2(!row.toLead, qPrintable(row.name));
            continue;
        }
        QVERIFY2(row.toLead, qPrintable(row.name));
        // The bar must be a whole number of centimetres.
        const int bar = int(*row.toLead->centimetres);
        QCOMPARE(double(bar), *row.toLead->centimetres);
        // The bar grades above the leader and the bar one lower does not, so it is the lowest such
        // bar, graded exactly as a make would be.
        QVERIFY2(gradedBar(factors, row.age, bar) > leader, qPrintable(row.name));
        if (bar > 0)
            QVERIFY2(gradedBar(factors, row.age, bar - 1) <= leader, qPrintable(row.name));
        // The text is the bar written in feet and inches, with blanks trimmed.
        QCOMPARE(row.toLead->text,
                 Text::trimBlanks(CentimetresToHeightText(Text::numberToText(bar))));
    }
}

void TestStandings::toLeadWithTheFactorsInForce()
{
    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Ann"), QStringLiteral("M30"), QStringLiteral("400"),
                  QStringLiteral("12-6O"));
    appendVaulter(sheet, QStringLiteral("Bob"), QStringLiteral("M35"), QStringLiteral("300"),
                  QStringLiteral("12-6O"));
    appendVaulter(sheet, QStringLiteral("Cid"), QStringLiteral("M100"), QStringLiteral("300"),
                  QStringLiteral("12-6O"));
    appendVaulter(sheet, QStringLiteral("Dan"), QStringLiteral("W30"), QStringLiteral("300"),
                  QStringLiteral("12-6O"));

    GradeFactors factors = defaultFactors();
    // The graded columns are not rewritten, so only the bar to lead shows the changed factors.
    factors.set(1, 2.0);  // M35
    factors.set(15, 0.0); // W30 and its anchor W35: no bar grades above 0
    factors.set(16, 0.0);
    // Dan ties Bob at 300 and shares 2nd place; 3rd is skipped.
    const QList<StandingRow> standings = computeStandings(sheet, factors);
    // M100 matches no group: Cid is not placed, whatever his sheet says.
    QCOMPARE(placesAndNames(standings), (QStringList{"1 Ann", "2 Bob", "2 Dan", "- Cid"}));
    // 201 cm at 2.0 grades 402 > 400; 200 cm grades 400.
    QCOMPARE(standings.at(1).toLead->centimetres, std::optional<double>(201));
    QVERIFY(!standings.at(2).toLead); // a factor of 0
    QVERIFY(!standings.at(3).toLead); // M100 matches no group
}

void TestStandings::toLeadEmptyWhenNobodyIsPlaced()
{
    // With no placed vaulter there is no leader to beat, so no row gets a bar.
    MeetSheet sheet;
    fillSheet(sheet, {"Ann|M30|400|12-6X", "Bob|M37|300|12-6", "Cid|M30||"});
    const QList<StandingRow> standings = computeStandings(sheet, defaultFactors());
    QCOMPARE(placesAndNames(standings), (QStringList{"NH Ann", "NH Bob", "NH Cid"}));
    for (const StandingRow &row : standings)
        QVERIFY(!row.toLead);
}

void TestStandings::barToLeadIsTheLowestBar_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("leader");

    // Every factor is paired with every leader, including a leader of 0 and a negative one, where
    // bar 0 can already grade above.
    for (double factor : {1.0, 1.041, 1.0168, 0.3333, 2.2, 5.0, 6.36804, 0.001, 1234.5}) {
        for (double leader : {0.0, 1.0, 397.0, 397.5, 550.0, 1000.0, -10.0}) {
            QTest::addRow("factor %g, leader %g", factor, leader) << factor << leader;
        }
    }
}

void TestStandings::barToLeadIsTheLowestBar()
{
    QFETCH(double, factor);
    QFETCH(double, leader);

    // Mirrors the grading, which rounds the bar times the factor half to even.
    const auto graded = [&](int bar) { return Text::roundHalfEven(bar * factor); };
    const std::optional<int> bar = barToLead(factor, leader);
    QVERIFY(bar);
    QVERIFY(*bar >= 0);
    // The bar is not negative, grades above the leader, and the bar one below grades at or under
    // it.
    QVERIFY(graded(*bar) > leader);
    if (*bar > 0)
        QVERIFY(graded(*bar - 1) <= leader);
}

void TestStandings::barToLeadNone_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("leader");

    // A factor of 0 or below never lifts any bar above 397, and a NaN factor compares as no number
    // at all.
    QTest::newRow("factor 0") << 0.0 << 397.0;
    QTest::newRow("negative factor") << -1.0 << 397.0;
    QTest::newRow("factor not a number") << std::numeric_limits<double>::quiet_NaN() << 397.0;
    // At 1e-9 the bar would have to be near 4e11, beyond an int.
    QTest::newRow("bar beyond any whole number") << 1e-9 << 397.0;
}

void TestStandings::barToLeadNone()
{
    QFETCH(double, factor);
    QFETCH(double, leader);
    QVERIFY(!barToLead(factor, leader));
}

void TestStandings::emptySheet()
{
    MeetSheet sheet;
    QVERIFY(computeStandings(sheet, defaultFactors()).isEmpty());
}

// A large random sheet ranked the plain way: every row's numbers worked out on its
// own, a stable sort, places counted by hand.
void TestStandings::matchesAPlainRanking()
{
    // A fixed seed keeps the 3000-row sheet the same on every run.
    QRandomGenerator random(14);
    MeetSheet sheet;
    const QStringList codes{"M30", "M37", "W45", "B9", "G27", "m52", "M100", " W72 "};
    const QStringList heights{"(305) ", "(320) ", "(335) ", "(351) ", "(366) "};
    for (int r = 0; r < 3000; ++r) {
        QString record = QStringLiteral("10-6");
        // Zero to three parts. With none the record is just "10-6" and unplaced, and about one
        // part in five ends in X, not O.
        const int parts = int(random.bounded(4));
        for (int p = 0; p < parts; ++p) {
            // Every part after the first opens with a random height group.
            if (p > 0)
                record += QLatin1Char(' ') + heights.at(int(random.bounded(heights.size())));
            record += QString(int(random.bounded(3)), QLatin1Char('X'));
            record += QLatin1Char(random.bounded(5) == 0 ? 'X' : 'O');
        }
        appendVaulter(sheet, QStringLiteral("V%1").arg(r),
                      codes.at(int(random.bounded(codes.size()))),
                      QString::number(300 + random.bounded(8) * 5), record);
    }

    struct Plain
    {
        double graded;
        int attempts;
        int misses;
        int row;
    };
    std::vector<Plain> placed;
    QStringList unplaced;
    QStringList unread; // M100: no group, so never placed
    for (int r = 0; r < sheet.vaulterCount(); ++r) {
        const RecordCountBack read = readCountBack(sheet.item(MeetSheet::RecordColumn, r));
        // The group check comes first: a code with no group counts as unread, whatever its record
        // says.
        if (matchAgeCode(Text::trimBlanks(sheet.item(MeetSheet::AgeColumn, r))).isEmpty())
            unread << QStringLiteral("- ") + sheet.item(MeetSheet::NameColumn, r);
        else if (read.placed())
            placed.push_back({Text::textToNumber(sheet.item(MeetSheet::GradedCentimetresColumn, r)),
                              read.attemptsAtCleared, read.misses, r});
        else
            unplaced << QStringLiteral("NH ") + sheet.item(MeetSheet::NameColumn, r);
    }
    // a goes before b when its graded value is higher, or equal with fewer attempts, or equal in
    // both with fewer misses. The stable sort keeps sheet order for full ties.
    std::stable_sort(placed.begin(), placed.end(), [](const Plain &a, const Plain &b) {
        return std::tie(b.graded, a.attempts, a.misses) < std::tie(a.graded, b.attempts, b.misses);
    });
    QStringList expected;
    int place = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Plain &p = placed[i];
        // A new triple takes its position plus one, and a repeat keeps the place before it. Three
        // rows with one tie at the top read 1, 1, 3.
        if (i == 0 ||
            std::tie(p.graded, p.attempts, p.misses) !=
                std::tie(placed[i - 1].graded, placed[i - 1].attempts, placed[i - 1].misses))
            place = int(i) + 1;
        expected << QString::number(place) + QLatin1Char(' ') +
                        sheet.item(MeetSheet::NameColumn, p.row);
    }
    // The unplaced come after the placed, then the codes without a group, each in sheet order.
    expected += unplaced;
    expected += unread;
    // Makes sure the random sheet fills all three lists heavily, so each branch is really
    // compared.
    QVERIFY(placed.size() > 1000 && unplaced.size() > 100 && unread.size() > 100);
    QCOMPARE(placesAndNames(computeStandings(sheet, defaultFactors())), expected);
}

// A view asks for the lines it shows; each is the line of the whole list.
void TestStandings::lineOnDemand()
{
    MeetSheet sheet;
    // Pia at 310 beats Pat at 300, and Nia has no O, so the order is Pia, Pat, Nia.
    fillSheet(sheet, {"Nia|M30|500|12-6XXX", "Pat|M37|300|11XO (366) O", "Pia|W40|310|12-6O"});
    const Standings standings = Standings::compute(sheet, defaultFactors());
    const QList<StandingRow> rows = standings.rows(sheet);
    QCOMPARE(standings.size(), 3);
    QCOMPARE(standings.placedCount(), 2);
    for (int position = 0; position < standings.size(); ++position) {
        QCOMPARE(standings.row(sheet, position), rows.at(position));
        QCOMPARE(standings.sheetRow(position), rows.at(position).sheetRow);
        QCOMPARE(standings.place(position), rows.at(position).place);
        // positionOfSheetRow is the inverse of sheetRow.
        QCOMPARE(standings.positionOfSheetRow(rows.at(position).sheetRow), position);
    }
    QCOMPARE(standings.sheetRow(0), 2);
    // A sheet row that is not in the list gives -1.
    QCOMPARE(standings.positionOfSheetRow(3), -1);
    // A position past the end gives a default-constructed row.
    QCOMPARE(standings.row(sheet, 3), StandingRow());
}

void TestStandings::numbersReadAsTheProgramReadsThem_data()
{
    QTest::addColumn<QString>("text");

    // Blanks, signs, an exponent, two points, a height text, and digits beyond the precision of a
    // double.
    for (const char *text : {"397",
                             "365.76",
                             "0",
                             "007",
                             ".5",
                             "5.",
                             "1.2.3",
                             "",
                             " 397",
                             "397 ",
                             "-3",
                             "+3",
                             "1e3",
                             "12-6",
                             "x",
                             "0.1",
                             "1234567890123456789012345",
                             "123456789012345678901234567890123456789",
                             "9007199254740993",
                             "0.30000000000000004441"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestStandings::numbersReadAsTheProgramReadsThem()
{
    QFETCH(QString, text);
    const double expected = Text::textToNumber(text);
    const double read = Results::readNumber(text);
    // The bit patterns are compared because QCOMPARE on doubles is fuzzy. This way even the last
    // bit and the sign of zero must agree.
    QCOMPARE(std::bit_cast<quint64>(read), std::bit_cast<quint64>(expected));
}

// The first start's table graded by year of age: a W37 who clears 9-6 among stronger
// vaulters is graded 1.0263 and does not win (the issued W35 box of 1.82 made her
// 449 cm and first); the same bar has one form and one value whether typed 10' or
// held as (305); a B11, whom the table has no factor for, is not graded and says why.
void TestStandings::firstStartGradesByYearOfAge()
{
    MeetSheet sheet;
    // The graded columns start empty; regradeSheet fills them from the factors.
    addVaulter(sheet, {"Wren", "W37", "9-6", "289.56", {}, {}, "9-6O"});
    addVaulter(sheet, {"Abe", "M42", "12-0", "365.76", {}, {}, "12-0XO"});
    addVaulter(sheet, {"Cal", "M34", "10'", "304.8", {}, {}, "10'O"});
    addVaulter(sheet, {"Dov", "M30", "9-0", "274.32", {}, {}, "9-0O (305) XO"});
    addVaulter(sheet, {"Ed", "B11", "8-0", "243.84", {}, {}, "8-0O"});
    GradeFactors factors;
    factors.fillFirstStart();
    // The regrade must come before the standings, which read the graded columns.
    regradeSheet(sheet, factors);
    const QList<StandingRow> rows = computeStandings(sheet, factors);
    QCOMPARE(placesAndNames(rows), (QStringList{"1 Abe", "2 Cal", "3 Dov", "4 Wren", "- Ed"}));

    const StandingRow &wren = rows.at(3);
    // 289.56 at 1.0263 is 297.18 cm, shown as 297 and 9-9.
    QCOMPARE(wren.factorText(), QStringLiteral("1.0263"));
    QCOMPARE(wren.graded, (ResultHeight{"9-9", 297}));
    QCOMPARE(wren.ageGradePercentText(), QStringLiteral("58.7")); // 297.18 / 506
    // Abe's 365.76 at 1.0957 is 400.76.
    QCOMPARE(rows.at(0).factorText(), QStringLiteral("1.0957"));
    QCOMPARE(rows.at(0).ageGradePercentText(), QStringLiteral("64.6")); // 400.76 / 620

    // 10' typed and (305) in the record: one bar, 10-0 at 304.8 cm, in both rows.
    QCOMPARE(rows.at(1).cleared, (ResultHeight{"10-0", 304.8}));
    QCOMPARE(rows.at(2).cleared, (ResultHeight{"10-0", 304.8}));
    QCOMPARE(rows.at(2).graded, (ResultHeight{"10-0", 305})); // factor 1: the bar itself

    const StandingRow &ed = rows.at(4);
    QVERIFY(!ed.placed());
    QVERIFY(!ed.factor);
    QCOMPARE(ed.readingNote, QStringLiteral("B11 not graded: the world masters 2023 table has no "
                                            "factor for boys under 12"));
    // Regrading left Ed's graded centimetres empty.
    QCOMPARE(sheet.row(4).gradedCentimetres, QString());

    // The issued table would have handed her the win.
    GradeFactors issued;
    issued.fillDefaults();
    regradeSheet(sheet, issued);
    // Regraded under the issued factors, Wren heads the list.
    QCOMPARE(computeStandings(sheet, issued).first().name, QStringLiteral("Wren"));
}

// Runs the tests with no application object.
QTEST_APPLESS_MAIN(TestStandings)
#include "tst_standings.moc"

void TestStandings::divisionPlaces_data()
{
    QTest::addColumn<QStringList>("vaulters");
    // "name division place" for each vaulter, sorted by name.
    QTest::addColumn<QStringList>("expected");

    // Exact ages grade the same bar apart overall; within M35 the bar decides.
    QTest::newRow("same bar shares the division place")
        << QStringList{"Ann|M35|397|12-6O", "Bob|M39|410|12-6O"}
        << QStringList{"Ann M35 1", "Bob M35 1"};
    // Dan grades higher overall, but Cid's last clearance at 390 beats Dan's 12-6 at 381 within
    // M35.
    QTest::newRow("the bar, not the grade")
        << QStringList{"Cid|M35|395|11-6O (390) O", "Dan|M39|420|12-6O"}
        << QStringList{"Cid M35 1", "Dan M35 2"};
    // The opening text and a "(H)" group of the same centimetres are the same bar.
    QTest::newRow("opening text and group at one bar")
        << QStringList{"Ann|M36|390|12-6O", "Bob|M38|395|11-6O (381) O"}
        << QStringList{"Ann M35 1", "Bob M35 1"};
    // 11-0 is 335.28 cm, kept in a group as (335): still one bar.
    QTest::newRow("opening text and group at a bar of a fraction of a cm")
        << QStringList{"Ann|B10|503|11-0O", "Bob|B11|490|10-6O (335) O"}
        << QStringList{"Ann B10 1", "Bob B10 1"};
    // All three clear 381. Cid needs 1 attempt and has no misses, Bob 1 attempt and 1 miss, Ann 2
    // attempts and 1 miss.
    QTest::newRow("count-back by attempts, then misses")
        << QStringList{"Ann|W40|400|11-6O (381) XO", "Bob|W41|390|11-6XO (381) O",
                       "Cid|W42|380|11-6O (381) O"}
        << QStringList{"Ann W40 3", "Bob W40 2", "Cid W40 1"};
    // Ann and Bob both clear 12-6 and share 1st, so 2nd is skipped.
    QTest::newRow("a tie skips the next place")
        << QStringList{"Ann|M50|400|12-6O", "Bob|M51|390|12-6O", "Cid|M52|380|12-0O",
                       "Dan|M53|370|11-0O"}
        << QStringList{"Ann M50 1", "Bob M50 1", "Cid M50 3", "Dan M50 4"};
    // Bob's 10-0 loses to Eve's 10-6 in W30. Dan's G9 falls in the G5 division.
    QTest::newRow("each division counts from 1")
        << QStringList{"Ann|M30|420|13-0O", "Bob|W30|380|10-0O", "Cid|B15|370|11-0O",
                       "Dan|G9|300|8-0O", "Eve|W31|385|10-6O"}
        << QStringList{"Ann M30 1", "Bob W30 2", "Cid B15 1", "Dan G5 1", "Eve W30 1"};
    // M45 matches the M40 and the M45 rows; the later decides, as in grading.
    QTest::newRow("the last matching group")
        << QStringList{"Ann|M45|400|12-6O", "Bob|M44|390|12-6XO"}
        << QStringList{"Ann M45 1", "Bob M40 1"};
    // Cid's X9 has no group, so his division and place are both empty. The padded "  m36 " still
    // reads as M35.
    QTest::newRow("unplaced and without a group")
        << QStringList{"Ann|M35|400|12-6O", "Bob|M35|0|12-6X", "Cid|X9|0|12-6O",
                       "Dan|  m36 |390|12-6XO"}
        << QStringList{"Ann M35 1", "Bob M35 NH", "Cid  ", "Dan M35 2"};
    // A retry at the same bar after a make elsewhere: misses after the last
    // clearance do not count, within a division as overall.
    QTest::newRow("misses after the last clearance")
        << QStringList{"Ann|G15|300|9-0O (300) XXX", "Bob|G16|290|9-0XO"}
        << QStringList{"Ann G15 1", "Bob G15 2"};
}

void TestStandings::divisionPlaces()
{
    QFETCH(QStringList, vaulters);
    QFETCH(QStringList, expected);
    MeetSheet sheet;
    fillSheet(sheet, vaulters);
    const GradeFactors factors = defaultFactors();
    const Standings standings = Standings::compute(sheet, factors);
    QStringList lines;
    // Lines are sorted by name before comparing, so only the division places are checked, not the
    // list order.
    for (const StandingRow &row : standings.rows(sheet)) {
        lines << row.name + QLatin1Char(' ') + row.division() + QLatin1Char(' ') +
                     row.divisionPlaceText();
        // The place looked up by position must match the row's own field.
        QCOMPARE(standings.divisionPlace(standings.positionOfSheetRow(row.sheetRow)),
                 row.divisionPlace);
    }
    lines.sort();
    QCOMPARE(lines, expected);
}

void TestStandings::divisionsInGroupOrder()
{
    MeetSheet sheet;
    fillSheet(sheet, {"Gia|G12|300|9-0O", "Wes|W50|350|9-0O", "Max|M35|390|12-6XO",
                      "Mo|M35|400|12-6O", "Nix|Q1|0|9-0", "Bea|B10|300|9-0X", "Ola|M30|380|12-0O",
                      "Wyn|W22|300|9-0O", "Mel|M27|380|12-0O", "Bo|B27|380|12-0XO"});
    const QList<ResultsDivision> divisions =
        divideStandings(computeStandings(sheet, defaultFactors()));
    QStringList shown;
    for (const ResultsDivision &division : divisions) {
        QStringList names;
        for (const StandingRow &row : division.standings)
            names << (row.divisionPlaceText() + QLatin1Char(' ') + row.name).trimmed();
        shown << division.title() + QLatin1String(": ") + names.join(QLatin1String(", "));
    }
    // Adults under 30 in divisions of their own, named by the letter typed, beside the
    // B25 boys who share their group's factors.
    QCOMPARE(shown, (QStringList{"M25: 1 Mel", "M30: 1 Ola", "M35: 1 Mo, 2 Max", "W20: 1 Wyn",
                                 "W50: 1 Wes", "B10: NH Bea", "B25: 1 Bo", "G10: 1 Gia",
                                 "No age group: Nix"}));
    // Anchors are "division-" plus the title, and "division-none" for the vaulters with no group.
    QCOMPARE(divisions.first().anchor(), QStringLiteral("division-M25"));
    QCOMPARE(divisions.last().anchor(), QStringLiteral("division-none"));
}
