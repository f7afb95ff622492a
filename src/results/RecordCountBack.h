// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"
#include "results/ResultHeight.h"

#include <QString>
#include <QStringView>

#include <optional>

// What the count-back reads out of an attempt record: the bar last cleared, the
// attempts it took and the misses up to it. A pass ("P") and a retirement ("R") are
// neither attempts nor misses.
struct RecordCountBack
{
    // Which part of the record holds its last "O".
    enum class Part {
        None,        // no "O" at all: the vaulter is not placed
        OpeningText, // the text the row was created with, before any "(H)" group
        HeightGroup, // a "(H)" group
    };
    Part part = Part::None;
    // The opening text as typed, its marks taken off (for Part::OpeningText).
    QString openingText;
    // H of the group, in whole centimetres (for Part::HeightGroup).
    double groupCentimetres = 0;
    // The "X" between the start of that part and its "O", plus one; 0 with no "O".
    int attemptsAtCleared = 0;
    // Every "X" before the last "O"; with no "O", every "X" of the record.
    int misses = 0;

    bool placed() const { return part != Part::None; }
    // The bar last cleared as a results list shows it; none with no "O".
    std::optional<ResultHeight> cleared() const;
    // The same in the meet's unit: in a metric meet the bar in metres ("3.20").
    std::optional<ResultHeight> cleared(HeightUnit unit) const;
};

// Reads a record as it stands in RecordColumn; blanks at either end do not count.
RecordCountBack readCountBack(const QString &record);
// The same, leaving openingText empty when it is not wanted: the ranking itself
// needs only the numbers.
RecordCountBack readCountBack(QStringView record, bool withOpeningText);

// Feet and inches of whole centimetres without the sign blank: 397 gives "13-0.3".
QString feetAndInchesText(double centimetres);

// A bar stored in whole centimetres as officials set it: the whole inch whose
// centimetres round to them (274 gives "9-0", 290 "9-6"), or the nearest quarter
// inch where no whole inch does (276 gives "9-0.75").
QString barHeightText(double centimetres);

// Heights in the meet's unit: in feet and inches as the two above, in metres to
// the centimetre ("3.20").
QString heightText(double centimetres, HeightUnit unit);
QString barHeightText(double centimetres, HeightUnit unit);

// The record as the field card shows it (RecordReading::shownText), each height
// group's "(H)" written as the bar in the meet's unit: "12-6XO (10-0) O", "(3.05)".
QString recordWithBars(const QString &record, HeightUnit unit);

// A bar a "(H)" group holds as the results show it: its feet and inches and the
// centimetres of that height, as a typed opening height gives them (305 is 10-0 at
// 304.8), so that the same bar has the same centimetres in every row.
ResultHeight clearedBar(double wholeCentimetres);
// The same in the meet's unit: in metres the whole centimetres themselves.
ResultHeight clearedBar(double wholeCentimetres, HeightUnit unit);
