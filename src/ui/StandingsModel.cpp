// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingsModel.h"

#include "results/ResultsCsv.h"
#include "results/Standings.h"
#include "results/UnreadTextMark.h"
#include "session/MeetSession.h"
#include "text/TextConventions.h"

#include <QColor>

namespace {

// An absent value shows as an empty cell, not as zero.
QString centimetres(const std::optional<double> &value)
{
    return value ? Text::numberToText(*value) : QString();
}

// Built once from the CSV header row, so the columns carry the titles of the exported file;
// value() gives an empty title past its end.
const QStringList &titles()
{
    static const QStringList list = QString(ResultsCsv::HeaderRow).split(QLatin1Char(','));
    return list;
}

// These columns are right-aligned, in cells and headers alike.
bool isNumberColumn(int column)
{
    switch (column) {
    case StandingsModel::Place:
    case StandingsModel::ClearedCentimetres:
    case StandingsModel::GradedCentimetres:
    case StandingsModel::AttemptsAtCleared:
    case StandingsModel::Misses:
    case StandingsModel::ToLeadCentimetres:
    case StandingsModel::Factor:
    case StandingsModel::AgeGradePercent:
    case StandingsModel::DivisionPlace:
        return true;
    default:
        return false;
    }
}

} // namespace

StandingsModel::StandingsModel(MeetSession &session, QObject *parent)
    : QAbstractTableModel(parent), m_session(session)
{
    // A zero-interval single-shot timer folds every sheet signal that arrives before the event
    // loop runs again into one refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &StandingsModel::refresh);

    const MeetSheet *sheet = &m_session.sheet();
    connect(sheet, &MeetSheet::itemChanged, this, &StandingsModel::itemChanged);
    // A change in the rows or a new sheet can move any vaulter, so every line is repainted.
    connect(sheet, &MeetSheet::rowsChanged, this, [this] {
        m_everyRowChanged = true;
        sheetChanged();
    });
    connect(sheet, &MeetSheet::sheetReset, this, [this] {
        m_everyRowChanged = true;
        sheetChanged();
    });
    // A changed factor changes every "to lead"; the box's signal comes just before
    // the factor itself is set, which is why the work waits for the event loop.
    connect(&m_session, &MeetSession::factorBoxChanged, this, &StandingsModel::sheetChanged);
    // Computed at once, so rowCount is right before the first refresh.
    m_standings = Standings::compute(m_session.sheet(), m_session.factors());
}

int StandingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_standings.size();
}

QList<StandingRow> StandingsModel::standings() const
{
    return m_standings.rows(m_session.sheet());
}

const StandingRow &StandingsModel::line(int position) const
{
    // Lines are built only as a view asks for them and kept by position until the next refresh
    // clears them.
    auto it = m_shown.constFind(position);
    if (it == m_shown.cend())
        it = m_shown.insert(position, m_standings.row(m_session.sheet(), position));
    return *it;
}

int StandingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString StandingsModel::cellText(const StandingRow &row, int column)
{
    // An out vaulter keeps the line, marked after the name; attempts show only for a placed
    // vaulter, misses always.
    switch (column) {
    case Place:
        return row.placeText();
    case Name:
        return row.out ? row.name + QStringLiteral(" (out)") : row.name;
    case Age:
        return row.age;
    case Group:
        return row.group;
    case Cleared:
        return row.cleared ? row.cleared->text : QString();
    case ClearedCentimetres:
        return row.cleared ? centimetres(row.cleared->centimetres) : QString();
    case Graded:
        return UnreadTextMark::gradedText(row);
    case GradedCentimetres:
        return centimetres(row.graded.centimetres);
    case AttemptsAtCleared:
        return row.placed() ? QString::number(row.attemptsAtCleared) : QString();
    case Misses:
        return QString::number(row.misses);
    case Record:
        return row.record;
    case ToLead:
        return row.toLead ? row.toLead->text : QString();
    case ToLeadCentimetres:
        return row.toLead ? centimetres(row.toLead->centimetres) : QString();
    case Factor:
        return row.factorText();
    case AgeGradePercent:
        return row.ageGradePercentText();
    case DivisionPlace:
        return row.divisionPlaceText();
    default:
        return QString();
    }
}

QVariant StandingsModel::data(const QModelIndex &index, int role) const
{
    // An index past the current standings gets no data.
    if (!index.isValid() || index.row() >= m_standings.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return cellText(line(index.row()), index.column());
    // A vaulter graded from a text that does not read plainly: the note on every
    // cell of the line, the name and the graded height in red.
    if (role == Qt::ToolTipRole) {
        // An empty note means the line reads plainly, and it gets no tooltip.
        const QString note = UnreadTextMark::noteText(line(index.row()));
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    if (role == Qt::ForegroundRole) {
        if ((index.column() == Name || index.column() == Graded) &&
            !line(index.row()).readsPlainly())
            return QColor(0xaa, 0, 0);
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return int((isNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    return QVariant();
}

QVariant StandingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The division place has a translatable title of its own; every other title comes from the CSV
    // header.
    if (role == Qt::DisplayRole)
        return section == DivisionPlace ? tr("Division place") : titles().value(section);
    if (role == Qt::ToolTipRole && section == DivisionPlace)
        return tr("Place within the age group: by the bar cleared, then the same count-back");
    if (role == Qt::ToolTipRole && section == AgeGradePercent)
        return tr("Age-graded percentage: the bar cleared x factor over the standard of the "
                  "vaulter's sex (6.20 m for men, 5.06 m for women)");
    if (role == Qt::ToolTipRole && section == Graded)
        return UnreadTextMark::legend();
    if (role == Qt::TextAlignmentRole)
        return int((isNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

void StandingsModel::setLive(bool live)
{
    // While not live, changes only mark the standings stale; going live with stale standings
    // refreshes once the event loop runs.
    m_live = live;
    if (m_live && m_stale)
        m_refreshTimer.start();
}

void StandingsModel::itemChanged(int /*column*/, int row)
{
    // A command changes the items of one row, or of a few; past a few rows,
    // repainting everything in view is cheaper than finding each row's line.
    constexpr qsizetype FewRows = 8;
    // Up to eight distinct sheet rows are remembered and a repeat adds nothing; the ninth distinct
    // row empties the list and marks every row changed, after which no rows are recorded until the
    // refresh.
    if (!m_everyRowChanged && !m_changedSheetRows.contains(row)) {
        if (m_changedSheetRows.size() < FewRows) {
            m_changedSheetRows.append(row);
        } else {
            m_changedSheetRows.clear();
            m_everyRowChanged = true;
        }
    }
    sheetChanged();
}

void StandingsModel::sheetChanged()
{
    // Starting the timer only when it is idle keeps a burst of changes to one refresh; while not
    // live nothing is scheduled.
    m_stale = true;
    if (m_live && !m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void StandingsModel::refresh()
{
    // Stopped so that a refresh run directly is not followed by a pending one.
    m_refreshTimer.stop();
    m_stale = false;
    Standings standings = Standings::compute(m_session.sheet(), m_session.factors());

    // Rows come and go at the end, so a view keeps its place. Of the rows both
    // lists hold, only the span that differs is repainted: lines whose numbers
    // changed, and those of sheet rows whose texts changed.
    const int before = m_standings.size();
    const int after = standings.size();
    const int common = std::min(before, after);
    // first above last marks an empty span: first starts at common and last at -1, so with nothing
    // changed no dataChanged is sent.
    int first = common;
    int last = -1;
    if (m_everyRowChanged) {
        first = 0;
        last = common - 1;
    } else {
        // Each position present in both lists is compared line against line.
        for (int p = 0; p < common; ++p) {
            if (!standings.sameLine(p, m_standings, p)) {
                first = std::min(first, p);
                last = p;
            }
        }
        // A changed sheet row is looked up in the old standings and the new, since its vaulter may
        // have changed place; positions past common are left to the insert or remove below.
        for (int sheetRow : std::as_const(m_changedSheetRows)) {
            for (const Standings *s : {&m_standings, &standings}) {
                const int p = s->positionOfSheetRow(sheetRow);
                if (p >= 0 && p < common) {
                    first = std::min(first, p);
                    last = std::max(last, p);
                }
            }
        }
    }
    m_changedSheetRows.clear();
    m_everyRowChanged = false;
    // The cache is cleared before the rows change, so line() builds from the new standings.
    m_shown.clear();

    // Rows are added or taken at the end: 10 lines becoming 12 insert positions 10 and 11, and the
    // repainted span reaches at most position 9.
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_standings = std::move(standings);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_standings = std::move(standings);
        endRemoveRows();
    } else {
        m_standings = std::move(standings);
    }
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}
