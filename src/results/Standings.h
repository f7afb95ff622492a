// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include "results/StandingRow.h"

#include <QList>

#include <optional>
#include <utility>
#include <vector>

class GradeFactors;
class MeetSheet;

// The standings of the sheet as it is at one moment.
//
// Placed vaulters (a record holding an "O", an age code some group matches and a
// height that reads plainly) come first, by graded centimetres
// (GradedCentimetresColumn read as a number), higher first. Equal graded heights are split by
// count-back: fewer attempts at the bar last cleared, then fewer misses up to the
// last clearance. Rows equal in all three share a place and the next place is
// skipped (1, 2, 2, 4); they keep their jump order (MeetSheet::jumpOrder), so that
// sorting the sheet to look at it changes nothing here. Vaulters with no clearance
// follow in jump order with place 0 ("NH"), and last, in jump order, those whose
// age code or height does not read, whatever their record (place 0, shown "-"):
// such a vaulter never leads, and no bar to lead is worked out for or from it.
//
// Each placed vaulter whose code matches an age group also has a place within that
// group (its division), as at any age-group meet: by the bar last cleared, higher
// first, then the same count-back; the grade plays no part there.
//
// The group and the bar to lead come from the trimmed age code graded as a make
// grades it (the last matching group decides) with the factors given, which should
// be the factors in force.
//
// compute() keeps only numbers, so it can run after every change of the sheet
// (32,767 rows in a few milliseconds); the texts of a line are read from the sheet
// when asked for. A view keeps a Standings, recomputes it whenever the sheet or
// the factors change, and asks row() for the lines it shows:
//
//     m_standings = Standings::compute(session.sheet(), session.factors());
//     const StandingRow line = m_standings.row(session.sheet(), position);
class Standings
{
public:
    static Standings compute(const MeetSheet &sheet, const GradeFactors &factors);

    // Lines in standings order: placed vaulters first, then the unplaced.
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    int placedCount() const { return m_placedCount; }

    // For the line at position (0-based): the vaulter's row in the sheet and the
    // place (0 for NH).
    int sheetRow(int position) const { return m_lines.at(size_t(position)).sheetRow; }
    int place(int position) const { return m_lines.at(size_t(position)).place; }
    // The place within the vaulter's age group; 0 when unplaced or without a group.
    int divisionPlace(int position) const { return m_lines.at(size_t(position)).divisionPlace; }
    // The position of a sheet row's line, or -1.
    int positionOfSheetRow(int sheetRow) const;
    // True when the line at position holds the same numbers as other's line at
    // otherPosition (the texts, read from the sheet, may still differ).
    bool sameLine(int position, const Standings &other, int otherPosition) const;

    // The whole line at position, its texts read from sheet, which must be the sheet
    // it was computed from, unchanged since.
    StandingRow row(const MeetSheet &sheet, int position) const;
    // Every line, in order, under the same condition.
    QList<StandingRow> rows(const MeetSheet &sheet) const;

private:
    struct Line
    {
        int sheetRow = -1;
        int place = 0;
        int attempts = 0;
        int misses = 0;
        int group = -1;         // the deciding age group, -1 when none matches
        int toLead = -1;        // the bar in centimetres, -1 when there is none
        bool fromGroup = false; // the bar last cleared is a "(H)" group, not the opening text
        bool out = false;
        bool ranked = false;       // placed: a clearance, and texts that read
        bool unread = false;       // the age code or the height does not read, or no factor
        bool noFactor = false;     // the table in force has no factor for the age
        bool adultUnder30 = false; // M20 to W29: a division of its own beside B20 to G29
        double factor = 0;         // the factor that grades the vaulter
        double cleared = 0;        // H of that group
        double graded = 0;
        double bar = 0;        // the bar last cleared in centimetres, for the division
        int divisionPlace = 0; // 0 when unplaced or without a group

        bool operator==(const Line &) const = default;
    };

    template <typename Heights, typename Readings>
    StandingRow makeRow(const MeetSheet &sheet, const Line &line, Heights &&feetAndInches,
                        Readings &&readingNote) const;
    // The graded height (higher first), the count-back figures and last the place
    // in the jump order, packed so that a plain sort keeps equal rows in jump order.
    using RankKey = std::pair<quint64, quint64>;
    static RankKey rankKey(double graded, int attempts, int misses, int jumpPosition);
    void placeRanked(const std::vector<RankKey> &keys, const std::vector<Line> &byRow,
                     const std::vector<int> &jumpOrder);
    void appendUnranked(const std::vector<Line> &byRow, const std::vector<int> &jumpOrder);
    void placeWithinDivisions();

    std::vector<Line> m_lines;
    int m_placedCount = 0;
    HeightUnit m_unit = HeightUnit::FeetInches;
};

// Every line of the standings of the sheet as it stands, texts and all.
QList<StandingRow> computeStandings(const MeetSheet &sheet, const GradeFactors &factors);
