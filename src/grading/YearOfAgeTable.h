// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <optional>

// A factor table given for each year of age, as World Masters Athletics publishes
// its tables, with the height each sex is graded against for the age-graded
// percentage (the height the table grades as 100 per cent).
class YearOfAgeTable
{
public:
    static constexpr int FirstAge = 5;
    static constexpr int LastAge = 110;

    enum class Sex { Men, Women };

    // The World Masters Athletics 2023 pole-vault factors, built into the program.
    static const YearOfAgeTable &worldMasters2023();

    // Reads {"standard_m": {"m": .., "f": ..}, "factors": {"m": {"5": .., ..., "110": ..},
    // "f": {...}}}: a factor above 0 or null for every age. A table that cannot be
    // read has no factors and says why in error().
    static YearOfAgeTable fromJson(const QByteArray &json);

    // The sex an age code's letter stands for: M and B men, W and G women.
    static std::optional<Sex> sexOfLetter(QChar letter);

    // The factor for one year of age; none outside the table or where it has none.
    std::optional<double> factor(Sex sex, int age) const;
    // The height graded as 100 per cent, in centimetres (620 for men, 506 for women).
    double standardCentimetres(Sex sex) const;
    QString error() const { return m_error; }

private:
    static constexpr int Ages = LastAge - FirstAge + 1;
    std::array<std::array<std::optional<double>, Ages>, 2> m_factors{};
    std::array<double, 2> m_standards{};
    QString m_error;
};
