#include "Standings.h"

#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "results/BarToLead.h"
#include "results/RecordCountBack.h"
#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// How one age code grades: its deciding group and its exact factor.
struct CodeGrading
{
    int group = -1; // no group matches
    double factor = 0;
};

// A sheet repeats the same few dozen age codes and bars, so each is worked out
// once per computation.
class GradingCache
{
public:
    explicit GradingCache(const GradeFactors &factors) : m_factors(factors)
    {
        for (const AgeRange &range : AgeRangeTable())
            m_groupNames[size_t(range.index)] = range.lower;
    }

    const CodeGrading &grading(const QString &code)
    {
        auto it = m_codes.constFind(code);
        if (it == m_codes.cend()) {
            CodeGrading grading;
            const QList<int> groups = matchAgeCode(code);
            if (!groups.isEmpty()) {
                grading.group = groups.last();
                grading.factor = GroupFactor(m_factors, grading.group, code);
            }
            it = m_codes.insert(code, grading);
        }
        return *it;
    }

    QString groupName(int group) const
    {
        return group >= 0 && group < GradeFactors::GroupCount ? m_groupNames[size_t(group)]
                                                              : QString();
    }

    const QString &feetAndInches(double centimetres)
    {
        auto it = m_heights.constFind(centimetres);
        if (it == m_heights.cend())
            it = m_heights.insert(centimetres, feetAndInchesText(centimetres));
        return *it;
    }

private:
    const GradeFactors &m_factors;
    std::array<QString, GradeFactors::GroupCount> m_groupNames;
    QHash<QString, CodeGrading> m_codes;
    QHash<double, QString> m_heights;
};

const QString &cell(const QStringList &column, int row)
{
    static const QString empty;
    return row < column.size() ? column.at(row) : empty;
}

// The count-back order: graded height, then attempts at the bar last cleared, then
// misses up to it.
struct RankKey
{
    double graded;
    int attempts;
    int misses;

    bool before(const RankKey &other) const
    {
        if (graded != other.graded)
            return graded > other.graded;
        if (attempts != other.attempts)
            return attempts < other.attempts;
        return misses < other.misses;
    }
    bool operator==(const RankKey &) const = default;
};

} // namespace

QList<StandingRow> computeStandings(const MeetSheet &sheet, const GradeFactors &factors)
{
    const int count = sheet.vaulterCount();
    const QStringList &names = sheet.items(MeetSheet::lstName);
    const QStringList &ages = sheet.items(MeetSheet::lstAge);
    const QStringList &gradedFeet = sheet.items(MeetSheet::lstGFeet);
    const QStringList &gradedMetric = sheet.items(MeetSheet::lstGMetric);
    const QStringList &records = sheet.items(MeetSheet::lstRecord);

    GradingCache cache(factors);
    std::vector<StandingRow> rows(size_t(std::max(count, 0)));
    std::vector<RankKey> keys(rows.size());
    std::vector<int> groups(rows.size());
    std::vector<double> groupFactors(rows.size());
    std::vector<int> placed;
    std::vector<int> unplaced;
    placed.reserve(rows.size());

    for (int r = 0; r < count; ++r) {
        StandingRow &row = rows[size_t(r)];
        row.sheetRow = r;
        row.name = cell(names, r);
        row.age = cell(ages, r);
        row.record = cell(records, r);
        row.graded.text = Text::trimBlanks(cell(gradedFeet, r));
        row.graded.centimetres = Text::textToNumber(cell(gradedMetric, r));

        // The code is trimmed before matching, as a make grades it.
        const CodeGrading &grading = cache.grading(Text::trimBlanks(row.age));
        groups[size_t(r)] = grading.group;
        groupFactors[size_t(r)] = grading.factor;
        row.group = cache.groupName(grading.group);

        const RecordCountBack countBack = readCountBack(row.record);
        row.attemptsAtCleared = countBack.attemptsAtCleared;
        row.misses = countBack.misses;
        if (countBack.part == RecordCountBack::Part::HeightGroup) {
            row.cleared = ResultHeight{cache.feetAndInches(countBack.groupCentimetres),
                                       countBack.groupCentimetres};
        } else {
            row.cleared = countBack.cleared();
        }
        keys[size_t(r)] = {*row.graded.centimetres, row.attemptsAtCleared, row.misses};
        (countBack.placed() ? placed : unplaced).push_back(r);
    }

    std::stable_sort(placed.begin(), placed.end(),
                     [&](int a, int b) { return keys[size_t(a)].before(keys[size_t(b)]); });
    for (size_t i = 0; i < placed.size(); ++i) {
        StandingRow &row = rows[size_t(placed[i])];
        const bool tied = i > 0 && keys[size_t(placed[i])] == keys[size_t(placed[i - 1])];
        row.place = tied ? rows[size_t(placed[i - 1])].place : int(i) + 1;
    }

    if (!placed.empty()) {
        const double leader = *rows[size_t(placed.front())].graded.centimetres;
        for (int r = 0; r < count; ++r) {
            StandingRow &row = rows[size_t(r)];
            if (row.place == 1 || groups[size_t(r)] < 0)
                continue;
            if (const std::optional<int> bar = barToLead(groupFactors[size_t(r)], leader))
                row.toLead = ResultHeight{cache.feetAndInches(*bar), double(*bar)};
        }
    }

    QList<StandingRow> standings;
    standings.reserve(qsizetype(rows.size()));
    for (int r : placed)
        standings.append(std::move(rows[size_t(r)]));
    for (int r : unplaced)
        standings.append(std::move(rows[size_t(r)]));
    return standings;
}
