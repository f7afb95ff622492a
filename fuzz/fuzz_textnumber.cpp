// SPDX-License-Identifier: GPL-3.0-or-later
// Text-to-number on any text, checked against a reading of the rule built from a
// different tool (a pattern and strtod), and the number-to-text forms checked on
// whatever number came out.
#include "FuzzCheck.h"

#include "text/TextConventions.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

struct Expected
{
    double value = 0.0;
    // strtod gave a number too small for a normal double: 0 is acceptable too.
    bool tiny = false;
};

// Blanks, tabs and line feeds out; then sign, digits with at most one point, and
// an exponent of E or D with digits; the rest ignored.
Expected expectedNumber(const QString &text)
{
    QString s;
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    std::string number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number += char(s[i++].unicode());
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isAsciiDigit(s[i])) {
            digits = true;
            number += char(s[i].unicode());
        } else if (s[i] == QLatin1Char('.') && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return {};
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += char(s[j++].unicode());
        const qsizetype first = j;
        while (j < s.size() && isAsciiDigit(s[j]))
            exponent += char(s[j++].unicode());
        if (j > first)
            number += exponent;
    }
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value))
        return {};
    if (value != 0.0 && std::fabs(value) < DBL_MIN)
        return {value, true};
    if (errno == ERANGE && value == 0.0)
        return {0.0, true};
    return {value, false};
}

void checkText(const QString &text)
{
    const double value = Text::textToNumber(text);
    FUZZ_CHECK(std::isfinite(value), fuzzShow(text));
    const Expected expected = expectedNumber(text);
    FUZZ_CHECK(value == expected.value || (expected.tiny && value == 0.0),
               QStringLiteral("%1 read as %2, expected %3")
                   .arg(fuzzShow(text))
                   .arg(value, 0, 'g', 17)
                   .arg(expected.value, 0, 'g', 17));

    // The written forms read back as the number they show, and writing that again
    // gives the same text.
    const QString plain = Text::numberToText(value);
    const double shown = Text::textToNumber(plain);
    FUZZ_CHECK(Text::numberToText(shown) == plain,
               QStringLiteral("%1 gave %2").arg(fuzzShow(text), fuzzShow(plain)));
    FUZZ_CHECK(!plain.contains(QLatin1Char(' ')) && !plain.isEmpty(), fuzzShow(plain));

    const QString signedText = Text::numberToSignedText(value);
    FUZZ_CHECK(signedText.startsWith(QLatin1Char(' ')) || signedText.startsWith(QLatin1Char('-')),
               fuzzShow(signedText));
    FUZZ_CHECK(Text::textToNumber(signedText) == shown,
               QStringLiteral("%1 against %2").arg(fuzzShow(signedText), fuzzShow(plain)));
    FUZZ_CHECK(Text::numberToFileText(value) == signedText + QLatin1Char(' '),
               fuzzShow(Text::numberToFileText(value)));

    const double rounded = Text::roundHalfEven(value);
    FUZZ_CHECK(std::fabs(rounded - value) <= 0.5 && rounded == std::floor(rounded),
               QString::number(value, 'g', 17));
    const qint64 floor = Text::floorToInteger(value);
    FUZZ_CHECK(double(floor) <= value || std::fabs(value) >= 9.0e18,
               QString::number(value, 'g', 17));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes as typed text and as a byte-per-character file line.
    checkText(QString::fromUtf8(bytes));
    checkText(QString::fromLatin1(bytes));
    return 0;
}
