// SPDX-License-Identifier: GPL-3.0-or-later
#include "Standings.h"

#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "grading/HeightConversion.h"
#include "grading/TextReading.h"
#include "results/BarToLead.h"
#include "results/NumberReading.h"
#include "results/RecordCountBack.h"
#include "sheet/MeetSheet.h"
#include "sheet/RecordReading.h"
#include "sheet/RowReading.h"
#include "text/TextConventions.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <tuple>
#include <utility>

namespace {

// How one age code grades: its deciding group, its exact factor, and the bar that
// would take the lead, which depends on nothing else.
struct CodeGrading
{
    int group = -1;               // no group matches
    std::optional<double> factor; // none where the table in force has none for the age
    int toLead = -1;
};

// A sheet repeats the same few dozen age codes, so each is matched once.
class CodeGradings
{
public:
    explicit CodeGradings(const GradeFactors &factors) : m_factors(factors) {}

    int indexOf(const QString &storedCode)
    {
        auto it = m_indices.constFind(storedCode);
        if (it != m_indices.cend())
            return *it;
        // The code is trimmed before matching, as a make grades it.
        const QString code = ageCodeAsGraded(storedCode);
        CodeGrading grading;
        const QList<int> groups = matchAgeCode(code);
        if (!groups.isEmpty()) {
            grading.group = groups.last();
            grading.factor = gradeFactor(m_factors, grading.group, code);
        }
        m_gradings.push_back(grading);
        const int index = int(m_gradings.size()) - 1;
        m_indices.insert(storedCode, index);
        return index;
    }

    std::vector<CodeGrading> &gradings() { return m_gradings; }

private:
    const GradeFactors &m_factors;
    QHash<QString, int> m_indices;
    std::vector<CodeGrading> m_gradings;
};

// Each row's place in the jump order.
std::vector<int> positionsInOrder(const std::vector<int> &jumpOrder, int rows)
{
    std::vector<int> position(static_cast<size_t>(rows));
    for (size_t k = 0; k < jumpOrder.size(); ++k)
        position[size_t(jumpOrder[k])] = int(k);
    return position;
}

// A million attempts or misses is more than any record holds; 16 million rows more
// than any sheet.
constexpr quint64 Widest = (quint64(1) << 20) - 1;
constexpr quint64 RowMask = (quint64(1) << 24) - 1;

// The graded height's bits turned so that unsigned order is descending height.
quint64 descending(double graded)
{
    const quint64 bits = std::bit_cast<quint64>(graded + 0.0); // -0 is 0
    const quint64 ascending = bits >> 63 ? ~bits : bits | (quint64(1) << 63);
    return ~ascending;
}

} // namespace

Standings::RankKey Standings::rankKey(double graded, int attempts, int misses, int jumpPosition)
{
    const quint64 attemptBits = std::min<quint64>(quint64(attempts), Widest);
    const quint64 missBits = std::min<quint64>(quint64(misses), Widest);
    return {descending(graded),
            attemptBits << 44 | missBits << 24 | (quint64(jumpPosition) & RowMask)};
}

// The ranked lines in the order of their keys, each found through the jump position
// its key ends in; keys equal but for that position share a place.
void Standings::placeRanked(const std::vector<RankKey> &keys, const std::vector<Line> &byRow,
                            const std::vector<int> &jumpOrder)
{
    m_lines.reserve(byRow.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        Line &line =
            m_lines.emplace_back(byRow[size_t(jumpOrder[size_t(keys[i].second & RowMask)])]);
        const bool tied = i > 0 && keys[i - 1].first == keys[i].first &&
                          (keys[i - 1].second >> 24) == (keys[i].second >> 24);
        line.place = tied ? m_lines[i - 1].place : int(i) + 1;
    }
    m_placedCount = int(m_lines.size());
}

// Then the vaulters with no clearance, and last those whose texts do not read, each
// in jump order.
void Standings::appendUnranked(const std::vector<Line> &byRow, const std::vector<int> &jumpOrder)
{
    for (int r : jumpOrder) {
        if (!byRow[size_t(r)].ranked && !byRow[size_t(r)].unread)
            m_lines.push_back(byRow[size_t(r)]);
    }
    for (int r : jumpOrder) {
        if (byRow[size_t(r)].unread)
            m_lines.push_back(byRow[size_t(r)]);
    }
}

Standings Standings::compute(const MeetSheet &sheet, const GradeFactors &factors)
{
    const int count = std::max(sheet.vaulterCount(), 0);
    const HeightUnit unit = sheet.heightUnit();

    // First the rows in sheet order, then their order (rankKey). Sorting the sheet
    // to look at it changes no line of the standings.
    std::vector<Line> byRow(static_cast<size_t>(count));
    const std::vector<int> jumpOrder = sheet.jumpOrder().rowsInOrder(count);
    const std::vector<int> jumpPosition = positionsInOrder(jumpOrder, count);
    std::vector<RankKey> keys;
    keys.reserve(size_t(count));
    CodeGradings gradings(factors);
    // Whether a height text reads plainly; a meet repeats a few dozen of them.
    QHash<QString, bool> heightReads;
    for (int r = 0; r < count; ++r) {
        const VaulterRow &vaulter = sheet.row(r);
        const QString &record = vaulter.record;
        const RecordCountBack countBack = readCountBack(QStringView(record), false);
        Line &line = byRow[size_t(r)];
        line.sheetRow = r;
        line.attempts = countBack.attemptsAtCleared;
        line.misses = countBack.misses;
        line.fromGroup = countBack.part == RecordCountBack::Part::HeightGroup;
        line.cleared = countBack.groupCentimetres;
        line.out = RecordReading::isOut(QStringView(record));
        if (countBack.placed()) {
            // A clearance at the opening height is measured by the text typed, in
            // whole centimetres as a "(H)" group keeps its bar: 11-0 typed and (335)
            // are the same bar.
            line.bar = line.fromGroup
                           ? line.cleared
                           : Text::roundHalfEven(
                                 heightTextToCentimetres(readCountBack(record).openingText, unit)
                                     .value_or(0));
        }
        // The group goes in later; for now, which code it grades by.
        line.group = gradings.indexOf(vaulter.ageCode);
        const QString &height = vaulter.heightText;
        auto reads = heightReads.constFind(height);
        if (reads == heightReads.cend())
            reads =
                heightReads.insert(height, !height.isEmpty() && readHeightText(height, unit).plain);
        // A text that does not read places nobody: the number behind it means nothing.
        const CodeGrading &grading = gradings.gradings()[size_t(line.group)];
        line.noFactor = grading.group >= 0 && !grading.factor;
        line.unread = !*reads || grading.group < 0 || line.noFactor;
        line.factor = grading.factor.value_or(0);
        line.ranked = countBack.placed() && !line.unread;
        if (line.ranked) {
            line.graded = Results::readNumber(vaulter.gradedCentimetres);
            keys.push_back(
                rankKey(line.graded, line.attempts, line.misses, jumpPosition[size_t(r)]));
        }
    }
    std::sort(keys.begin(), keys.end());

    Standings standings;
    standings.m_unit = unit;
    standings.placeRanked(keys, byRow, jumpOrder);
    std::vector<Line> &lines = standings.m_lines;

    // One bar to lead per age code: it depends on the factor and the leader only.
    std::vector<CodeGrading> &byCode = gradings.gradings();
    if (!lines.empty()) {
        const double leader = lines.front().graded;
        for (CodeGrading &grading : byCode) {
            if (grading.group >= 0 && grading.factor)
                grading.toLead = barToLead(*grading.factor, leader).value_or(-1);
        }
    }
    standings.appendUnranked(byRow, jumpOrder);
    for (Line &line : lines) {
        const CodeGrading &grading = byCode[size_t(line.group)];
        line.group = grading.group;
        // Adults under 30 share a group with B and G codes but not a division.
        line.adultUnder30 =
            grading.group >= 0 && divisionName(grading.group, sheet.row(line.sheetRow).ageCode) !=
                                      divisionName(grading.group, QString());
        line.toLead = line.place == 1 || line.unread ? -1 : grading.toLead;
    }
    standings.placeWithinDivisions();
    return standings;
}

void Standings::placeWithinDivisions()
{
    // Placed lines by group, then by the bar (higher first), attempts and misses;
    // equal in all of them share a place within the group.
    std::vector<size_t> order;
    order.reserve(size_t(m_placedCount));
    for (size_t i = 0; i < size_t(m_placedCount); ++i) {
        if (m_lines[i].group >= 0)
            order.push_back(i);
    }
    auto key = [this](size_t i) {
        const Line &line = m_lines[i];
        return std::make_tuple(line.group, line.adultUnder30, -line.bar, line.attempts,
                               line.misses);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&key](size_t a, size_t b) { return key(a) < key(b); });
    int place = 0;
    std::pair<int, bool> division(-1, false);
    for (size_t k = 0; k < order.size(); ++k) {
        Line &line = m_lines[order[k]];
        if (std::pair(line.group, line.adultUnder30) != division) {
            division = {line.group, line.adultUnder30};
            place = 0;
        }
        ++place;
        const bool tied = k > 0 && key(order[k - 1]) == key(order[k]);
        line.divisionPlace = tied ? m_lines[order[k - 1]].divisionPlace : place;
    }
}

int Standings::positionOfSheetRow(int sheetRow) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].sheetRow == sheetRow)
            return int(i);
    }
    return -1;
}

bool Standings::sameLine(int position, const Standings &other, int otherPosition) const
{
    if (position < 0 || position >= size() || otherPosition < 0 || otherPosition >= other.size())
        return false;
    return m_lines[size_t(position)] == other.m_lines[size_t(otherPosition)];
}

template <typename Heights, typename Readings>
StandingRow Standings::makeRow(const MeetSheet &sheet, const Line &line, Heights &&feetAndInches,
                               Readings &&readingNote) const
{
    const int r = line.sheetRow;
    StandingRow row;
    row.place = line.place;
    row.sheetRow = r;
    const VaulterRow &vaulter = sheet.row(r);
    row.name = vaulter.name;
    row.age = vaulter.ageCode;
    row.group = line.group >= 0 ? divisionName(line.group, vaulter.ageCode) : QString();
    row.divisionPlace = line.divisionPlace;
    const QString &record = vaulter.record;
    // As the meet file gives it back (an undo can leave a blank at the end, which
    // would make the results of the window and of the file differ), empty groups
    // left out, each group headed by its bar.
    row.record = recordWithBars(RecordReading::publishedText(record), m_unit);
    row.out = line.out;
    // A graded height belongs to a cleared bar: none before the first clearance.
    if (line.place > 0) {
        row.graded.text = Text::trimBlanks(vaulter.gradedHeightText);
        row.graded.centimetres = Results::readNumber(vaulter.gradedCentimetres);
    }
    row.attemptsAtCleared = line.attempts;
    row.misses = line.misses;
    if (line.place > 0) {
        row.cleared = line.fromGroup ? clearedBar(line.cleared, m_unit)
                                     : readCountBack(record).cleared(m_unit);
        row.factor = line.factor;
        if (row.cleared && row.cleared->centimetres)
            row.ageGradePercent =
                ageGradePercent(*row.cleared->centimetres, line.factor, vaulter.ageCode);
    }
    if (line.toLead >= 0)
        row.toLead = ResultHeight{feetAndInches(double(line.toLead)), double(line.toLead)};
    row.readingNote = readingNote(Text::trimBlanks(row.age), vaulter.heightText);
    if (line.noFactor) {
        const QString reason = noYearFactorReason(vaulter.ageCode);
        row.readingNote =
            row.readingNote.isEmpty() ? reason : row.readingNote + QStringLiteral("; ") + reason;
    }
    return row;
}

StandingRow Standings::row(const MeetSheet &sheet, int position) const
{
    if (position < 0 || position >= size())
        return StandingRow();
    return makeRow(
        sheet, m_lines[size_t(position)],
        [this](double centimetres) { return heightText(centimetres, m_unit); },
        [this](const QString &code, const QString &height) {
            return readRowTexts(code, height, m_unit).note;
        });
}

QList<StandingRow> Standings::rows(const MeetSheet &sheet) const
{
    // The same few heights come back again and again.
    QHash<double, QString> heights;
    auto feetAndInches = [this, &heights](double centimetres) {
        auto it = heights.constFind(centimetres);
        if (it == heights.cend())
            it = heights.insert(centimetres, heightText(centimetres, m_unit));
        return *it;
    };
    // And the same few age codes and heights.
    QHash<std::pair<QString, QString>, QString> notes;
    auto readingNote = [this, &notes](const QString &code, const QString &height) {
        const std::pair<QString, QString> texts(code, height);
        auto it = notes.constFind(texts);
        if (it == notes.cend())
            it = notes.insert(texts, readRowTexts(code, height, m_unit).note);
        return *it;
    };
    QList<StandingRow> rows;
    rows.reserve(size());
    for (const Line &line : m_lines)
        rows.append(makeRow(sheet, line, feetAndInches, readingNote));
    return rows;
}

QList<StandingRow> computeStandings(const MeetSheet &sheet, const GradeFactors &factors)
{
    return Standings::compute(sheet, factors).rows(sheet);
}
