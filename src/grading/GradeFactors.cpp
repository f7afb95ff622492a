// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradeFactors.h"

#include "grading/FactorTable.h"

void GradeFactors::fillDefaults()
{
    const auto &defaults = defaultFactors();
    for (int i = 0; i < GroupCount; ++i)
        m_values[i] = defaults[i];
    m_byYearOfAge = false;
}

void GradeFactors::fillFirstStart()
{
    const FactorTable &table = FactorTable::worldMasters2023();
    for (int i = 0; i < Count; ++i) {
        if (table.hasValue(i))
            set(i, table.value(i));
    }
}

void GradeFactors::set(int index, double value)
{
    if (index < 0 || index >= Count)
        return;
    m_values[index] = value;
    // Kept up to date here rather than worked out when asked: the live results
    // read the factors on a thread of their own.
    m_byYearOfAge = FactorTable::worldMasters2023().isExactly(*this);
}

const std::array<double, GradeFactors::GroupCount> &GradeFactors::defaultFactors()
{
    // 2010 multi-events factors, in group order M30..M100, W30..W100, B5..B25, G5..G25.
    // W35, W75 and W80 break the rising order of their series; they are kept as issued.
    static const std::array<double, GroupCount> defaults = {
        1.0,    1.0168, 1.0773, 1.1481, 1.2272, 1.3182, 1.4236, 1.5475, 1.6949, 1.8733,
        2.0938, 2.373,  2.7382, 3.2362, 4.0,    1.0,    1.82,   1.1451, 1.2159, 1.2961,
        1.3877, 1.4932, 1.616,  1.7854, 1.0333, 1.4342, 3.202,  4.6402, 5.8402, 6.5,
        5.0,    1.5,    1.2,    1.0,    1.0,    5.0,    1.5,    1.2,    1.0,    1.0,
    };
    return defaults;
}
