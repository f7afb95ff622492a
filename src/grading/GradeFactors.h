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

    // Elements 0 to 39 get the built-in defaults; element 40 stays 0.
    void fillDefaults();

    double at(int index) const { return index >= 0 && index < Count ? m_values[index] : 0.0; }
    void set(int index, double value)
    {
        if (index >= 0 && index < Count)
            m_values[index] = value;
    }

    static const std::array<double, GroupCount> &defaultFactors();

    // A group's factor is above 0 and at most MostFactor: 0 or less would grade a
    // clearance below the ground, a huge one everybody 0-0 or out of range.
    static constexpr double MostFactor = 100;
    static bool isFactor(double value) { return value > 0 && value <= MostFactor; }

private:
    std::array<double, Count> m_values;
};
