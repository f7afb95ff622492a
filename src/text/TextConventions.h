// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// The program keeps every value as text. These are the one set of rules by which
// numbers are read out of text and written back, whatever the computer's locale.
namespace Text {

// The number at the start of the text once every blank, tab and line feed is taken
// out; 0 when there is none. Never fails.
double textToNumber(const QString &text);

// Shortest form to 15 significant digits: 365.76, 1.0168, 0.3, 1, -0.5.
QString numberToText(double value);

// As numberToText, but with a blank or "-" in front and no 0 before the point:
// " 1", " .5", "-.5", " 1.0168".
QString numberToSignedText(double value);

// The form written to files and printers: the signed form followed by one blank.
QString numberToFileText(double value);

// Nearest whole number, a half going to the even neighbour; stays a double.
double roundHalfEven(double value);

// The greatest whole number not above the value. Wider than 16 bits so that an
// out-of-range height never wraps; values that are not finite give 0.
qint64 floorToInteger(double value);

// Removes blanks (code 32) at both ends and nothing else.
QString trimBlanks(const QString &text);

// Lower-case letters to upper case, one character for one, locale-free.
QString upperCase(const QString &text);

// Substrings by character count; positions count from 1.
QString leftChars(const QString &text, int n);
QString rightChars(const QString &text, int n);
QString midChars(const QString &text, int position, int n);

// Plain 16-bit code unit order: negative, zero or positive.
int compareText(const QString &a, const QString &b);

// The date as mm-dd-yyyy: 5 December 2010 gives 12-05-2010.
QString dateText(const QDate &date);

} // namespace Text
