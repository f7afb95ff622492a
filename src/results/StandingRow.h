// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultHeight.h"
#include "text/TextConventions.h"

#include <QString>

#include <optional>

// One vaulter's line in the standings. Every text is ready to show; numbers that
// the sheet holds as text have been read the way the program reads numbers.
struct StandingRow
{
    // 1, 2, 2, 4, ... for a placed vaulter (one whose record holds an "O"); 0 for
    // an unplaced one, shown as "NH" (no height).
    int place = 0;
    // Where the vaulter stands in the sheet (0-based), so that a view can lead back
    // to the row.
    int sheetRow = -1;

    QString name;  // as the sheet holds it
    QString age;   // the age code as the sheet holds it
    QString group; // the age group the code grades in ("M45"); empty when none matches
    // The place within that group, the vaulter's division, ranked by the bar last
    // cleared with the same count-back: 1, 2, 2, 4, ...; 0 when unplaced or when no
    // group matches the code.
    int divisionPlace = 0;

    // The bar of the record's last "O": the opening text as typed with its
    // centimetres, or a "(H)" group's H with its feet and inches. None when unplaced.
    std::optional<ResultHeight> cleared;
    // The sheet's GradedHeightColumn (blanks trimmed) and GradedCentimetresColumn read as a number,
    // for a placed vaulter; empty, with no centimetres, for everyone else.
    ResultHeight graded;
    // The factor that graded the clearance, and the age-graded percentage: the bar
    // cleared x factor over the standard of the vaulter's sex (620 cm for men, 506
    // for women), x 100, to one decimal. None when unplaced.
    std::optional<double> factor;
    std::optional<double> ageGradePercent;
    // Attempts at the bar last cleared (1 for a first-time clearance); 0 when unplaced.
    int attemptsAtCleared = 0;
    // Misses up to the last "O" (those after it do not count); for an unplaced
    // vaulter every miss of the record.
    int misses = 0;
    // RecordColumn as the field card shows it: a pass as "-", a retirement as "r".
    QString record;
    // Out of the competition: three misses in a row or retired (RecordReading).
    bool out = false;

    // The lowest whole-centimetre bar whose clearance would grade strictly above the
    // leader. None for the leaders, when nobody is placed, for an age code that no
    // group matches, and when no bar can do it (a factor of 0 or less).
    std::optional<ResultHeight> toLead;

    // How the row's age code and height read when either does not read plainly
    // (a height read as 0 cm, a code no group matches); empty when both do. Every
    // view of the results marks such a vaulter (UnreadTextMark).
    QString readingNote;

    bool placed() const { return place > 0; }
    // The factor as the boxes write numbers (1.0263), the percentage to one decimal
    // (46.7); both empty when there is none.
    QString factorText() const { return factor ? Text::numberToText(*factor) : QString(); }
    QString ageGradePercentText() const
    {
        return ageGradePercent ? QString::number(*ageGradePercent, 'f', 1) : QString();
    }
    bool readsPlainly() const { return readingNote.isEmpty(); }
    // The place as a results list prints it: "1", "2", "NH", or "-" for a vaulter
    // whose texts do not read and who is therefore not placed.
    QString placeText() const
    {
        if (!readsPlainly())
            return QStringLiteral("-");
        return placed() ? QString::number(place) : QStringLiteral("NH");
    }
    // The division the vaulter competes in: the group's name, empty without one.
    const QString &division() const { return group; }
    // The division place as a results list prints it: "1", "NH" for an unplaced
    // vaulter with a division, "-" as for the place, empty without a division.
    QString divisionPlaceText() const
    {
        if (group.isEmpty())
            return QString();
        if (!readsPlainly())
            return QStringLiteral("-");
        if (divisionPlace > 0)
            return QString::number(divisionPlace);
        return placed() ? QString() : QStringLiteral("NH");
    }

    bool operator==(const StandingRow &) const = default;
};
