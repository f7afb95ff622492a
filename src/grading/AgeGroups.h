#pragma once

#include "grading/GradeFactors.h"

#include <QList>
#include <QString>

#include <array>

struct AgeRange
{
    int index;     // the age group, 0 to 39
    QString lower; // both bounds inclusive, compared as text
    QString upper;
};

// The 38 rows that map an age code to its groups, in table order.
const std::array<AgeRange, 38> &AgeRangeTable();

// The indices of every row whose range holds the upper-cased code, in table order.
QList<int> matchAgeCode(const QString &code);

// The factor of group i for the exact age in code, interpolated towards group i + 1.
double GroupFactor(const GradeFactors &factors, int i, const QString &code);

// The graded height of one group: whole centimetres as text and in feet and inches.
struct GradedHeight
{
    QString centimetres;
    QString heightText;
};
GradedHeight gradeHeight(const GradeFactors &factors, int i, const QString &code,
                         const QString &metricText);
