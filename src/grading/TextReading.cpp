// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextReading.h"

#include "grading/AgeGroups.h"
#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Translations are looked up under the context TextReading.
QString tr(const char *text)
{
    return QCoreApplication::translate("TextReading", text);
}

bool isDigit(QChar c)
{
    // Only the ASCII digits 0 to 9 count.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits with at most one point, blanks aside: the pieces of a height.
bool isPlainPiece(const QString &piece)
{
    // At least one digit is needed, so an empty or blank piece, or "." alone, is not plain; a
    // second point, as in "1.2.3", is not plain either.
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
    // Mirrors the five short forms HeightTextToCentimetres splits by length: "12-6" gives "12" and
    // "6". The forms with marks, and any other text, give no pieces, so readHeightText checks no
    // pieces for them.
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

// No pole-vault bar has stood above 21 feet (6.40 m).
constexpr int HighestBarFeet = 21;

} // namespace

bool isWholeNumber(const QString &text)
{
    // Blanks, tabs and line feeds are dropped wherever they stand, so "1 2" counts as one number.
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
    // An exponent letter, E or D in either case, needs at least one digit after its optional sign:
    // "1.5e3" and "2D-1" are numbers, "1e" is not.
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
    // Anything left over, such as a second sign or a letter, means the text is not one number.
    return i == n;
}

TextReading readHeightText(const QString &text)
{
    // Checks run in order: empty text, then a recognised form, then each piece a number, then the
    // range of a bar.
    if (text.isEmpty())
        return TextReading::plainly();
    const auto centimetres = HeightTextToCentimetres(text);
    if (!centimetres)
        return TextReading::withNote(
            tr("Not a height in feet and inches: type 10-6, 10 6 or 10'6\""));
    // A piece that is no number still converts, so a text can have centimetres and still be
    // refused; the note shows what it came to.
    const QStringList pieces = heightPieces(text);
    for (const QString &piece : pieces) {
        if (!isPlainPiece(piece))
            return TextReading::withNote(tr("Not a height in feet and inches: reads as %1 cm")
                                             .arg(Text::numberToText(*centimetres)));
    }
    return readBarHeight(text);
}

TextReading readBarHeight(const QString &text)
{
    const auto centimetres = HeightTextToCentimetres(text);
    // A text in no recognised form is plain here; readHeightText is the one that reports the form.
    if (!centimetres)
        return TextReading::plainly();
    // Zero and anything else that reads as 0 or less, such as "0-0", get this note.
    if (*centimetres <= 0)
        return TextReading::withNote(
            tr("Height %1 is no bar: type feet and inches, such as 10-6").arg(text));
    // A hair above 21 feet in whole feet, so that 21-0 itself is a bar.
    if (*centimetres <= HighestBarFeet * 30.48 + 1e-6)
        return TextReading::plainly();
    // Two digits are most often feet and inches typed without their separator.
    if (text.size() == 2 && isDigit(text.at(0)) && isDigit(text.at(1)))
        return TextReading::withNote(tr("Height %1 is %1 feet: type %2-%3 for %2 feet %3 inches")
                                         .arg(text, text.left(1), text.right(1)));
    // Reached only above 640.08 cm (21 × 30.48) by texts other than two digits: "96" was caught
    // above as 2926.08 cm and told to type 9-6, while "25-0" lands here.
    return TextReading::withNote(
        tr("Height %1 is above %2 feet, higher than any bar").arg(text).arg(HighestBarFeet));
}

TextReading readBarHeight(const QString &text, HeightUnit unit)
{
    if (unit == HeightUnit::FeetInches)
        return readBarHeight(text);
    // Only metresTextToCentimetres's forms are read, so the most is 999 cm; any other text is
    // plain here.
    const auto centimetres = metresTextToCentimetres(text);
    if (!centimetres)
        return TextReading::plainly();
    if (*centimetres <= 0)
        return TextReading::withNote(
            tr("Height %1 is no bar: type metres, such as 3.20").arg(text));
    // The same limit in centimetres: 6.40 gives 640 and is plain, while 6.41 gives 641 and gets
    // the note.
    if (*centimetres <= HighestBarFeet * 30.48 + 1e-6)
        return TextReading::plainly();
    return TextReading::withNote(
        tr("Height %1 m is above 6.40 m, higher than any bar").arg(text));
}

TextReading readHeightText(const QString &text, HeightUnit unit)
{
    if (unit == HeightUnit::FeetInches)
        return readHeightText(text);
    if (text.isEmpty())
        return TextReading::plainly();
    // A readable metres text goes on to the range check. Among the rest, three or more decimals
    // get their own note: "3.205" is told to use whole centimetres, while "3.2.1" is simply not a
    // height.
    if (metresTextToCentimetres(text))
        return readBarHeight(text, unit);
    static const QRegularExpression finer(QStringLiteral("^[0-9][.,][0-9]{3,}\\z"));
    if (finer.match(text).hasMatch())
        return TextReading::withNote(
            tr("Bars are set in whole centimetres: type 3.20, 3,20 or 3.2"));
    return TextReading::withNote(tr("Not a height in metres: type 3.20, 3,20 or 3.2"));
}

TextReading readAgeCode(const QString &code)
{
    // An empty code is plain, so a vaulter with no code typed is not flagged here.
    if (code.isEmpty() || !matchAgeCode(code).isEmpty())
        return TextReading::plainly();
    return TextReading::withNote(tr("No age group matches %1: not graded").arg(code));
}

TextReading readNumberText(const QString &text, const QString &unit)
{
    // A number read plainly needs no note. Otherwise the note shows what textToNumber makes of the
    // text, with the unit when one is given, and a text of blanks alone is called empty.
    if (isWholeNumber(text))
        return TextReading::plainly();
    const QString value = Text::numberToText(Text::textToNumber(text));
    const QString reads = unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    if (Text::trimBlanks(text).isEmpty())
        return TextReading::withNote(tr("Empty: reads as %1").arg(reads));
    return TextReading::withNote(tr("Not a number: reads as %1").arg(reads));
}
