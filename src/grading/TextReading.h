// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QString>

// How the program reads a text it takes exactly as typed: a text that is no number
// reads as 0, a height in no recognised form has no centimetres, a code no group
// matches is not graded. A reading that is not plain carries a note saying so, for
// the window to show beside the text, for Add to refuse the entry with, and for
// results to leave such a vaulter unplaced and marked.
struct TextReading
{
    bool plain = true;
    QString note; // empty when plain

    static TextReading plainly() { return {}; }
    static TextReading withNote(const QString &note) { return {false, note}; }
};

// A height in feet and inches: plain when it has one of the recognised forms and
// each of its pieces is a number. Empty reads plainly: nothing has been typed.
TextReading readHeightText(const QString &text);
// A height in the meet's unit; in metres plain when it has one of the forms
// metresTextToCentimetres reads.
TextReading readHeightText(const QString &text, HeightUnit unit);

// A height that no pole-vault bar can be: 0 or less, or above 21 feet (6.40 m),
// higher than any bar has stood. Plain for every other text, a height or not. The
// note says what was likely meant: "Height 96 is 96 feet: type 9-6 for 9 feet 6
// inches".
TextReading readBarHeight(const QString &text);
// The same in the meet's unit: in metres, 0 or less or above 6.40 m.
TextReading readBarHeight(const QString &text, HeightUnit unit);

// An age code, compared as it is given: plain when some age group matches it.
TextReading readAgeCode(const QString &code);

// A number (a grade factor, centimetres): plain when the whole text, blanks aside,
// is one number.
TextReading readNumberText(const QString &text, const QString &unit = QString());

// Whether the whole text, blanks, tabs and line feeds aside, is one number: a sign,
// digits with at most one point, and an exponent.
bool isWholeNumber(const QString &text);
