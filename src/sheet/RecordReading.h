// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QString>
#include <QStringView>

// What the field card tells about a vaulter from the attempt record alone: whether
// the vaulter is still in, how the marks are shown, and which attempt comes next.
namespace RecordReading {

enum class Status {
    In,
    OutAfterMisses, // three misses in a row since the last make, passes not counted
    Retired,        // a retirement since the last make
};

// Reads the marks back from the end of the record to its last make: a retirement
// there, or three misses (passes between them do not break the run), puts the
// vaulter out. A make, also one recorded after out, starts again.
Status status(QStringView record);
inline bool isOut(QStringView record)
{
    return status(record) != Status::In;
}

// The record as the field card shows it: a pass as "-", a retirement as "r".
QString shownText(const QString &record);

// The record as the results publish it: shown as the field card shows it, the
// blanks at its ends and any height group without a mark left out (an undo once
// left the header of a mistyped bar behind).
QString publishedText(const QString &record);

// Why a vaulter is out, for the question asked before a further mark: "Mia Rossi is
// out after three misses." or "Mia Rossi has retired."; empty when still in.
QString outSentence(const QString &name, Status status);

// The attempt that comes next at the bar of the row's height (its centimetres as the
// sheet holds them): the misses of the record's last part plus one when that part is
// at this bar and not closed by a make or a pass; otherwise 1, a first attempt.
int nextAttempt(QStringView record, const QString &metricText,
                HeightUnit unit = HeightUnit::FeetInches);

// Whether the record's last part is at the bar of metricText (in whole centimetres)
// and closed by a make or a pass: the vaulter is done at that bar.
bool isDoneAt(QStringView record, const QString &metricText,
              HeightUnit unit = HeightUnit::FeetInches);

// The text between the parentheses of a group header: the whole centimetres the
// program writes there, possibly negative.
bool isHeaderHeight(QStringView text);
// text without the blanks at either end.
QStringView trimmedView(QStringView text);

// "1st", "2nd", "3rd", "4th", ... "11th", "21st".
QString ordinal(int number);

} // namespace RecordReading
