// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/TextReading.h"

#include "grading/FactorSeries.h"
#include "sheet/MeetSheet.h"
#include "sheet/RowReading.h"

#include <QTest>

// Each reader returns a TextReading. plain tells whether the text was read without comment, and
// note holds the message shown otherwise.
class TestTextReading : public QObject
{
    Q_OBJECT

private slots:
    void height_data();
    void height();
    void metricHeight_data();
    void metricHeight();
    void ageCode_data();
    void ageCode();
    void number_data();
    void number();
    void row_data();
    void row();
    void groupNames();
    void issuedFactorsOutOfOrder();
    void seriesOrder_data();
    void seriesOrder();

private:
    // Adds the text and note columns shared by every single-text data table.
    void addReadingColumns();
    void checkReading(const TextReading &reading);
};

void TestTextReading::addReadingColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note"); // empty: reads plainly
}

// Fetches note from the current row. An empty note requires plain to be true and the note to be
// empty. Any other note requires plain to be false and the note to match exactly.
void TestTextReading::checkReading(const TextReading &reading)
{
    QFETCH(QString, note);
    QCOMPARE(reading.plain, note.isEmpty());
    QCOMPARE(reading.note, note);
}

// Heights in feet and inches may be typed as 12-6, 5 6 or bare feet. Empty text reads plainly.
void TestTextReading::height_data()
{
    addReadingColumns();
    const QString stays =
        QStringLiteral("Not a height in feet and inches: type 10-6, 10 6 or 10'6\"");
    const QString reads = QStringLiteral("Not a height in feet and inches: reads as %1 cm");
    QTest::newRow("nothing typed") << ""
                                   << "";
    QTest::newRow("12-6") << "12-6"
                          << "";
    QTest::newRow("5 6") << "5 6"
                         << "";
    QTest::newRow("12-10") << "12-10"
                           << "";
    QTest::newRow("6") << "6"
                       << "";
    QTest::newRow("blank 5") << " 5"
                             << "";
    // When the text is not a height, one kind of note gives the centimetres the text will be taken
    // as: "12-x" is 12 × 30.48 = 365.76, "1x" is 30.48 and "-5" is -152.4.
    QTest::newRow("letters") << "x" << reads.arg("0");
    QTest::newRow("ab-cd") << "ab-cd" << reads.arg("0");
    QTest::newRow("12-x") << "12-x" << reads.arg("365.76");
    QTest::newRow("1x") << "1x" << reads.arg("30.48");
    QTest::newRow("-5") << "-5" << reads.arg("-152.4");
    // The other kind of note only shows the accepted forms, without a value.
    QTest::newRow("5.") << "5." << stays;
    QTest::newRow("12-6.5") << "12-6.5" << stays;
    QTest::newRow("abc") << "abc" << stays;
    // No bar has stood above 21 feet: two digits are feet and inches run together.
    QTest::newRow("96") << "96"
                        << "Height 96 is 96 feet: type 9-6 for 9 feet 6 inches";
    QTest::newRow("86") << "86"
                        << "Height 86 is 86 feet: type 8-6 for 8 feet 6 inches";
    QTest::newRow("22") << "22"
                        << "Height 22 is 22 feet: type 2-2 for 2 feet 2 inches";
    // 21 feet is the top bar and is accepted with or without "-0". Anything above it, such as
    // 21-1, gets a note.
    QTest::newRow("21, the highest bar") << "21"
                                         << "";
    QTest::newRow("21-0") << "21-0"
                          << "";
    QTest::newRow("21-1") << "21-1"
                          << "Height 21-1 is above 21 feet, higher than any bar";
    QTest::newRow("25-6") << "25-6"
                          << "Height 25-6 is above 21 feet, higher than any bar";
    // Zero, with or without inches, is rejected. 0-1 is the lowest height accepted.
    QTest::newRow("0") << "0"
                       << "Height 0 is no bar: type feet and inches, such as 10-6";
    QTest::newRow("0-0") << "0-0"
                         << "Height 0-0 is no bar: type feet and inches, such as 10-6";
    QTest::newRow("0-1, the lowest") << "0-1"
                                     << "";
}

void TestTextReading::height()
{
    QFETCH(QString, text);
    checkReading(readHeightText(text));
}

// In metres, a point or a comma may mark the decimals, and up to two decimals are accepted.
void TestTextReading::metricHeight_data()
{
    addReadingColumns();
    const QString notMetres = QStringLiteral("Not a height in metres: type 3.20, 3,20 or 3.2");
    QTest::newRow("nothing typed") << ""
                                   << "";
    QTest::newRow("3.20") << "3.20"
                          << "";
    QTest::newRow("3,20") << "3,20"
                          << "";
    QTest::newRow("3.2") << "3.2"
                         << "";
    // A third decimal is refused, since bars are set in whole centimetres.
    QTest::newRow("3.205") << "3.205"
                           << "Bars are set in whole centimetres: type 3.20, 3,20 or 3.2";
    QTest::newRow("feet and inches in a metric meet") << "10-6" << notMetres;
    // Feet-inches text and centimetres get the same "not metres" note.
    QTest::newRow("centimetres") << "320" << notMetres;
    // No bar is above 6.40 m, and none is at 0.
    QTest::newRow("6.40 is a bar") << "6.40"
                                   << "";
    QTest::newRow("6.41") << "6.41"
                          << "Height 6.41 m is above 6.40 m, higher than any bar";
    QTest::newRow("7") << "7"
                       << "Height 7 m is above 6.40 m, higher than any bar";
    // A zero typed with the comma, 0,00, is refused like 0.
    QTest::newRow("0") << "0"
                       << "Height 0 is no bar: type metres, such as 3.20";
    QTest::newRow("0,00") << "0,00"
                          << "Height 0,00 is no bar: type metres, such as 3.20";
}

void TestTextReading::metricHeight()
{
    QFETCH(QString, text);
    checkReading(readHeightText(text, HeightUnit::Metres));
}

// An age code is a group letter followed by an age that must name an existing group. Case does not
// matter, and empty text reads plainly.
void TestTextReading::ageCode_data()
{
    addReadingColumns();
    QTest::newRow("nothing typed") << ""
                                   << "";
    QTest::newRow("M37") << "M37"
                         << "";
    QTest::newRow("lower case") << "m42"
                                << "";
    QTest::newRow("B50, not an age of any group") << "B50"
                                                  << "No age group matches B50: not graded";
    QTest::newRow("M100") << "M100"
                          << "No age group matches M100: not graded";
    QTest::newRow("M3") << "M3"
                        << "No age group matches M3: not graded";
    QTest::newRow("letter unknown") << "X37"
                                    << "No age group matches X37: not graded";
    // A leading blank is not skipped. The note quotes the text as typed, hence the double blank.
    QTest::newRow("blank first") << " M37"
                                 << "No age group matches  M37: not graded";
}

void TestTextReading::ageCode()
{
    QFETCH(QString, text);
    checkReading(readAgeCode(text));
}

// The factor file's own form, with a leading blank, reads plainly.
void TestTextReading::number_data()
{
    addReadingColumns();
    QTest::newRow("1.0168") << "1.0168"
                            << "";
    QTest::newRow("as the factor file writes it") << " 1.0168"
                                                  << "";
    QTest::newRow("-.5") << "-.5"
                         << "";
    QTest::newRow("exponent") << "1E-3"
                              << "";
    // Empty or all-blank text and partly read text are noted. Each note gives the value the text
    // will be taken as: "1.2x" and "1.2.3" both give 1.2.
    QTest::newRow("empty") << ""
                           << "Empty: reads as 0";
    QTest::newRow("blanks") << "   "
                            << "Empty: reads as 0";
    QTest::newRow("letters") << "abc"
                             << "Not a number: reads as 0";
    QTest::newRow("letter after") << "1.2x"
                                  << "Not a number: reads as 1.2";
    QTest::newRow("two points") << "1.2.3"
                                << "Not a number: reads as 1.2";
    QTest::newRow("exponent without digits") << "2e"
                                             << "Not a number: reads as 2";
}

void TestTextReading::number()
{
    QFETCH(QString, text);
    checkReading(readNumberText(text));
}

// A row's notes are joined with "; ", age first, then height. A missing code and a missing height
// each get their own note.
void TestTextReading::row_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("note");
    QTest::newRow("plain, code trimmed as a make trims it") << " M37 "
                                                            << "12-6"
                                                            << "";
    QTest::newRow("both") << "M100"
                          << "12-x"
                          << "No age group matches M100: not graded; Not a height in feet and "
                             "inches: reads as 365.76 cm";
    QTest::newRow("missing") << ""
                             << ""
                             << "No age code: not graded; No height: reads as 0 cm";
}

// A plain row is placed first, so the row under test sits at index 1. This checks that readRow
// reads the row at the index it is given, and that row 0 still reads plainly.
void TestTextReading::row()
{
    QFETCH(QString, age);
    QFETCH(QString, feet);
    MeetSheet sheet;
    VaulterRow plain;
    plain.ageCode = QStringLiteral("W40");
    plain.heightText = QStringLiteral("10");
    sheet.appendRow(plain);
    VaulterRow tested;
    tested.ageCode = age;
    tested.heightText = feet;
    sheet.appendRow(tested);
    QVERIFY(readRow(sheet, 0).plain);
    checkReading(readRow(sheet, 1));
}

// Group indices run in 5-year steps within each letter: 0–14 are M30–M100, 15–29 are W30–W100,
// 30–34 are B5–B25 and 35–39 are G5–G25.
void TestTextReading::groupNames()
{
    const QStringList expected = {"M30", "M35", "M100", "W30", "W100", "B5", "B25", "G5", "G25"};
    const int indices[] = {0, 1, 14, 15, 29, 30, 34, 35, 39};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(FactorSeries::groupName(indices[k]), expected.at(k));
}

// The default factors already break the W order in three places. W35 (16) is above W40, while W75
// (24) and W80 (25) are each below W70. Every other group must have an empty note, and a failure
// message names the group and its note.
void TestTextReading::issuedFactorsOutOfOrder()
{
    GradeFactors factors;
    factors.fillDefaults();
    const auto notes = FactorSeries::notes(factors);
    const QString rise = QStringLiteral(": in the W groups the factors rise with age. Nothing "
                                        "was changed.");
    for (int i = 0; i < GradeFactors::GroupCount; ++i) {
        if (i == 16)
            QCOMPARE(notes[i], "W35 at 1.82 is above W40 at 1.1451" + rise);
        else if (i == 24)
            QCOMPARE(notes[i], "W75 at 1.0333 is below W70 at 1.7854" + rise);
        else if (i == 25)
            QCOMPARE(notes[i], "W80 at 1.4342 is below W70 at 1.7854" + rise);
        else
            QVERIFY2(notes[i].isEmpty(), qPrintable(FactorSeries::groupName(i) + notes[i]));
    }
}

// Each row sets one factor on top of the defaults. marked lists, in index order, every group that
// gets a note, and noteOf picks the group whose note text is checked.
void TestTextReading::seriesOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<int>("noteOf");
    QTest::addColumn<QString>("note");
    // A slip of the hand in the middle of a series marks that box only.
    QTest::newRow("M50 ten times over")
        << 4 << 12.272 << QStringList{"M50", "W35", "W75", "W80"} << 4
        << "M50 at 12.272 is above M55 at 1.3182: in the M groups the factors rise with age. "
           "Nothing was changed.";
    // Two boxes that contradict each other, neither more likely the slip: both.
    QTest::newRow("B10 above B5")
        << 31 << 6.0 << QStringList{"W35", "W75", "W80", "B5", "B10"} << 30
        << "B5 at 5 is below B10 at 6: in the B groups the factors fall with age. Nothing was "
           "changed.";
    QTest::newRow("B10 above B5, B10's note")
        << 31 << 6.0 << QStringList{"W35", "W75", "W80", "B5", "B10"} << 31
        << "B10 at 6 is above B5 at 5: in the B groups the factors fall with age. Nothing was "
           "changed.";
    // Mending W35 leaves the two W75 and W80 marked.
    QTest::newRow("W35 mended") << 16 << 1.05 << QStringList{"W75", "W80"} << 16 << "";
    // Equal neighbours keep the order.
    QTest::newRow("G10 equal to G5") << 36 << 5.0 << QStringList{"W35", "W75", "W80"} << 36 << "";
    // W80 above W85: either may be the slip, so both are marked.
    QTest::newRow("W80 above W85")
        << 25 << 3.5 << QStringList{"W35", "W75", "W80", "W85"} << 25
        << "W80 at 3.5 is above W85 at 3.202: in the W groups the factors rise with age. "
           "Nothing was changed.";
}

void TestTextReading::seriesOrder()
{
    QFETCH(int, index);
    QFETCH(double, factor);
    QFETCH(QStringList, marked);
    QFETCH(int, noteOf);
    QFETCH(QString, note);
    GradeFactors factors;
    factors.fillDefaults();
    // The three default W notes stay in every row unless the row's change mends one of them.
    factors.set(index, factor);
    const auto notes = FactorSeries::notes(factors);
    // found is filled in ascending index order, so the comparison with marked also checks the
    // order.
    QStringList found;
    for (int i = 0; i < GradeFactors::GroupCount; ++i) {
        if (!notes[i].isEmpty())
            found << FactorSeries::groupName(i);
    }
    QCOMPARE(found, marked);
    QCOMPARE(notes[noteOf], note);
}

QTEST_APPLESS_MAIN(TestTextReading)
#include "tst_textreading.moc"
