// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct AgeRange
{
    int index;     // the age group, 0 to 39
    QString lower; // both bounds inclusive, compared as text
    QString upper;
};

// The 38 rows that map an age code to its groups, in table order.
const std::array<AgeRange, 38> &AgeRangeTable();

// The code as grading reads it: blanks and any other white space at either end (a
// tab or a no-break space pasted with it) taken off, so that the last character is
// the last digit a person reads. "M37" and a no-break space grade as M37.
QString ageCodeAsGraded(const QString &code);

// The indices of every row whose range holds the upper-cased code, in table order:
// a letter and whole years (white space after them aside) that sort between the
// row's bounds and lie between their years. B50, M350, M37.5 and M45X match none.
// M20 to M29 and W20 to W29, adults under 30, match as B20 to B29 and G20 to G29.
QList<int> matchAgeCode(const QString &code);

// The name of the division a code competes in, group being its deciding group:
// the group's name, with the letter typed for adults under 30 (M25, W20).
QString divisionName(int group, const QString &code);

// The B25 and G25 groups, the last of their series.
inline constexpr int LastBoysGroup = 34;
inline constexpr int LastGirlsGroup = 39;

// The index whose factor group i rises or falls towards over its five years: the
// next group, except for B25 and G25, which are their own anchor and so hold their
// factor flat across the group.
int upperAnchor(int i);

// The factor of group i for the exact age in code, interpolated towards its upper
// anchor: the line between the boxes.
double GroupFactor(const GradeFactors &factors, int i, const QString &code);

// The factor that grades code in group i with the factors in force: the world
// masters 2023 table's factor for the year of age while that table is in force
// (GradeFactors::gradesByYearOfAge), else the line between the boxes. None for an
// age the 2023 table gives no factor (boys under 12, girls under 14): such a
// vaulter is not graded rather than graded by a factor the results do not name.
std::optional<double> gradeFactor(const GradeFactors &factors, int i, const QString &code);

// Why gradeFactor has no factor for a code that matches a group; empty otherwise.
QString noFactorReason(const GradeFactors &factors, const QString &code);
// The same reason, for a code known to have none.
QString noYearFactorReason(const QString &code);

// The age-graded percentage of a clearance: centimetres x factor over the standard
// of the code's sex (YearOfAgeTable), x 100, to one decimal. None without a sex.
std::optional<double> ageGradePercent(double centimetres, double factor, const QString &code);

// The graded height of one group: whole centimetres as text and in feet and inches.
struct GradedHeight
{
    QString centimetres;
    QString heightText;
};
// None when gradeFactor has no factor for the code.
std::optional<GradedHeight> gradeHeight(const GradeFactors &factors, int i, const QString &code,
                                        const QString &metricText);
