// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextConventions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Text {

namespace {

// Only ASCII digits count, so any other character, including digits of other scripts, ends the
// number.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Blanks are removed everywhere, not only at the ends, so "1 2.5" reads as 12.5. An optional sign
// and a run of digits with at most one point come next, then an optional exponent; anything after
// that is ignored, so "3.2m" reads as 3.2.
double textToNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    }

    std::string number;
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits = true;
            number.push_back(char(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // A sign or point with no digit, such as "-" or ".", reads as 0.
    if (!digits)
        return 0.0;
    if (number.front() == '.')
        number.insert(number.begin(), '0');

    if (i < n) {
        const QChar e = s[i].toUpper();
        // D is taken as an exponent letter like E, so "1D2" reads as 100. A letter with no digits
        // after it, as in "5e", is dropped and the number stands as 5.
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            std::string exponent = "e";
            if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
                exponent.push_back(char(s[j].unicode()));
                ++j;
            }
            bool expDigits = false;
            for (; j < n && isDigit(s[j]); ++j) {
                expDigits = true;
                exponent.push_back(char(s[j].unicode()));
            }
            if (expDigits)
                number += exponent;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large has no place in any height or factor.
        return 0.0;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    // The sign is applied after parsing, so "-0" gives negative zero, which numberToText writes as
    // "0".
    return negative ? -value : value;
}

// Uses 15 significant digits in general form: 1/3 gives "0.333333333333333", and very large or
// very small values take an exponent, so 1e20 gives "1e+20". Zero, the infinities and NaN all give
// "0".
QString numberToText(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

// -0.5 goes from "-0.5" to "0.5" to ".5" and ends as "-.5"; 2 ends as " 2".
QString numberToSignedText(double value)
{
    QString text = numberToText(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    text.prepend(negative ? QLatin1Char('-') : QLatin1Char(' '));
    return text;
}

QString numberToFileText(double value)
{
    return numberToSignedText(value) + QLatin1Char(' ');
}

// 2.5 rounds to 2 and 3.5 to 4; infinities and NaN pass through unchanged.
double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // The default floating-point rounding mode sends halves to the even neighbour.
    return std::nearbyint(value);
}

// The clamp at plus or minus 9e18 lies inside the qint64 range, so the conversion never overflows;
// -0.5 floors to -1.
qint64 floorToInteger(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double f = std::floor(value);
    constexpr double limit = 9.0e18;
    if (f >= limit)
        return qint64(limit);
    if (f <= -limit)
        return -qint64(limit);
    return qint64(f);
}

// Tabs and any other white space stay.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString upperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toUpper();
    return result;
}

QString leftChars(const QString &text, int n)
{
    return n <= 0 ? QString() : text.left(n);
}

QString rightChars(const QString &text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

// midChars("abcdef", 2, 3) gives "bcd". A count that runs past the end is cut at the end, and a
// start past the end gives an empty text.
QString midChars(const QString &text, int position, int n)
{
    if (position < 1 || n <= 0 || position > text.size())
        return QString();
    return text.mid(position - 1, n);
}

// The comparison is case-sensitive, so every upper-case ASCII letter sorts before every lower-case
// one.
int compareText(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString dateText(const QDate &date)
{
    // Each part is zero-padded: month and day to two digits, year to four.
    return QStringLiteral("%1-%2-%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace Text
