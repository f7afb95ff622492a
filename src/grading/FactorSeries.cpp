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

std::array<QString, GradeFactors::GroupCount> notes(const GradeFactors &factors)
{
    std::array<QString, GradeFactors::GroupCount> result;
    for (const Series &series : AllSeries) {
        const int n = series.count;
        std::vector<double> v(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            v[size_t(k)] = factors.at(series.first + k);
        // a may stand before b in the series.
        auto inOrder = [&series](double a, double b) { return series.rises ? a <= b : a >= b; };

        // The longest runs in order ending at k and starting at k.
        std::vector<int> ending(size_t(n), 1);
        std::vector<int> starting(size_t(n), 1);
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < k; ++j) {
                if (inOrder(v[size_t(j)], v[size_t(k)]))
                    ending[size_t(k)] = std::max(ending[size_t(k)], ending[size_t(j)] + 1);
            }
        }
        for (int k = n - 1; k >= 0; --k) {
            for (int j = k + 1; j < n; ++j) {
                if (inOrder(v[size_t(k)], v[size_t(j)]))
                    starting[size_t(k)] = std::max(starting[size_t(k)], starting[size_t(j)] + 1);
            }
        }
        const int longest = *std::max_element(ending.begin(), ending.end());
        // A factor in every longest run is in order; one that some longest run
        // leaves out is not. Each longest run takes exactly one factor per place.
        std::vector<int> atPlace(size_t(longest) + 1, 0);
        std::vector<bool> onSomeRun(size_t(n), false);
        for (int k = 0; k < n; ++k) {
            onSomeRun[size_t(k)] = ending[size_t(k)] + starting[size_t(k)] - 1 == longest;
            if (onSomeRun[size_t(k)])
                ++atPlace[size_t(ending[size_t(k)])];
        }

        for (int k = 0; k < n; ++k) {
            if (onSomeRun[size_t(k)] && atPlace[size_t(ending[size_t(k)])] == 1)
                continue;
            const int i = series.first + k;
            const QString factor = Text::numberToText(v[size_t(k)]);
            QStringList clashes;
            for (int j = k - 1; j >= 0; --j) {
                if (!inOrder(v[size_t(j)], v[size_t(k)])) {
                    clashes << (series.rises ? tr("below %1 at %2") : tr("above %1 at %2"))
                                   .arg(groupName(series.first + j),
                                        Text::numberToText(v[size_t(j)]));
                    break;
                }
            }
            for (int j = k + 1; j < n; ++j) {
                if (!inOrder(v[size_t(k)], v[size_t(j)])) {
                    clashes << (series.rises ? tr("above %1 at %2") : tr("below %1 at %2"))
                                   .arg(groupName(series.first + j),
                                        Text::numberToText(v[size_t(j)]));
                    break;
                }
            }
            const QString order = series.rises ? tr("in the %1 groups the factors rise with age")
                                               : tr("in the %1 groups the factors fall with age");
            result[size_t(i)] =
                tr("%1 at %2 is %3: %4. Nothing was changed.")
                    .arg(groupName(i), factor, clashes.join(tr(" and ")), order.arg(series.letter));
        }
    }
    return result;
}

} // namespace FactorSeries
