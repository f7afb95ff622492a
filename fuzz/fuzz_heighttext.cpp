// SPDX-License-Identifier: GPL-3.0-or-later
// HeightTextToCentimetres on any text, checked against the five forms written out
// one by one; and CentimetresToHeightText, whose feet and inches must give back the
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

// F, FF, F s I, FF s I, FF s II: told by the length and where the separator stands.
std::optional<double> expectedCentimetres(const QString &t)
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
