// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearOfAgeTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace {

// factor() and standardCentimetres() index the arrays by size_t(sex), so each key's position must
// match that Sex value.
constexpr std::array<const char *, 2> SexKeys = {"m", "f"};

// Only a finite JSON number above 0 passes; a numeric string such as "1.2" does not.
bool isFactor(const QJsonValue &value)
{
    // A factor of 0 or below would grade every clearance to nothing.
    return value.isDouble() && std::isfinite(value.toDouble()) && value.toDouble() > 0;
}

} // namespace

const YearOfAgeTable &YearOfAgeTable::worldMasters2023()
{
    // Read once, from the program's Qt resource, on the first call; a resource that cannot be
    // opened gives a table that holds only an error.
    static const YearOfAgeTable table = [] {
        QFile file(QStringLiteral(":/factors/wma2023-pole-vault-by-age.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            YearOfAgeTable missing;
            missing.m_error = QStringLiteral("the table is missing from this build");
            return missing;
        }
        return fromJson(file.readAll());
    }();
    return table;
}

YearOfAgeTable YearOfAgeTable::fromJson(const QByteArray &json)
{
    // The first problem found ends the reading with a table that holds only the reason, and
    // nothing read before it is kept.
    auto fail = [](const QString &why) {
        YearOfAgeTable failed;
        failed.m_error = why;
        return failed;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("the table is not readable JSON (%1 at byte %2)")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    // A document whose top level is not an object yields an empty object here, so it fails for
    // want of "factors".
    const QJsonObject root = document.object();
    const QJsonValue factors = root.value(QStringLiteral("factors"));
    if (!factors.isObject())
        return fail(QStringLiteral("the table has no \"factors\" object"));
    YearOfAgeTable table;
    for (size_t s = 0; s < SexKeys.size(); ++s) {
        const QString sex = QString::fromLatin1(SexKeys[s]);
        const QJsonValue series = factors.toObject().value(sex);
        if (!series.isObject())
            return fail(QStringLiteral("the table has no \"%1\" series").arg(sex));
        // Every age from FirstAge to LastAge must have a key in both series. A null entry marks an
        // age with no factor and is skipped, not stored; a missing key or a value that is no
        // factor fails the whole table.
        for (int age = FirstAge; age <= LastAge; ++age) {
            const QString key = QString::number(age);
            const QJsonValue entry = series.toObject().value(key);
            if (entry.isUndefined())
                return fail(QStringLiteral("the table has no entry for %1 %2").arg(sex, key));
            if (entry.isNull())
                continue;
            if (!isFactor(entry))
                return fail(
                    QStringLiteral("the entry for %1 %2 is not a factor above 0").arg(sex, key));
            table.m_factors[s][size_t(age - FirstAge)] = entry.toDouble();
        }
        // The standard is given in metres and kept in centimetres, so 5.2 becomes 520.
        const QJsonValue standard = root.value(QStringLiteral("standard_m")).toObject().value(sex);
        if (!isFactor(standard))
            return fail(QStringLiteral("the table has no standard height for \"%1\"").arg(sex));
        table.m_standards[s] = standard.toDouble() * 100;
    }
    return table;
}

std::optional<YearOfAgeTable::Sex> YearOfAgeTable::sexOfLetter(QChar letter)
{
    // Case does not matter; boys read the men's series and girls the women's.
    switch (letter.toUpper().unicode()) {
    case u'M':
    case u'B':
        return Sex::Men;
    case u'W':
    case u'G':
        return Sex::Women;
    default:
        return std::nullopt;
    }
}

std::optional<double> YearOfAgeTable::factor(Sex sex, int age) const
{
    // Ages outside FirstAge to LastAge have no factor.
    if (age < FirstAge || age > LastAge)
        return std::nullopt;
    return m_factors[size_t(sex)][size_t(age - FirstAge)];
}

double YearOfAgeTable::standardCentimetres(Sex sex) const
{
    return m_standards[size_t(sex)];
}
