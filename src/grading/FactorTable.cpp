// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactorTable.h"

#include "grading/FactorSeries.h"
#include "text/TextConventions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace {

// Where a factor stands in its series: its letter and the first age of its group.
// M and W run 30 to 100, B and G 5 to 25; the spare continues G25 at 30.
struct SeriesAge
{
    QChar letter;
    int age;
};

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

// The sex a World Masters table files a series under.
QString sexOf(QChar letter)
{
    return letter == QLatin1Char('M') || letter == QLatin1Char('B') ? QStringLiteral("m")
                                                                    : QStringLiteral("f");
}

} // namespace

FactorTable::FactorTable(const QString &title, const QString &name) : m_title(title), m_name(name)
{
}

QList<FactorTable> FactorTable::tables()
{
    return {issued(), worldMasters2023()};
}

const FactorTable &FactorTable::issued()
{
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
    static const FactorTable table = [] {
        const QString title = QStringLiteral("World masters 2023 (pole vault)");
        const QString name = QStringLiteral("world masters 2023");
        QFile file(QStringLiteral(":/factors/wma2023-pole-vault-by-age.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            FactorTable missing(title, name);
            missing.m_error = QStringLiteral("the table is missing from this build");
            return missing;
        }
        FactorTable table = fromWorldMastersJson(file.readAll(), title, name);
        for (int i = 0; i < GradeFactors::Count; ++i) {
            if (!table.hasValue(i))
                table.setValue(i, issued().value(i));
        }
        return table;
    }();
    return table;
}

FactorTable FactorTable::fromWorldMastersJson(const QByteArray &json, const QString &title,
                                              const QString &name)
{
    FactorTable table(title, name);
    auto fail = [&](const QString &why) {
        FactorTable failed(title, name);
        failed.m_error = why;
        return failed;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("the table is not readable JSON (%1 at byte %2)")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    const QJsonValue factors = document.object().value(QStringLiteral("factors"));
    if (!factors.isObject())
        return fail(QStringLiteral("the table has no \"factors\" object"));

    for (int i = 0; i < GradeFactors::Count; ++i) {
        const SeriesAge place = seriesAge(i);
        const QString sex = sexOf(place.letter);
        const QString age = QString::number(place.age);
        const QJsonValue series = factors.toObject().value(sex);
        if (!series.isObject())
            return fail(QStringLiteral("the table has no \"%1\" series").arg(sex));
        const QJsonValue entry = series.toObject().value(age);
        if (entry.isUndefined())
            return fail(QStringLiteral("the table has no entry for %1 %2").arg(sex, age));
        if (entry.isNull())
            continue;
        // A factor of 0 or below would grade every clearance to nothing.
        if (!entry.isDouble() || !std::isfinite(entry.toDouble()) || entry.toDouble() <= 0)
            return fail(
                QStringLiteral("the entry for %1 %2 is not a factor above 0").arg(sex, age));
        table.setValue(i, entry.toDouble());
    }
    return table;
}

QString FactorTable::labelFor(const GradeFactors &factors)
{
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
    if (index == GradeFactors::Count - 1)
        return QStringLiteral("the hidden upper anchor of G25");
    const SeriesAge place = seriesAge(index);
    return place.letter + QString::number(place.age);
}

bool FactorTable::hasValue(int index) const
{
    return index >= 0 && index < GradeFactors::Count && m_values[index].has_value();
}

double FactorTable::value(int index) const
{
    return hasValue(index) ? *m_values[index] : 0.0;
}

void FactorTable::setValue(int index, double value)
{
    if (index >= 0 && index < GradeFactors::Count)
        m_values[index] = value;
}

bool FactorTable::isInForce(const GradeFactors &factors) const
{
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
    return hasValue(index) &&
           Text::numberToText(factors.at(index)) != Text::numberToText(value(index));
}
