// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextConventions.h"

#include <QLocale>
#include <QTest>

#include <clocale>

// Data-driven QtTest cases for the Text helpers. Each foo_data slot fills a table, and QtTest runs
// foo once per row, fetching that row's columns with QFETCH.
class TestTextConventions : public QObject
{
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();
    void numberToSignedText_data();
    void numberToSignedText();
    void numberToFileText_data();
    void numberToFileText();
    void roundHalfEven_data();
    void roundHalfEven();
    void floorToInteger_data();
    void floorToInteger();
    void trimBlanks_data();
    void trimBlanks();
    void upperCase_data();
    void upperCase();
    void substrings_data();
    void substrings();
    void textOrder_data();
    void textOrder();
    void dateText();
    void conversionsIgnoreLocale();
};

void TestTextConventions::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // The rows show that textToNumber reads a leading number and stops at the first character that
    // cannot continue it. Blanks, tabs and line feeds between digits are skipped, and text with no
    // digits reads as 0.
    QTest::newRow("decimal") << "444.5" << 444.5;
    QTest::newRow("trailing hyphen") << "5-" << 5.0;
    QTest::newRow("trailing blank") << "5 " << 5.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // The hyphen after the digits ends the number, so a feet-inches height such as 11-6 yields
    // only its feet, 11.
    QTest::newRow("height text reads feet") << "11-6" << 11.0;
    QTest::newRow("letter stops") << "1x" << 1.0;
    QTest::newRow("leading blank") << " 1" << 1.0;
    // Only a point is a decimal mark. A comma ends the number, so "1,05" reads as 1, not 1.05.
    QTest::newRow("comma stops") << "1,05" << 1.0;
    QTest::newRow("inner blank skipped") << "1 2" << 12.0;
    // Skipped inner blanks let a thousands gap read through: "1 615" becomes 1615.
    QTest::newRow("blank inside thousands") << "1 615" << 1615.0;
    QTest::newRow("tab and line feed skipped") << "1\t6\n1" << 161.0;
    QTest::newRow("graded height text") << " 13-0.3" << 13.0;
    // The first hyphen ends the number, so a date typed year first reads as its year.
    QTest::newRow("file date") << "2010-12-05" << 2010.0;
    QTest::newRow("letter only") << "x" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone blank") << " " << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("no leading zero") << ".5" << 0.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("exponent E") << "1.5E2" << 150.0;
    // Both E and d mark an exponent, and the exponent may carry a sign: 25 × 10^-1 gives 2.5.
    QTest::newRow("exponent d with sign") << "25d-1" << 2.5;
    // An exponent marker with no digits after it is dropped, leaving the mantissa 3.
    QTest::newRow("exponent without digits") << "3E" << 3.0;
    QTest::newRow("factor") << "1.0168" << 1.0168;
}

// QCOMPARE on doubles allows a small relative tolerance. Comparing 17-significant-digit text
// instead fails unless the two doubles are identical.
void TestTextConventions::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Every bit: the factors and heights read here are multiplied and rounded later.
    QCOMPARE(QString::number(Text::textToNumber(text), 'g', 17),
             QString::number(expected, 'g', 17));
}

void TestTextConventions::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Heights are built as feet times 30.48 cm plus inches/12 times 30.48. For example, 12-6 is
    // 365.76 + 15.24 = 381. numberToText must print the short decimal the value stands for, with
    // no trailing zeros and no trailing point.
    QTest::newRow("6 feet") << 6 * 30.48 << "182.88";
    QTest::newRow("12 feet") << 12 * 30.48 << "365.76";
    QTest::newRow("12-6") << 12 * 30.48 + 6.0 / 12 * 30.48 << "381";
    QTest::newRow("12-10") << 12 * 30.48 + 10.0 / 12 * 30.48 << "391.16";
    QTest::newRow("5-6") << 5 * 30.48 + 6.0 / 12 * 30.48 << "167.64";
    QTest::newRow("11 feet") << 11 * 30.48 << "335.28";
    QTest::newRow("below one") << 0.3 << "0.3";
    QTest::newRow("two decimals") << 11.69 << "11.69";
    QTest::newRow("factor") << 1.0168 << "1.0168";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero must print without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative half") << -0.5 << "-0.5";
    QTest::newRow("whole") << 12.0 << "12";
    // Large values print in full, with no exponent form.
    QTest::newRow("large graded height") << 1000000.0 << "1000000";
}

void TestTextConventions::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Text::numberToText(value), expected);
}

void TestTextConventions::numberToSignedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Signed text puts a blank where a non-negative value would carry its sign, so every value has
    // a sign column.
    QTest::newRow("1") << 1.0 << " 1";
    QTest::newRow("12") << 12.0 << " 12";
    QTest::newRow("13") << 13.0 << " 13";
    QTest::newRow("0") << 0.0 << " 0";
    QTest::newRow("-1") << -1.0 << "-1";
    QTest::newRow("factor") << 1.0168 << " 1.0168";
    QTest::newRow("4") << 4.0 << " 4";
    // Below 1, the leading zero is dropped: 0.5 becomes " .5" and -0.5 becomes "-.5".
    QTest::newRow("half") << 0.5 << " .5";
    QTest::newRow("negative half") << -0.5 << "-.5";
    QTest::newRow("0.3") << 0.3 << " .3";
    QTest::newRow("-1.5") << -1.5 << "-1.5";
}

void TestTextConventions::numberToSignedText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Text::numberToSignedText(value), expected);
}

void TestTextConventions::numberToFileText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // File text is the signed text followed by one blank.
    QTest::newRow("0") << 0.0 << " 0 ";
    QTest::newRow("12") << 12.0 << " 12 ";
    QTest::newRow("factor") << 1.0168 << " 1.0168 ";
    QTest::newRow("-1.5") << -1.5 << "-1.5 ";
}

void TestTextConventions::numberToFileText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The text is read back with textToNumber, which skips the leading blank and stops at the
    // trailing one. A format change that lost digits or moved the sign fails the second QCOMPARE.
    const QString text = Text::numberToFileText(value);
    QCOMPARE(text, expected);
    // What is written must read back as the same number.
    QCOMPARE(Text::textToNumber(text), value);
}

void TestTextConventions::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Values that are not exact halves round to the nearest integer: 396.621 goes to 397 and
    // 335.28 to 335.
    QTest::newRow("396.621") << 396.621 << 397.0;
    QTest::newRow("365.76") << 365.76 << 366.0;
    QTest::newRow("335.28") << 335.28 << 335.0;
    // Exact halves go to the even neighbour, so 550.5 goes down to 550 while 335.5 goes up to 336.
    QTest::newRow("550.5 to even below") << 550.5 << 550.0;
    QTest::newRow("444.5 to even below") << 444.5 << 444.0;
    QTest::newRow("335.5 to even above") << 335.5 << 336.0;
    QTest::newRow("336.5 to even below") << 336.5 << 336.0;
    // This value is not a tie, so it rounds up to 1080.
    QTest::newRow("just below 1080") << 1079.9999999999999 << 1080.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    // Negative ties also go to the even neighbour, -2, rather than away from zero.
    QTest::newRow("negative half") << -2.5 << -2.0;
}

void TestTextConventions::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Text::roundHalfEven(value), expected);
}

void TestTextConventions::floorToInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    // floorToInteger rounds toward minus infinity and returns a qint64.
    QTest::newRow("12.5") << 12.5 << qint64(12);
    QTest::newRow("0.98") << 0.98 << qint64(0);
    // Flooring, unlike truncation, takes -0.5 to -1.
    QTest::newRow("negative") << -0.5 << qint64(-1);
    // The result must not be cut to 16 bits: 32808 is above 32767.
    QTest::newRow("beyond 16 bits") << 32808.4 << qint64(32808);
}

void TestTextConventions::floorToInteger()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Text::floorToInteger(value), expected);
}

void TestTextConventions::trimBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // trimBlanks removes only spaces at the two ends.
    QTest::newRow("both ends") << " m37 "
                               << "m37";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("inner blank stays") << " M 37 "
                                       << "M 37";
    // The tab stays, unlike with QString::trimmed, which strips all whitespace.
    QTest::newRow("tab stays") << "M37\t "
                               << "M37\t";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextConventions::trimBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Text::trimBlanks(text), expected);
}

void TestTextConventions::upperCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Only letters change case. Digits, hyphens, blanks and points stay as they are.
    QTest::newRow("age code") << "m37"
                              << "M37";
    QTest::newRow("name") << "adam"
                          << "ADAM";
    QTest::newRow("others stay") << "a-1 b."
                                 << "A-1 B.";
}

void TestTextConventions::upperCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Text::upperCase(text), expected);
}

// kind chooses left, right or mid. position is used only by mid, and the rows read it as 1-based:
// "12-10" from 4 for 2 gives characters 4 and 5, "10".
void TestTextConventions::substrings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inches of 12-10") << "mid"
                                     << "12-10" << 4 << 2 << "10";
    QTest::newRow("inches of 5-6") << "mid"
                                   << "5-6" << 3 << 1 << "6";
    // A start past the end gives empty text.
    QTest::newRow("mid past the end") << "mid"
                                      << "5-6" << 4 << 1 << "";
    // A count that runs past the end is cut to what is left.
    QTest::newRow("mid cut short") << "mid"
                                   << "12-6" << 4 << 2 << "6";
    QTest::newRow("last digit of code") << "right"
                                        << "M37" << 0 << 1 << "7";
    QTest::newRow("year") << "right"
                          << "12-05-2010" << 0 << 4 << "2010";
    // Left and right counts longer than the text return the whole text.
    QTest::newRow("right longer than text") << "right"
                                            << "B9" << 0 << 5 << "B9";
    QTest::newRow("right of empty") << "right"
                                    << "" << 0 << 1 << "";
    QTest::newRow("month and day") << "left"
                                   << "12-05-2010" << 0 << 5 << "12-05";
    QTest::newRow("left zero") << "left"
                               << "M37" << 0 << 0 << "";
    QTest::newRow("left longer than text") << "left"
                                           << "M37" << 0 << 9 << "M37";
}

void TestTextConventions::substrings()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, expected);

    // Any kind other than left or right falls through to midChars.
    if (kind == QLatin1String("left"))
        QCOMPARE(Text::leftChars(text, count), expected);
    else if (kind == QLatin1String("right"))
        QCOMPARE(Text::rightChars(text, count), expected);
    else
        QCOMPARE(Text::midChars(text, position, count), expected);
}

// The rows pin an order by character code with no numeric reading of digits.
void TestTextConventions::textOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1 less, 0 equal, 1 greater

    // A prefix sorts first: "B5" < "B50".
    QTest::newRow("B5 < B50") << "B5"
                              << "B50" << -1;
    // '5' < '9' decides "B50" < "B9", whatever the numbers.
    QTest::newRow("B50 < B9") << "B50"
                              << "B9" << -1;
    QTest::newRow("B10 < B5") << "B10"
                              << "B5" << -1;
    QTest::newRow("M100 < M30") << "M100"
                                << "M30" << -1;
    QTest::newRow("M4 < M40") << "M4"
                              << "M40" << -1;
    // A blank sorts before a digit, a digit before an upper-case letter, and an upper-case letter
    // before a lower-case one. So case matters.
    QTest::newRow("blank before digit") << "M 37"
                                        << "M30" << -1;
    QTest::newRow("ADAM < ANN") << "ADAM"
                                << "ANN" << -1;
    QTest::newRow("equal") << "M45"
                           << "M45" << 0;
    QTest::newRow("case matters") << "m37"
                                  << "M37" << 1;
    // Empty text sorts before any non-empty text.
    QTest::newRow("empty first") << ""
                                 << " " << -1;
    QTest::newRow("digit before letter") << "9"
                                         << "A" << -1;
    QTest::newRow("lower after upper") << "a"
                                       << "Z" << 1;
}

void TestTextConventions::textOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);

    // compareText may return any magnitude, so only its sign is checked. Swapping the arguments
    // must flip the sign, which also holds for equal rows, where the order is 0.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(Text::compareText(a, b)), order);
    QCOMPARE(sign(Text::compareText(b, a)), -order);
}

void TestTextConventions::dateText()
{
    // Dates are written month-day-year, with the month and day padded to two digits.
    QCOMPARE(Text::dateText(QDate(2010, 12, 5)), QStringLiteral("12-05-2010"));
    QCOMPARE(Text::dateText(QDate(2011, 1, 9)), QStringLiteral("01-09-2011"));
}

// The C locale and Qt's default QLocale are both set to German while the conversions run. They are
// restored before any QCOMPARE, because a failing QCOMPARE returns from the slot and would
// otherwise leave the German locale set for the slots that run after it.
void TestTextConventions::conversionsIgnoreLocale()
{
    // A German desktop writes decimals with a comma; the meet and factor files must not.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Holds the default QLocale from before the change, so it can be set back afterwards.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const double read = Text::textToNumber(QStringLiteral("444.5"));
    const QString written = Text::numberToText(1.0168);
    const QString signedText = Text::numberToSignedText(0.5);
    // The order must stay by character code, so "M100" sorts before "M30".
    const bool ordered = Text::compareText(QStringLiteral("M100"), QStringLiteral("M30")) < 0;

    QLocale::setDefault(previous);
    // The C locale is set back to "C" rather than to a saved value.
    std::setlocale(LC_ALL, "C");

    QCOMPARE(read, 444.5);
    QCOMPARE(written, QStringLiteral("1.0168"));
    QCOMPARE(signedText, QStringLiteral(" .5"));
    QVERIFY(ordered);
}

// Runs the slots without creating a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestTextConventions)
#include "tst_textconventions.moc"
