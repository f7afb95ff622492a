// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactorTable.h"

#include "grading/FactorSeries.h"
#include "grading/YearOfAgeTable.h"
#include "text/TextConventions.h"

namespace {

// Where a factor stands in its series: its letter and the first age of its group.
// M and W run 30 to 100, B and G 5 to 25; the spare continues G25 at 30.
struct SeriesAge
{
    QChar letter;
    int age;
};

// Index 16 gives W35 (30 + 5 × 1) and index 32 gives B15 (5 + 5 × 2); index 40, the spare, gives
// G30, the age whose women's factor anchors it.
SeriesAge seriesAge(int index)
{
    if (index < 15)
        return {QLatin1Char('M'), 30 + 5 * index};
    if (index < 30)
        return {QLatin1Char('W'), 30 + 5 * (index - 15)};
    if (index < 35)
        return {QLatin1Char('B'), 5 + 5 * (index - 30)};
    if (index < 40)
        return {QLatin1Char('G'), 5 + 5 * (index - 35)};
    return {QLatin1Char('G'), 30};
}

} // namespace

FactorTable::FactorTable(const QString &title, const QString &name) : m_title(title), m_name(name)
{
}

// Issued comes first, so labelFor names it when a set of factors is in force for both tables.
QList<FactorTable> FactorTable::tables()
{
    return {issued(), worldMasters2023()};
}

const FactorTable &FactorTable::issued()
{
    // Built on the first call and shared after that; every index from 0 to 40 gets a value, so
    // isExactly can hold for this table.
    static const FactorTable table = [] {
        FactorTable issued(QStringLiteral("Issued factors"), QStringLiteral("issued"));
        GradeFactors defaults;
        defaults.fillDefaults();
        // The spare too: a first start leaves it at 0.
        for (int i = 0; i < GradeFactors::Count; ++i)
            issued.setValue(i, defaults.at(i));
        return issued;
    }();
    return table;
}

const FactorTable &FactorTable::worldMasters2023()
{
    // Built once. The gaps the year-of-age table leaves are filled from the issued table only when
    // it was read without error, so a table that failed to read keeps no values and is never in
    // force.
    static const FactorTable table = [] {
        FactorTable table = fromYearOfAge(YearOfAgeTable::worldMasters2023(),
                                          QStringLiteral("World masters 2023 (pole vault)"),
                                          QStringLiteral("world masters 2023"));
        for (int i = 0; i < GradeFactors::Count; ++i) {
            if (!table.hasValue(i) && table.m_error.isEmpty())
                table.setValue(i, issued().value(i));
        }
        return table;
    }();
    return table;
}

FactorTable FactorTable::fromWorldMastersJson(const QByteArray &json, const QString &title,
                                              const QString &name)
{
    return fromYearOfAge(YearOfAgeTable::fromJson(json), title, name);
}

FactorTable FactorTable::fromYearOfAge(const YearOfAgeTable &years, const QString &title,
                                       const QString &name)
{
    // A table with an error keeps every value empty. B and G read the men's and women's series at
    // their group's first age; an age with no factor in the year table leaves that index without a
    // value.
    FactorTable table(title, name);
    table.m_error = years.error();
    if (!table.m_error.isEmpty())
        return table;
    for (int i = 0; i < GradeFactors::Count; ++i) {
        const SeriesAge place = seriesAge(i);
        const auto sex = YearOfAgeTable::sexOfLetter(place.letter);
        if (const auto factor = years.factor(*sex, place.age))
            table.setValue(i, *factor);
    }
    return table;
}

QString FactorTable::labelFor(const GradeFactors &factors)
{
    // Grading by year of age is checked first and is named after the world masters table.
    // Otherwise the first table in force, in menu order, names the factors, and with none in force
    // they count as edited.
    if (factors.gradesByYearOfAge())
        return QStringLiteral("Factors: ") + worldMasters2023().name() +
               QStringLiteral(" by year of age");
    for (const FactorTable &table : tables()) {
        if (table.isInForce(factors))
            return QStringLiteral("Factors: ") + table.name();
    }
    return QStringLiteral("Factors: edited");
}

QString FactorTable::factorName(int index)
{
    // Index 3 gives M45 (30 + 5 × 3); index 40 gets its own wording rather than G30.
    if (index == GradeFactors::Count - 1)
        return QStringLiteral("the hidden upper anchor of G25");
    const SeriesAge place = seriesAge(index);
    return place.letter + QString::number(place.age);
}

bool FactorTable::hasValue(int index) const
{
    // An out-of-range index has no value, so value() gives 0 for it, as it does for a factor the
    // table lacks.
    return index >= 0 && index < GradeFactors::Count && m_values[index].has_value();
}

double FactorTable::value(int index) const
{
    return hasValue(index) ? *m_values[index] : 0.0;
}

void FactorTable::setValue(int index, double value)
{
    // An out-of-range index is ignored.
    if (index >= 0 && index < GradeFactors::Count)
        m_values[index] = value;
}

bool FactorTable::isInForce(const GradeFactors &factors) const
{
    // Factors the table has no value for are not compared, so a table with gaps can be in force
    // whatever those boxes hold.
    if (!m_error.isEmpty())
        return false;
    for (int i = 0; i < GradeFactors::Count; ++i) {
        if (changes(factors, i))
            return false;
    }
    return true;
}

bool FactorTable::isExactly(const GradeFactors &factors) const
{
    // Unlike isInForce, a single gap makes this false, so only a table with all 41 values can
    // match.
    if (!m_error.isEmpty())
        return false;
    for (int i = 0; i < GradeFactors::Count; ++i) {
        if (!hasValue(i))
            return false;
        // Equal numbers are the common case; a value read back from the factor file
        // is the table's when it writes the same.
        if (factors.at(i) != value(i) && changes(factors, i))
            return false;
    }
    return true;
}

QStringList FactorTable::outOfOrder() const
{
    // Factors the table lacks go into the copy as 0 and take part in the order check, but only
    // factors with a value are listed; the spare, index 40, is never listed.
    GradeFactors values;
    for (int i = 0; i < GradeFactors::Count; ++i)
        values.set(i, value(i));
    const auto notes = FactorSeries::notes(values);
    QStringList found;
    for (int i = 0; i < GradeFactors::GroupCount; ++i) {
        if (hasValue(i) && !notes[size_t(i)].isEmpty())
            found << factorName(i) + QLatin1Char(' ') + Text::numberToText(value(i));
    }
    return found;
}

bool FactorTable::changes(const GradeFactors &factors, int index) const
{
    // Both sides are compared as the text numberToText writes, so two numbers that print alike
    // count as the same.
    return hasValue(index) &&
           Text::numberToText(factors.at(index)) != Text::numberToText(value(index));
}
