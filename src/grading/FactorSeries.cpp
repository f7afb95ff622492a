// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactorSeries.h"

#include "text/TextConventions.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace FactorSeries {

namespace {

struct Series
{
    int first;
    int count;
    QChar letter;
    int firstAge;
    bool rises;
};

constexpr int SeriesCount = 4;
const Series AllSeries[SeriesCount] = {
    {0, 15, QLatin1Char('M'), 30, true},
    {15, 15, QLatin1Char('W'), 30, true},
    {30, 5, QLatin1Char('B'), 5, false},
    {35, 5, QLatin1Char('G'), 5, false},
};

const Series *seriesOf(int i)
{
    for (const Series &series : AllSeries) {
        if (i >= series.first && i < series.first + series.count)
            return &series;
    }
    return nullptr;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("FactorSeries", text);
}

} // namespace

QString groupName(int i)
{
    const Series *series = seriesOf(i);
    if (!series)
        return QString();
    return series->letter + QString::number(series->firstAge + 5 * (i - series->first));
}

namespace {

std::vector<double> factorsOf(const Series &series, const GradeFactors &factors)
{
    std::vector<double> values(size_t(series.count));
    for (int k = 0; k < series.count; ++k)
        values[size_t(k)] = factors.at(series.first + k);
    return values;
}

// a may stand before b in the series.
bool inOrder(const Series &series, double a, double b)
{
    return series.rises ? a <= b : a >= b;
}

// The length of the longest run in order that ends at each factor.
std::vector<int> longestEnding(const Series &series, const std::vector<double> &values)
{
    std::vector<int> ending(values.size(), 1);
    for (size_t k = 0; k < values.size(); ++k) {
        for (size_t j = 0; j < k; ++j) {
            if (inOrder(series, values[j], values[k]))
                ending[k] = std::max(ending[k], ending[j] + 1);
        }
    }
    return ending;
}

// The length of the longest run in order that starts at each factor.
std::vector<int> longestStarting(const Series &series, const std::vector<double> &values)
{
    std::vector<int> starting(values.size(), 1);
    for (size_t k = values.size(); k-- > 0;) {
        for (size_t j = k + 1; j < values.size(); ++j) {
            if (inOrder(series, values[k], values[j]))
                starting[k] = std::max(starting[k], starting[j] + 1);
        }
    }
    return starting;
}

// A factor in every longest run is in order; one that some longest run leaves out
// is not. Each longest run takes exactly one factor per place, so a factor is in
// all of them when it is on one and alone at its place.
std::vector<bool> outOfOrder(const Series &series, const std::vector<double> &values)
{
    const std::vector<int> ending = longestEnding(series, values);
    const std::vector<int> starting = longestStarting(series, values);
    const int longest = *std::max_element(ending.begin(), ending.end());
    std::vector<int> atPlace(size_t(longest) + 1, 0);
    std::vector<bool> onSomeRun(values.size(), false);
    for (size_t k = 0; k < values.size(); ++k) {
        onSomeRun[k] = ending[k] + starting[k] - 1 == longest;
        if (onSomeRun[k])
            ++atPlace[size_t(ending[k])];
    }
    std::vector<bool> out(values.size(), false);
    for (size_t k = 0; k < values.size(); ++k)
        out[k] = !(onSomeRun[k] && atPlace[size_t(ending[k])] == 1);
    return out;
}

// The nearest neighbour on one side (step -1: the younger groups, +1: the older)
// whose factor breaks the order against factor k, as a clause; empty when none does.
QString nearestClash(const Series &series, const std::vector<double> &values, int k, int step)
{
    const int n = int(values.size());
    for (int j = k + step; j >= 0 && j < n; j += step) {
        const bool clash = step < 0 ? !inOrder(series, values[size_t(j)], values[size_t(k)])
                                    : !inOrder(series, values[size_t(k)], values[size_t(j)]);
        if (!clash)
            continue;
        const bool below = series.rises == (step < 0);
        return (below ? tr("below %1 at %2") : tr("above %1 at %2"))
            .arg(groupName(series.first + j), Text::numberToText(values[size_t(j)]));
    }
    return QString();
}

QString noteFor(const Series &series, const std::vector<double> &values, int k)
{
    QStringList clashes;
    for (int step : {-1, 1}) {
        const QString clash = nearestClash(series, values, k, step);
        if (!clash.isEmpty())
            clashes << clash;
    }
    const QString order = series.rises ? tr("in the %1 groups the factors rise with age")
                                       : tr("in the %1 groups the factors fall with age");
    return tr("%1 at %2 is %3: %4. Nothing was changed.")
        .arg(groupName(series.first + k), Text::numberToText(values[size_t(k)]),
             clashes.join(tr(" and ")), order.arg(series.letter));
}

} // namespace

std::array<QString, GradeFactors::GroupCount> notes(const GradeFactors &factors)
{
    std::array<QString, GradeFactors::GroupCount> result;
    for (const Series &series : AllSeries) {
        const std::vector<double> values = factorsOf(series, factors);
        const std::vector<bool> out = outOfOrder(series, values);
        for (int k = 0; k < series.count; ++k) {
            if (out[size_t(k)])
                result[size_t(series.first + k)] = noteFor(series, values, k);
        }
    }
    return result;
}

} // namespace FactorSeries
