// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <QTest>

class TestHeightConversion : public QObject
{
    Q_OBJECT

private slots:
    void toCentimetres_data();
    void toCentimetres();
    void halfCentimetreIsExact();
    void noValue_data();
    void noValue();
    void toHeightText_data();
    void toHeightText();
    void metres_data();
    void metres();
    void metresText_data();
    void metresText();

    void gradedHeightText_data();
    void gradedHeightText();
    void gradedAtFactorOneIsTheBar();
};

void TestHeightConversion::toCentimetres_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("centimetres"); // as the metric field shows it

    // A foot is 30.48 cm and an inch 2.54 cm, so "6" gives 6 × 30.48 = 182.88 and "12-6" gives
    // 365.76 + 15.24 = 381.
    QTest::newRow("F") << "6"
                       << "182.88";
    QTest::newRow("FF") << "12"
                        << "365.76";
    QTest::newRow("F-I") << "5-6"
                         << "167.64";
    QTest::newRow("F blank I") << "5 6"
                               << "167.64";
    QTest::newRow("FF-I") << "12-6"
                          << "381";
    QTest::newRow("FF blank I") << "12 6"
                                << "381";
    QTest::newRow("FF-II") << "12-10"
                           << "391.16";
    // With two-digit feet, inches past 11 are taken as they stand: 12 × 30.48 + 15 × 2.54 =
    // 403.86.
    QTest::newRow("inches beyond 11") << "12-15"
                                      << "403.86";
    // A height still being typed already gives a value, the feet alone, so "5" and "5-" both give
    // 152.4.
    QTest::newRow("typing 5") << "5"
                              << "152.4";
    QTest::newRow("typing 5-") << "5-"
                               << "152.4";
    QTest::newRow("typing 5-1") << "5-1"
                                << "154.94";
    QTest::newRow("two chars, trailing blank") << "5 "
                                               << "152.4";
    QTest::newRow("two chars, leading blank") << " 5"
                                              << "152.4";
    QTest::newRow("two chars, negative") << "-5"
                                         << "-152.4";
    // A part that is not a number counts as 0 instead of refusing the text: "12-x" is 12 feet and
    // "1x" is 1 foot.
    QTest::newRow("inches not a number") << "12-x"
                                         << "365.76";
    QTest::newRow("feet not a number") << "x"
                                       << "0";
    QTest::newRow("letter after digit") << "1x"
                                        << "30.48";
    QTest::newRow("nothing a number") << "ab-cd"
                                      << "0";
    // The forms officials write besides the short ones.
    QTest::newRow("one-digit feet, two-digit inches") << "7-10"
                                                      << "238.76";
    QTest::newRow("one-digit feet, blank, two-digit inches") << "7 10"
                                                             << "238.76";
    QTest::newRow("9-10") << "9-10"
                          << "299.72";
    QTest::newRow("6-11") << "6-11"
                          << "210.82";
    QTest::newRow("5-10, once read as 5-1") << "5-10"
                                            << "177.8";
    QTest::newRow("leading zero inches") << "7-05"
                                         << "226.06";
    QTest::newRow("feet and inch marks") << "10'6\""
                                         << "320.04";
    QTest::newRow("marks with a blank") << "10' 6\""
                                        << "320.04";
    QTest::newRow("no inch mark") << "10'6"
                                  << "320.04";
    QTest::newRow("feet mark alone") << "10'"
                                     << "304.8";
    QTest::newRow("two-digit inches with marks") << "9'11\""
                                                 << "302.26";
    QTest::newRow("two apostrophes for inches") << "10'6''"
                                                << "320.04";
    QTest::newRow("typographic marks") << QString::fromUtf8("10\u20196\u201D") << "320.04";
    // Fractional inches are accepted only in the marked form: 12 feet and 6.25 inches are 365.76 +
    // 15.875 = 381.635.
    QTest::newRow("quarter inch") << "12'6.25\""
                                  << "381.635";
}

void TestHeightConversion::toCentimetres()
{
    QFETCH(QString, height);
    QFETCH(QString, centimetres);

    const std::optional<double> value = HeightTextToCentimetres(height);
    QVERIFY(value.has_value());
    // Text::numberToText gives the figure as the metric field shows it, with trailing zeros
    // dropped, as in "381".
    QCOMPARE(Text::numberToText(*value), centimetres);
}

void TestHeightConversion::halfCentimetreIsExact()
{
    // Grading must meet this as an exact half to send it to the even neighbour.
    const std::optional<double> value = HeightTextToCentimetres(QStringLiteral("14-7"));
    QVERIFY(value.has_value());
    // 14 × 30.48 + 7 × 2.54 = 426.72 + 17.78 = 444.5, and 17 significant digits show that no
    // binary error remains.
    QCOMPARE(QString::number(*value, 'g', 17), QStringLiteral("444.5"));
}

void TestHeightConversion::noValue_data()
{
    QTest::addColumn<QString>("height");

    QTest::newRow("empty") << "";
    QTest::newRow("point in second place") << "5.";
    // The short forms refuse decimals, unlike the marked form with its quarter inch in
    // toCentimetres_data.
    QTest::newRow("decimal feet") << "5.6";
    QTest::newRow("decimal inches") << "12-6.5";
    QTest::newRow("three chars, second not a separator") << " 12";
    QTest::newRow("metres") << "3.20";
    QTest::newRow("feet and inches run together") << "106";
    // With one-digit feet the inches must stay below 12, unlike "12-15" with two-digit feet.
    QTest::newRow("one-digit feet, a foot of inches") << "7-12";
    QTest::newRow("marks, a foot of inches") << "10'12\"";
    QTest::newRow("marks with text") << "10'6\"x";
    // Digits from other scripts give no value, even in the marked form.
    QTest::newRow("digits other than 0-9") << QString::fromUtf8("\u0661\u0660'\u0666");
    QTest::newRow("three digits") << "125";
    QTest::newRow("separator in wrong place") << "1-25";
    QTest::newRow("too long") << "12-10x";
}

void TestHeightConversion::noValue()
{
    QFETCH(QString, height);
    QVERIFY(!HeightTextToCentimetres(height).has_value());
}

void TestHeightConversion::toHeightText_data()
{
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("height");

    // Centimetres are divided by 2.54 and split into whole feet and the remaining inches, shown to
    // two decimals with trailing zeros dropped: 397 / 2.54 = 156.30 inches, 13 feet and 0.3.
    QTest::newRow("381") << "381"
                         << " 12-6";
    QTest::newRow("397") << "397"
                         << " 13-0.3";
    QTest::newRow("365") << "365"
                         << " 11-11.7";
    QTest::newRow("304") << "304"
                         << " 9-11.69";
    QTest::newRow("610") << "610"
                         << " 20-0.16";
    QTest::newRow("30") << "30"
                        << " 0-11.81";
    QTest::newRow("0") << "0"
                       << " 0-0";
    QTest::newRow("empty") << ""
                           << " 0-0";
    QTest::newRow("566") << "566"
                         << " 18-6.83";
    QTest::newRow("444") << "444"
                         << " 14-6.8";
    // Feet are rounded down, so -1 cm, which is -0.39 inches, becomes -1 foot and 11.61 inches; a
    // positive height has a blank where the sign would be.
    QTest::newRow("negative") << "-1"
                              << "-1-11.61";
    // Beyond 16-bit feet: the true feet are shown rather than a wrapped number.
    QTest::newRow("1000000") << "1000000"
                             << " 32808-4.79";
}

void TestHeightConversion::toHeightText()
{
    QFETCH(QString, centimetres);
    QFETCH(QString, height);
    QCOMPARE(CentimetresToHeightText(centimetres), height);
}

void TestHeightConversion::metres_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("centimetres"); // -1: no value

    QTest::newRow("point") << "3.20" << 320;
    QTest::newRow("comma") << "3,20" << 320;
    // A single decimal is tenths of a metre, so 3.2 is 320 cm; a comma works as well as a point.
    QTest::newRow("one decimal is tenths") << "3.2" << 320;
    QTest::newRow("one decimal, comma") << "3,2" << 320;
    QTest::newRow("whole metres") << "3" << 300;
    QTest::newRow("under a metre") << "0.85" << 85;
    QTest::newRow("centimetres past the tenth") << "3.05" << 305;
    // At most two decimals are read, so a millimetre gives no value, and "320" is refused rather
    // than taken as centimetres.
    QTest::newRow("a millimetre") << "3.205" << -1;
    QTest::newRow("feet and inches") << "10-6" << -1;
    QTest::newRow("centimetres alone") << "320" << -1;
    QTest::newRow("two points") << "3.2.0" << -1;
    QTest::newRow("point, nothing after") << "3." << -1;
    QTest::newRow("nothing before the point") << ".20" << -1;
    QTest::newRow("blank around") << " 3.20" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestHeightConversion::metres()
{
    QFETCH(QString, height);
    QFETCH(int, centimetres);

    const std::optional<double> value = heightTextToCentimetres(height, HeightUnit::Metres);
    if (centimetres < 0) {
        QVERIFY(!value.has_value());
        return;
    }
    QVERIFY(value.has_value());
    // Exact, so that a bar typed and a bar raised to compare equal.
    QCOMPARE(*value, double(centimetres));
    // A feet and inches meet reads none of them as metres.
    QVERIFY(!heightTextToCentimetres(height, HeightUnit::FeetInches).has_value() ||
            height == QLatin1String("3"));
}

void TestHeightConversion::metresText_data()
{
    QTest::addColumn<double>("centimetres");
    QTest::addColumn<QString>("text");

    // Always two decimals, so 305 cm is 3.05 and 0 is 0.00.
    QTest::newRow("a bar") << 320.0 << "3.20";
    QTest::newRow("centimetres under ten") << 305.0 << "3.05";
    QTest::newRow("graded, rounded") << 332.6 << "3.33";
    // 332.5 cm is 3.325 m, exactly halfway, and goes to the even 3.32, while 332.6 rounds up to
    // 3.33.
    QTest::newRow("half to even") << 332.5 << "3.32";
    QTest::newRow("under a metre") << 85.0 << "0.85";
    QTest::newRow("zero") << 0.0 << "0.00";
}

void TestHeightConversion::metresText()
{
    QFETCH(double, centimetres);
    QFETCH(QString, text);
    QCOMPARE(::metresText(centimetres), text);
}

void TestHeightConversion::gradedHeightText_data()
{
    QTest::addColumn<double>("centimetres");
    QTest::addColumn<QString>("height");
    // Graded heights are rounded to a quarter inch, and a whole inch shows no fraction: 396.24 /
    // 2.54 is exactly 156 inches, 13-0.
    QTest::newRow("13-0 exactly") << 396.24 << " 13-0";
    // 381 × 1.041 = 396.621 cm, which is 156.15 inches or 13 feet 0.15, and the nearest quarter is
    // 0.25.
    QTest::newRow("M37 at 12-6, 396.62") << 381 * 1.041 << " 13-0.25";
    // An eighth of an inch lies halfway between 0 and a quarter, so it goes to the even 0.
    QTest::newRow("half a quarter goes even") << 2.54 * 0.125 << " 0-0";
    // 365.5 / 2.54 = 143.90 inches, or 11 feet 11.90; rounding to 12 inches carries over into
    // 12-0.
    QTest::newRow("11.9 inches carry into the foot") << 365.5 << " 12-0";
    // 289.56 × 1.0263 = 297.18 cm, about 117.00 inches, which is 9 feet 9.
    QTest::newRow("W37 at 9-6") << 289.56 * 1.0263 << " 9-9";
    QTest::newRow("0") << 0.0 << " 0-0";
}

void TestHeightConversion::gradedHeightText()
{
    QFETCH(double, centimetres);
    QFETCH(QString, height);
    QCOMPARE(::gradedHeightText(centimetres), height);
}

// With a factor of 1 the graded height is the bar cleared, for every bar typed.
void TestHeightConversion::gradedAtFactorOneIsTheBar()
{
    // 25 feet by 12 inches gives 300 bars, from 0-0 to 24-11; value_or(-1) makes a bar that fails
    // to parse show up as a mismatch instead of stopping the loop.
    for (int feet = 0; feet < 25; ++feet) {
        for (int inches = 0; inches < 12; ++inches) {
            const QString typed = QString::number(feet) + '-' + QString::number(inches);
            const double centimetres = HeightTextToCentimetres(typed).value_or(-1);
            // Multiplying by 1.0 matches grading with a factor of 1, and the result must be the
            // typed bar with its leading blank and no fraction.
            QCOMPARE(::gradedHeightText(centimetres * 1.0), ' ' + typed);
        }
    }
}

QTEST_APPLESS_MAIN(TestHeightConversion)
#include "tst_heightconversion.moc"
