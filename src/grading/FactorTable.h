// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"
#include "grading/YearOfAgeTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A whole set of grade factors that an official can put in force at once, in the
// order of GradeFactors. A table may have no value for some factors; those keep
// whatever they hold when the table is chosen.
class FactorTable
{
public:
    FactorTable() = default;
    FactorTable(const QString &title, const QString &name);

    // The two tables the program offers, in menu order.
    static QList<FactorTable> tables();
    // The factors the program is issued with: what a first start uses.
    static const FactorTable &issued();
    // The World Masters Athletics 2023 pole-vault factors, built into the program:
    // the year-of-age table's factor at the first year of each group. The table has
    // none for B5, B10, G5 and G10 (boys under 12, girls under 14): those boxes take
    // the issued factors, so that the table in force is one exact set of 41 values.
    // While it is in force, vaulters are graded by year of age (YearOfAgeTable).
    static const FactorTable &worldMasters2023();

    // Reads the factors out of a World Masters table for each year of age
    // (YearOfAgeTable::fromJson): each group takes the value at its first age (M35
    // from m 35, B15 from m 15), and the hidden spare, the upper anchor of G25, the
    // value at f 30; null gives no value. A table that cannot be read has no values
    // and says why in error().
    static FactorTable fromWorldMastersJson(const QByteArray &json, const QString &title,
                                            const QString &name);
    static FactorTable fromYearOfAge(const YearOfAgeTable &years, const QString &title,
                                     const QString &name);

    // "Factors: issued", "Factors: world masters 2023" or "Factors: edited".
    static QString labelFor(const GradeFactors &factors);

    // A factor's name as officials know it: M35, W100, B5; the spare is named as
    // the hidden anchor of G25.
    static QString factorName(int index);

    QString title() const { return m_title; } // as in the menu: "Issued factors"
    QString name() const { return m_name; }   // as in the label: "issued"
    QString error() const { return m_error; }

    bool hasValue(int index) const;
    double value(int index) const;
    void setValue(int index, double value);

    // True when every factor the table has a value for is the table's value in the
    // form the factor file writes it, so a choice survives the file's round trip.
    bool isInForce(const GradeFactors &factors) const;
    // True when the table has a value for every factor and each is in force.
    bool isExactly(const GradeFactors &factors) const;
    // The factors of the table that break the order of their series, by name and
    // value ("W35 1.82"), as FactorSeries::notes finds them.
    QStringList outOfOrder() const;
    // Whether the factor differs from the table's value; false where it has none.
    bool changes(const GradeFactors &factors, int index) const;

private:
    QString m_title;
    QString m_name;
    QString m_error;
    std::array<std::optional<double>, GradeFactors::Count> m_values{};
};
