// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/GradeFactors.h"
#include "sheet/MeetSheet.h"
#include "sheet/RowGrading.h"

#include "support/VaulterRows.h"

#include <QTest>

class TestRowGrading : public QObject
{
    Q_OBJECT

private slots:
    void gradeRow_data();
    void gradeRow();
    void regradeSheetWritesOnlyWhatDiffers();
};

void TestRowGrading::gradeRow_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("graded"); // whole centimetres, or "none"

    // clang-format off
    QTest::newRow("no jump yet: the entry's grade") << "M37" << "381" << "12-6" << "397";
    QTest::newRow("cleared the opening height") << "M37" << "381" << "12-6XO" << "397";
    QTest::newRow("bar raised, not yet cleared") << "M37" << "396.24" << "12-6XO (396) X" << "397";
    QTest::newRow("cleared the raised bar") << "M37" << "396.24" << "12-6XO (396) XO" << "412";
    QTest::newRow("make undone") << "M37" << "396.24" << "12-6XO (396) X" << "397";
    QTest::newRow("every make undone") << "M37" << "396.24" << "12-6X" << "412";
    QTest::newRow("height edited after the clearance") << "M37" << "365.76" << "12-6O" << "397";
    QTest::newRow("same whole centimetres: the row's height") << "M37" << "381.4" << "12-6O" << "397";
    QTest::newRow("two groups match, the later decides") << "M45" << "365.76" << "12O" << "420";
    QTest::newRow("half to even") << "B10" << "367" << "12-0.5 (367) O" << "550";
    QTest::newRow("no group matches") << "M100" << "381" << "12-6O" << "none";
    QTest::newRow("no code") << "" << "381" << "12-6O" << "none";
    // A group keeps whole centimetres; its bar was set in inches: 389 is 12-9
    // (388.62 x 1.0168 = 395.15), 382 is 12-6.5 (382.27 x 1.0168 = 388.69).
    QTest::newRow("raised after clearing 12-9") << "M35" << "396.24" << "12-0O (389) O" << "395";
    QTest::newRow("raised after clearing 12-6.5") << "M35" << "396.24" << "12-0O (382) O" << "389";
    // 11-0 is 335.28 cm, kept as (335): graded as set, 335.28 x 1.5 = 502.92, not
    // 335 x 1.5 = 502.5 -> 502, whether the bar still stands there or went up.
    QTest::newRow("cleared group, bar still there") << "B10" << "335.28" << "10-6O (335) O" << "503";
    QTest::newRow("cleared group, bar raised") << "B10" << "350.52" << "10-6O (335) O (351) X" << "503";
    // No whole inch rounds to 336 cm: the nearest quarter inch, 11-0.25, is
    // 335.92 cm (x 1.5 = 503.87).
    QTest::newRow("group no whole inch gives") << "B10" << "350.52" << "10-6O (336) O" << "504";
    QTest::newRow("factors of the clearance's bar") << "W72" << "381" << "11-6O (381) O" << "566";
    // clang-format on
}

void TestRowGrading::gradeRow()
{
    QFETCH(QString, code);
    QFETCH(QString, metric);
    QFETCH(QString, record);
    QFETCH(QString, graded);

    GradeFactors factors;
    factors.fillDefaults();
    const auto result = ::gradeRow(factors, code, metric, record);
    QCOMPARE(result ? result->centimetres : QStringLiteral("none"), graded);
}

void TestRowGrading::regradeSheetWritesOnlyWhatDiffers()
{
    GradeFactors factors;
    factors.fillDefaults();
    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Right"), QStringLiteral("M37"), QStringLiteral("397"),
                  QStringLiteral("12-6O"));
    // A grade left over from an undone make, and one kept from a code no group matches.
    appendVaulter(sheet, QStringLiteral("Undone"), QStringLiteral("M37"), QStringLiteral("450"),
                  QStringLiteral("12-6X"));
    appendVaulter(sheet, QStringLiteral("Unread"), QStringLiteral("37"), QStringLiteral("884"),
                  QStringLiteral("12-6O"));
    int changedCells = 0;
    connect(&sheet, &MeetSheet::itemChanged, this, [&changedCells] { ++changedCells; });

    // Two grades change; the right one is only written again in feet and inches
    // from the product (13-0.3 stored, 13-0.25 now), which is no other grade.
    int gradesChanged = 0;
    QCOMPARE(regradeSheet(sheet, factors, &gradesChanged), 3);
    QCOMPARE(gradesChanged, 2);
    QCOMPARE(changedCells, 5);
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 0), QStringLiteral("397"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 1), QStringLiteral("397"));
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 1), QStringLiteral(" 13-0.25"));
    QCOMPARE(sheet.item(MeetSheet::GradedCentimetresColumn, 2), QString());
    QCOMPARE(sheet.item(MeetSheet::GradedHeightColumn, 2), QString());
    // Graded afresh, nothing is left to change.
    QCOMPARE(regradeSheet(sheet, factors), 0);

    // A factor change reaches every vaulter of the group at once.
    factors.set(1, 1.1);
    QCOMPARE(regradeSheet(sheet, factors), 2);
    QVERIFY(sheet.item(MeetSheet::GradedCentimetresColumn, 0) != QStringLiteral("397"));
}

QTEST_APPLESS_MAIN(TestRowGrading)
#include "tst_rowgrading.moc"
