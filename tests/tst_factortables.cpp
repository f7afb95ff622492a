// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/FactorTable.h"

#include "grading/YearOfAgeTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The factor boxes in order, as the group names beside them read.
const QStringList BoxNames = {
    "M30", "M35", "M40", "M45", "M50",  "M55", "M60", "M65", "M70", "M75",
    "M80", "M85", "M90", "M95", "M100", "W30", "W35", "W40", "W45", "W50",
    "W55", "W60", "W65", "W70", "W75",  "W80", "W85", "W90", "W95", "W100",
    "B5",  "B10", "B15", "B20", "B25",  "G5",  "G10", "G15", "G20", "G25",
};

// Factor index and value, set over a start set of factors.
using Edits = QList<QPair<int, double>>;

// Tests the grading factor tables: the world masters 2023 table against the JSON data file it is
// read from, where it falls back to issued factors, how it equals the first-start factors, the
// issued table's out-of-order list, the errors from unreadable JSON, the label a set of factors
// earns, and the box names. Box index i follows BoxNames, with index 40 as the spare box after
// them. withTable copies onto a start set only the boxes a table holds a value for. defaults gives
// the issued set that the label rows start from before their edits are applied.
GradeFactors withTable(const FactorTable &table, GradeFactors factors)
{
    for (int i = 0; i < GradeFactors::Count; ++i) {
        // A box the table lacks keeps the start factor, so a table with no values returns the
        // start set unchanged.
        if (table.hasValue(i))
            factors.set(i, table.value(i));
    }
    return factors;
}

// fillDefaults gives the issued factors; issuedNamesItsFactorsOutOfOrder checks them box by box
// against FactorTable::issued().
GradeFactors defaults()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

} // namespace

// Each slot is a Qt Test case; a slot ending in _data fills the rows that its namesake then runs
// once per row.
class TestFactorTables : public QObject
{
    Q_OBJECT

private slots:
    void worldMastersMatchesTheDataFile_data();
    void worldMastersMatchesTheDataFile();
    void worldMastersTakesIssuedFactorsWhereItHasNone();
    void worldMastersIsTheFirstStart();
    void issuedNamesItsFactorsOutOfOrder();
    void unreadableTable_data();
    void unreadableTable();
    void label_data();
    void label();
    void names();
};

// Builds one row per box from the file's "factors" object, keyed first by "m" or "f" and then by
// the age as text. Boys (B) read the men's series and girls (G) the women's: B15 gives male true,
// so it reads "m" and age "15", and W45 reads "f" and "45".
void TestFactorTables::worldMastersMatchesTheDataFile_data()
{
    QFile file(QStringLiteral(VAULTRIX_FACTOR_DATA));
    // A failure here stops the run before any row is added, and names the file that could not be
    // opened.
    QVERIFY2(file.open(QIODevice::ReadOnly), VAULTRIX_FACTOR_DATA);
    const QJsonObject factors =
        QJsonDocument::fromJson(file.readAll()).object().value("factors").toObject();
    QVERIFY(!factors.isEmpty());

    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("expected"); // a double, or null for no value
    // Anything in the file other than a number or null fails under the box's name; null becomes an
    // invalid QVariant, which the test reads as "expect the issued factor".
    auto addRow = [&](int index, const QString &name, const QString &sex, int age) {
        const QJsonValue entry = factors.value(sex).toObject().value(QString::number(age));
        QVERIFY2(entry.isDouble() || entry.isNull(), qPrintable(name));
        QTest::newRow(qPrintable(name))
            << index << (entry.isNull() ? QVariant() : QVariant(entry.toDouble()));
    };
    // Index and name come from one list, so row i checks table.value(i) against the entry named
    // BoxNames[i].
    for (int index = 0; index < BoxNames.size(); ++index) {
        const QString name = BoxNames.at(index);
        const bool male = name.startsWith('M') || name.startsWith('B');
        addRow(index, name, male ? "m" : "f", name.mid(1).toInt());
    }
    // The spare is the upper anchor of G25: five years on.
    addRow(40, "spare", "f", 30);
}

void TestFactorTables::worldMastersMatchesTheDataFile()
{
    QFETCH(int, index);
    QFETCH(QVariant, expected);
    const FactorTable &table = FactorTable::worldMasters2023();
    // error() is checked first, so a load failure reports its own message rather than a chain of
    // wrong values.
    QVERIFY2(table.error().isEmpty(), qPrintable(table.error()));
    // Where the table has none, the issued factor, so that the table is one whole set.
    QVERIFY(table.hasValue(index));
    // QCOMPARE on doubles compares fuzzily, so file values and table values need not match bit for
    // bit.
    QCOMPARE(table.value(index),
             expected.isValid() ? expected.toDouble() : FactorTable::issued().value(index));
}

// Works out which boxes the year-of-age table has no factor for, using the same
// name-to-sex-and-age rule as the data rows; the spare maps to f 30.
void TestFactorTables::worldMastersTakesIssuedFactorsWhereItHasNone()
{
    const FactorTable &table = FactorTable::worldMasters2023();
    QStringList fromIssued;
    for (int i = 0; i < GradeFactors::Count; ++i) {
        const QString name = BoxNames.value(i, "spare");
        const bool male = name.startsWith('M') || name.startsWith('B');
        const int age = i == 40 ? 30 : name.mid(1).toInt();
        // A factor that tests false counts as missing, and the 2023 table fills that box from the
        // issued set.
        if (!YearOfAgeTable::worldMasters2023().factor(
                male ? YearOfAgeTable::Sex::Men : YearOfAgeTable::Sex::Women, age))
            fromIssued << name;
    }
    // Only the two youngest boys' and girls' boxes lack a year-of-age factor.
    QCOMPARE(fromIssued, QStringList({"B5", "B10", "G5", "G10"}));
    QCOMPARE(table.title(), QStringLiteral("World masters 2023 (pole vault)"));
    // The worked check of the table: M50 grades 381 cm by 1.207.
    QCOMPARE(table.value(4), 1.207);
}

// fillFirstStart must give exactly the 2023 table, box by box, and that set counts as graded by
// year of age while the issued defaults do not.
void TestFactorTables::worldMastersIsTheFirstStart()
{
    GradeFactors first;
    first.fillFirstStart();
    const FactorTable &table = FactorTable::worldMasters2023();
    for (int i = 0; i < GradeFactors::Count; ++i)
        QCOMPARE(first.at(i), table.value(i));
    QVERIFY(first.gradesByYearOfAge());
    QVERIFY(table.isExactly(first));
    QVERIFY(!defaults().gradesByYearOfAge());
    // One box changed and back: by year of age again.
    first.set(1, 1.02);
    QVERIFY(!first.gradesByYearOfAge());
    // 1.0129 is the M35 value the data file holds (unreadableTable deletes it as "35": 1.0129), so
    // putting it back makes the set match the table again.
    first.set(1, 1.0129);
    QVERIFY(first.gradesByYearOfAge());
}

void TestFactorTables::issuedNamesItsFactorsOutOfOrder()
{
    // outOfOrder names each flagged box with its factor; the issued table flags three boxes and
    // the 2023 table none.
    QCOMPARE(FactorTable::issued().outOfOrder(),
             QStringList({"W35 1.82", "W75 1.0333", "W80 1.4342"}));
    QVERIFY(FactorTable::worldMasters2023().outOfOrder().isEmpty());
    const FactorTable &table = FactorTable::issued();
    QCOMPARE(table.title(), QStringLiteral("Issued factors"));
    const GradeFactors issued = defaults();
    for (int i = 0; i < GradeFactors::Count; ++i) {
        QVERIFY(table.hasValue(i));
        QCOMPARE(table.value(i), issued.at(i));
    }
    QCOMPARE(table.value(16), 1.82); // W35 as issued, doubt and all
    // The spare is 0 in the issued set, yet hasValue still holds for it in the loop above.
    QCOMPARE(table.value(40), 0.0);
    // tables() lists the issued table first and the 2023 table second.
    QCOMPARE(FactorTable::tables().size(), 2);
    QCOMPARE(FactorTable::tables().at(0).title(), table.title());
    QCOMPARE(FactorTable::tables().at(1).title(), FactorTable::worldMasters2023().title());
}

// Each row spoils the real data file in one way and names the part of the error it must produce.
// QByteArray::replace changes every match, so each row depends on that text appearing in the file.
// A string "1.207" fails the M50 box (value(4) is 1.207) with the same message as a non-positive
// value; 1.3446 is f 15 and 4.4938 is f 100.
void TestFactorTables::unreadableTable_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QByteArray whole;
    {
        QFile file(QStringLiteral(VAULTRIX_FACTOR_DATA));
        QVERIFY(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
    }
    QTest::newRow("empty") << QByteArray() << "not readable JSON";
    // The first 200 bytes end inside the object, so the parse fails.
    QTest::newRow("cut short") << whole.left(200) << "not readable JSON";
    QTest::newRow("no factors") << QByteArray(R"({"source": "x"})") << "no \"factors\" object";
    QTest::newRow("no men") << QByteArray(R"({"factors": {"f": {}}})") << "no \"m\" series";
    QByteArray noM35 = whole;
    noM35.replace("\"35\": 1.0129,", "");
    QTest::newRow("missing age") << noM35 << "no entry for m 35";
    QByteArray text = whole;
    text.replace("1.207", "\"1.207\"");
    QTest::newRow("text") << text << "m 50 is not a factor above 0";
    QByteArray zero = whole;
    zero.replace("1.3446", "0");
    QTest::newRow("zero") << zero << "f 15 is not a factor above 0";
    // The percentage needs the height each sex is graded against.
    QByteArray noStandard = whole;
    noStandard.replace("\"standard_m\"", "\"standards\"");
    QTest::newRow("no standard") << noStandard << "no standard height for \"m\"";
    QByteArray negative = whole;
    negative.replace("4.4938", "-4.4938");
    QTest::newRow("negative") << negative << "f 100 is not a factor above 0";
}

void TestFactorTables::unreadableTable()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const FactorTable table = FactorTable::fromWorldMastersJson(json, "T", "t");
    QVERIFY2(table.error().contains(error), qPrintable(table.error()));
    // A failed read leaves no box with a value, not even one taken from the issued set.
    for (int i = 0; i < GradeFactors::Count; ++i)
        QVERIFY(!table.hasValue(i));
    QVERIFY(!table.isInForce(defaults()));
}

// Each row starts from the issued set, or from the 2023 table laid over it, applies its edits in
// order, and expects the label that labelFor returns.
void TestFactorTables::label_data()
{
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<bool>("worldMasters"); // start from the 2023 table, else the issued
    QTest::addColumn<QString>("label");
    QTest::newRow("issued") << Edits() << false << "Factors: issued";
    QTest::newRow("2023") << Edits() << true << "Factors: world masters 2023 by year of age";
    // Issued M35 is 1.0168 (the last two rows rely on it), so 1.0169 differs.
    QTest::newRow("M35 by hand") << Edits{{1, 1.0169}} << false << "Factors: edited";
    QTest::newRow("2023, W35 by hand") << Edits{{16, 1.0025}} << true << "Factors: edited";
    QTest::newRow("spare set") << Edits{{40, 1.0}} << false << "Factors: edited";
    // The 2023 set takes its spare from f 30 in the file, so 0 departs from it.
    QTest::newRow("2023, spare at 0") << Edits{{40, 0.0}} << true << "Factors: edited";
    // Any box edited makes a table of the official's own, those the 2023 table takes
    // from the issued one too: then the B5 and G10 boxes grade.
    QTest::newRow("2023, B5 and G10 by hand")
        << Edits{{30, 3.0}, {36, 2.0}} << true << "Factors: edited";
    // Setting B5 to 3.0 and then back to 5.0 ends on the value the 2023 set holds, so the label
    // does not stay "edited".
    QTest::newRow("2023, B5 back as it was")
        << Edits{{30, 3.0}, {30, 5.0}} << true << "Factors: world masters 2023 by year of age";
    // Equal in the 15 digits the factor file keeps, so equal after a restart.
    QTest::newRow("below the file's digits")
        << Edits{{1, 1.0168 + 1e-16}} << false << "Factors: issued";
    // 1.01680000000001 differs from 1.0168 at the 15th significant digit, which the file keeps, so
    // this edit counts.
    QTest::newRow("at the 15th digit")
        << Edits{{1, 1.01680000000001}} << false << "Factors: edited";
}

void TestFactorTables::label()
{
    QFETCH(Edits, edits);
    QFETCH(bool, worldMasters);
    QFETCH(QString, label);
    GradeFactors factors = defaults();
    // withTable keeps the issued value where the 2023 table has none, just as that table's value()
    // reports for those boxes.
    if (worldMasters)
        factors = withTable(FactorTable::worldMasters2023(), factors);
    for (const auto &edit : edits)
        factors.set(edit.first, edit.second);
    QCOMPARE(FactorTable::labelFor(factors), label);
}

// factorName gives each visible box its group name and gives the spare a phrase of its own.
void TestFactorTables::names()
{
    for (int i = 0; i < BoxNames.size(); ++i)
        QCOMPARE(FactorTable::factorName(i), BoxNames.at(i));
    QCOMPARE(FactorTable::factorName(40), QStringLiteral("the hidden upper anchor of G25"));
}

// Runs the cases with no application object, since no case here needs an event loop.
QTEST_APPLESS_MAIN(TestFactorTables)
#include "tst_factortables.moc"
