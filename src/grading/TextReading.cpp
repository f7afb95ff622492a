// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextReading.h"

#include "grading/AgeGroups.h"
#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TextReading", text);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits with at most one point, blanks aside: the pieces of a height.
bool isPlainPiece(const QString &piece)
{
    bool digits = false;
    bool point = false;
    for (QChar c : piece) {
        if (isDigit(c))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c != QLatin1Char(' '))
            return false;
    }
    return digits;
}

// The pieces the conversion reads numbers from, in the form it recognises.
QStringList heightPieces(const QString &t)
{
    const qsizetype n = t.size();
    if (n == 1 || (n == 2 && t.at(1) != QLatin1Char('.')))
        return {t};
    if (n == 3 && isHeightSeparator(t.at(1)))
        return {t.left(1), t.mid(2, 1)};
    if (n == 4 && isHeightSeparator(t.at(2)))
        return {t.left(2), t.mid(3, 1)};
    if (n == 5 && isHeightSeparator(t.at(2)))
        return {t.left(2), t.mid(3, 2)};
    return {};
}

} // namespace

bool isWholeNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    }
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        if (isDigit(s.at(i)))
            digits = true;
        else if (s.at(i) == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < n && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        const qsizetype exponentStart = i;
        while (i < n && isDigit(s.at(i)))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == n;
}

TextReading readHeightText(const QString &text)
{
    if (text.isEmpty())
        return TextReading::plainly();
    const auto centimetres = HeightTextToCentimetres(text);
    if (!centimetres)
        return TextReading::withNote(
            tr("Not a height in feet and inches: type 10-6, 10 6 or 10'6\""));
    const QStringList pieces = heightPieces(text);
    for (const QString &piece : pieces) {
        if (!isPlainPiece(piece))
            return TextReading::withNote(tr("Not a height in feet and inches: reads as %1 cm")
                                             .arg(Text::numberToText(*centimetres)));
    }
    return TextReading::plainly();
}

TextReading readHeightText(const QString &text, HeightUnit unit)
{
    if (unit == HeightUnit::FeetInches)
        return readHeightText(text);
    if (text.isEmpty() || metresTextToCentimetres(text))
        return TextReading::plainly();
    static const QRegularExpression finer(QStringLiteral("^[0-9][.,][0-9]{3,}\\z"));
    if (finer.match(text).hasMatch())
        return TextReading::withNote(
            tr("Bars are set in whole centimetres: type 3.20, 3,20 or 3.2"));
    return TextReading::withNote(tr("Not a height in metres: type 3.20, 3,20 or 3.2"));
}

TextReading readAgeCode(const QString &code)
{
    if (code.isEmpty() || !matchAgeCode(code).isEmpty())
        return TextReading::plainly();
    return TextReading::withNote(tr("No age group matches %1: not graded").arg(code));
}

TextReading readNumberText(const QString &text, const QString &unit)
{
    if (isWholeNumber(text))
        return TextReading::plainly();
    const QString value = Text::numberToText(Text::textToNumber(text));
    const QString reads = unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    if (Text::trimBlanks(text).isEmpty())
        return TextReading::withNote(tr("Empty: reads as %1").arg(reads));
    return TextReading::withNote(tr("Not a number: reads as %1").arg(reads));
}
