// SPDX-License-Identifier: GPL-3.0-or-later
// HeightTextToCentimetres on any text, checked against the five short forms and the
// forms officials write besides them, written out one by one; and CentimetresToHeightText, whose feet and inches must give back the
// centimetres they came from.
#include "FuzzCheck.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr double CentimetresPerFoot = 30.48;

bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-');
}

double piece(const QString &text, int from, int length)
{
    return Text::textToNumber(text.mid(from - 1, length));
}

double feetAndInches(double feet, double inches)
{
    return feet * CentimetresPerFoot + inches / 12 * CentimetresPerFoot;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Feet and inch marks, read character by character: blanks, one or two digits of
// feet, blanks, a feet mark, then optionally blanks, one or two digits of inches
// with decimals, blanks and an inch mark, then blanks to the end.
std::optional<double> markedForm(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto blanks = [&] {
        while (i < n && t[i] == QLatin1Char(' '))
            ++i;
    };
    auto digits = [&](qsizetype most) {
        const qsizetype start = i;
        while (i < n && isDigit(t[i]) && i - start < most)
            ++i;
        return t.mid(start, i - start);
    };
    blanks();
    const QString feet = digits(2);
    if (feet.isEmpty() || (i < n && isDigit(t[i])))
        return std::nullopt;
    blanks();
    if (i == n || !(t[i] == QLatin1Char('\'') || t[i] == QChar(0x2019) || t[i] == QChar(0x2032)))
        return std::nullopt;
    ++i;
    blanks();
    QString inches = digits(2);
    if (!inches.isEmpty()) {
        if (i < n && isDigit(t[i]))
            return std::nullopt;
        if (i + 1 < n && t[i] == QLatin1Char('.') && isDigit(t[i + 1])) {
            ++i;
            inches += QLatin1Char('.') + digits(n);
        }
        blanks();
        if (t.mid(i, 2) == QLatin1String("''"))
            i += 2;
        else if (i < n && (t[i] == QLatin1Char('"') || t[i] == QChar(0x201D) ||
                           t[i] == QChar(0x2033)))
            ++i;
        blanks();
    }
    if (i != n)
        return std::nullopt;
    const double inchValue = inches.isEmpty() ? 0 : inches.toDouble();
    if (inchValue >= 12)
        return std::nullopt;
    return feetAndInches(feet.toDouble(), inchValue);
}

// One digit of feet, a separator and two digits of inches below 12.
std::optional<double> oneDigitFeetForm(const QString &t)
{
    if (t.size() != 4 || !isDigit(t[0]) || !isSeparator(t[1]) || !isDigit(t[2]) ||
        !isDigit(t[3]))
        return std::nullopt;
    const double inches = t.mid(2).toDouble();
    if (inches >= 12)
        return std::nullopt;
    return feetAndInches(t.left(1).toDouble(), inches);
}

std::optional<double> shortForm(const QString &t);

// F, FF, F s I, FF s I, FF s II: told by the length and where the separator stands;
// then the forms officials write besides those.
std::optional<double> expectedCentimetres(const QString &t)
{
    if (const auto value = shortForm(t))
        return value;
    if (const auto value = oneDigitFeetForm(t))
        return value;
    return markedForm(t);
}

std::optional<double> shortForm(const QString &t)
{
    const qsizetype n = t.size();
    if (n == 1)
        return Text::textToNumber(t) * CentimetresPerFoot;
    if (n == 2 && t[1] != QLatin1Char('.'))
        return Text::textToNumber(t) * CentimetresPerFoot;
    if (n == 3 && isSeparator(t[1]))
        return feetAndInches(piece(t, 1, 1), piece(t, 3, 1));
    if (n == 4 && isSeparator(t[2]))
        return feetAndInches(piece(t, 1, 2), piece(t, 4, 1));
    if (n == 5 && isSeparator(t[2]))
        return feetAndInches(piece(t, 1, 2), piece(t, 4, 2));
    return std::nullopt;
}

void checkHeight(const QString &text)
{
    const std::optional<double> got = HeightTextToCentimetres(text);
    const std::optional<double> expected = expectedCentimetres(text);
    FUZZ_CHECK(got.has_value() == expected.has_value(), fuzzShow(text));
    if (got) {
        FUZZ_CHECK(*got == *expected, QStringLiteral("%1 gave %2, expected %3")
                                          .arg(fuzzShow(text))
                                          .arg(*got, 0, 'g', 17)
                                          .arg(*expected, 0, 'g', 17));
        // What the caller writes into the metric column.
        FUZZ_CHECK(!Text::numberToText(*got).isEmpty(), fuzzShow(text));
    }
}

// Graded heights are whole centimetres; within the 16-bit feet range the text
// must be sign-position feet, "-", inches below 12, and come back to within the
// 0.005 inch the rounding allows.
void checkGradedHeight(const QString &centimetres)
{
    const QString text = CentimetresToHeightText(centimetres);
    const double m = Text::textToNumber(centimetres);
    FUZZ_CHECK(text.startsWith(QLatin1Char(' ')) || text.startsWith(QLatin1Char('-')),
               fuzzShow(centimetres) + QStringLiteral(" gave ") + fuzzShow(text));
    if (m != std::floor(m) || std::fabs(m) >= 998768)
        return;
    const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
    FUZZ_CHECK(dash > 0, fuzzShow(text));
    const double feet = Text::textToNumber(text.left(dash));
    const QString inchesText = text.mid(dash + 1);
    const double inches = Text::textToNumber(inchesText);
    FUZZ_CHECK(Text::numberToText(inches) == inchesText, fuzzShow(text));
    FUZZ_CHECK(inches >= 0 && inches < 12,
               fuzzShow(centimetres) + QStringLiteral(" gave ") + fuzzShow(text));
    const double back = feetAndInches(feet, inches);
    FUZZ_CHECK(std::fabs(back - m) <= 0.00501 / 12 * CentimetresPerFoot,
               fuzzShow(centimetres) + QStringLiteral(" gave ") + fuzzShow(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        checkHeight(text);
        checkGradedHeight(text);
        // The graded height of whatever height the text gave, as grading does it.
        if (const auto cm = HeightTextToCentimetres(text))
            checkGradedHeight(Text::numberToText(Text::roundHalfEven(*cm)));
    }
    return 0;
}
