// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"

#include <QString>

#include <array>

// A 10-0 bar (304.8 cm) cleared at every group boundary and within groups, worked
// out by hand under three tables: the world masters 2023 table by year of age
// ("2023"), a table of the official's own ("custom": the 2023 boxes with W35 edited
// to 1.003, graded on the line between the boxes) and the issued table ("issued").
// Each with the factor, the graded centimetres and feet-inches (the product to the
// quarter inch) and the age-graded percentage (over 620 cm for M and B, 506 for W
// and G). Empty texts: not graded, W14 and W15 because no group matches them, B11
// and G13 because the 2023 table has no factor for boys under 12 or girls under 14.
namespace BoundaryGrades {

inline constexpr double Bar = 304.8;

struct Grade
{
    const char *table;
    const char *code;
    const char *factor;
    const char *centimetres;
    const char *height; // with the sign blank, as the sheet holds it
    const char *percent;
};

inline constexpr std::array<Grade, 45> Grades = {{
    {"2023", "M29", "1", "305", " 10-0", "49.2"},
    {"2023", "M30", "1", "305", " 10-0", "49.2"},
    {"2023", "M31", "1", "305", " 10-0", "49.2"},
    {"2023", "M34", "1.002", "305", " 10-0.25", "49.3"},
    {"2023", "M35", "1.0129", "309", " 10-1.5", "49.8"},
    {"2023", "M39", "1.0587", "323", " 10-7", "52.0"},
    {"2023", "M99", "4.0268", "1227", " 40-3.25", "198.0"},
    {"2023", "W14", "", "", "", ""},
    {"2023", "W15", "", "", "", ""},
    {"2023", "W20", "1", "305", " 10-0", "60.2"},
    {"2023", "W29", "1", "305", " 10-0", "60.2"},
    {"2023", "B11", "", "", "", ""},
    {"2023", "B12", "1.4619", "446", " 14-7.5", "71.9"},
    {"2023", "G13", "", "", "", ""},
    {"2023", "G14", "1.5015", "458", " 15-0.25", "90.4"},
    {"custom", "M29", "1", "305", " 10-0", "49.2"},
    {"custom", "M30", "1", "305", " 10-0", "49.2"},
    {"custom", "M31", "1.00258", "306", " 10-0.25", "49.3"},
    {"custom", "M34", "1.01032", "308", " 10-1.25", "49.7"},
    {"custom", "M35", "1.0129", "309", " 10-1.5", "49.8"},
    {"custom", "M39", "1.05922", "323", " 10-7", "52.1"},
    {"custom", "M99", "4.11038", "1253", " 41-1.25", "202.1"},
    {"custom", "W14", "", "", "", ""},
    {"custom", "W15", "", "", "", ""},
    {"custom", "W20", "1", "305", " 10-0", "60.2"},
    {"custom", "W29", "1", "305", " 10-0", "60.2"},
    {"custom", "B11", "1.43464", "437", " 14-4.25", "70.5"},
    {"custom", "B12", "1.36928", "417", " 13-8.25", "67.3"},
    {"custom", "G13", "1.40676", "429", " 14-0.75", "84.7"},
    {"custom", "G14", "1.37568", "419", " 13-9", "82.9"},
    {"issued", "M29", "1", "305", " 10-0", "49.2"},
    {"issued", "M30", "1", "305", " 10-0", "49.2"},
    {"issued", "M31", "1.00336", "306", " 10-0.5", "49.3"},
    {"issued", "M34", "1.01344", "309", " 10-1.5", "49.8"},
    {"issued", "M35", "1.0168", "310", " 10-2", "50.0"},
    {"issued", "M39", "1.0652", "325", " 10-7.75", "52.4"},
    {"issued", "M99", "3.84724", "1173", " 38-5.75", "189.1"},
    {"issued", "W14", "", "", "", ""},
    {"issued", "W15", "", "", "", ""},
    {"issued", "W20", "1", "305", " 10-0", "60.2"},
    {"issued", "W29", "1", "305", " 10-0", "60.2"},
    {"issued", "B11", "1.44", "439", " 14-4.75", "70.8"},
    {"issued", "B12", "1.38", "421", " 13-9.5", "67.8"},
    {"issued", "G13", "1.32", "402", " 13-2.5", "79.5"},
    {"issued", "G14", "1.26", "384", " 12-7.25", "75.9"},
}};

// The factors of one of the three tables.
inline GradeFactors factorsOf(const QString &table)
{
    GradeFactors factors;
    if (table == QLatin1String("issued")) {
        factors.fillDefaults();
        return factors;
    }
    factors.fillFirstStart();
    if (table == QLatin1String("custom"))
        factors.set(16, 1.003);
    return factors;
}

} // namespace BoundaryGrades
