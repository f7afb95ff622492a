// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsDivisions.h"

#include "grading/AgeGroups.h"

#include <QHash>

#include <algorithm>
#include <climits>

namespace {

// The groups' names in the order of the age groups; M20 and M25 before M30, W20 and
// W25 before W30.
double groupOrder(const QString &name)
{
    // Built once, on the first call: each age range's lower name maps to its index as a double, so
    // other names can be given orders between two groups.
    static const QHash<QString, double> order = [] {
        QHash<QString, double> map;
        for (const AgeRange &range : AgeRangeTable())
            map.insert(range.lower, range.index);
        // M20 and M25 go just before M30. With M30 at index 5 they get 4.4 and 4.7, after any
        // group at 4, before M30, and M20 before M25.
        for (const QString &adults : {QStringLiteral("M"), QStringLiteral("W")}) {
            const double first = map.value(adults + QStringLiteral("30"));
            map.insert(adults + QStringLiteral("20"), first - 0.6);
            map.insert(adults + QStringLiteral("25"), first - 0.3);
        }
        return map;
    }();
    // Any name the map lacks, the empty one included, takes GradeFactors::Count as its order.
    return order.value(name, GradeFactors::Count);
}

} // namespace

QString ResultsDivision::title() const
{
    return name.isEmpty() ? QStringLiteral("No age group") : name;
}

QString ResultsDivision::anchor() const
{
    return QStringLiteral("division-") + (name.isEmpty() ? QStringLiteral("none") : name);
}

QList<ResultsDivision> divideStandings(const QList<StandingRow> &standings)
{
    QList<ResultsDivision> divisions;
    QHash<QString, qsizetype> indexOf;
    for (const StandingRow &row : standings) {
        // indexOf holds each group's position in divisions. A group's division is made at its
        // first vaulter, and later vaulters join it in standings order.
        auto it = indexOf.constFind(row.group);
        if (it == indexOf.cend()) {
            it = indexOf.insert(row.group, divisions.size());
            divisions.append(ResultsDivision{row.group, {}});
        }
        divisions[*it].standings.append(row);
    }
    // The sort is stable, so divisions with equal orders, such as two names outside the map, keep
    // the order of their first vaulters in the standings.
    std::stable_sort(divisions.begin(), divisions.end(),
                     [](const ResultsDivision &a, const ResultsDivision &b) {
                         return groupOrder(a.name) < groupOrder(b.name);
                     });
    // Placed by their place within the division; the stable sort keeps the
    // standings order among equals and for the unplaced.
    for (ResultsDivision &division : divisions) {
        std::stable_sort(division.standings.begin(), division.standings.end(),
                         [](const StandingRow &a, const StandingRow &b) {
                             // A division place of zero or less counts as INT_MAX, so places 1, 0,
                             // 2 sort to 1, 2, 0.
                             const int pa = a.divisionPlace > 0 ? a.divisionPlace : INT_MAX;
                             const int pb = b.divisionPlace > 0 ? b.divisionPlace : INT_MAX;
                             return pa < pb;
                         });
    }
    return divisions;
}
