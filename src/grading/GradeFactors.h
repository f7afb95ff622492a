// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// The program's one table of 41 grade factors, indices 0 to 40: one per age group
// and a hidden spare, kept in the factor file but anchoring no group.
class GradeFactors
{
public:
    static constexpr int Count = 41;
    static constexpr int GroupCount = 40;

    GradeFactors() { m_values.fill(0.0); }

    // Elements 0 to 39 get the issued factors; element 40 stays 0.
    void fillDefaults();
    // What a first start puts in force: the world masters 2023 table
    // (FactorTable::worldMasters2023), which grades by year of age.
    void fillFirstStart();

    double at(int index) const { return index >= 0 && index < Count ? m_values[index] : 0.0; }
    void set(int index, double value);

    // True while every factor is the world masters 2023 table's: then a vaulter is
    // graded by the table's factor for the year of age, not by the line between
    // the boxes. Any other value makes the factors a table of the official's own.
    bool gradesByYearOfAge() const { return m_byYearOfAge; }

    static const std::array<double, GroupCount> &defaultFactors();

    // A group's factor is above 0 and at most MostFactor: 0 or less would grade a
    // clearance below the ground, a huge one everybody 0-0 or out of range.
    static constexpr double MostFactor = 100;
    static bool isFactor(double value) { return value > 0 && value <= MostFactor; }

private:
    std::array<double, Count> m_values;
    bool m_byYearOfAge = false;
};
