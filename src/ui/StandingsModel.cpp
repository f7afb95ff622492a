// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingsModel.h"

#include "results/ResultsCsv.h"
#include "results/Standings.h"
#include "session/MeetSession.h"
#include "text/TextConventions.h"

namespace {

QString centimetres(const std::optional<double> &value)
{
    return value ? Text::numberToText(*value) : QString();
}

const QStringList &titles()
{
    static const QStringList list = QString(ResultsCsv::HeaderRow).split(QLatin1Char(','));
    return list;
}

bool isNumberColumn(int column)
{
    switch (column) {
    case StandingsModel::Place:
    case StandingsModel::ClearedCentimetres:
    case StandingsModel::GradedCentimetres:
    case StandingsModel::AttemptsAtCleared:
    case StandingsModel::Misses:
    case StandingsModel::ToLeadCentimetres:
        return true;
    default:
        return false;
    }
}

} // namespace

StandingsModel::StandingsModel(MeetSession &session, QObject *parent)
    : QAbstractTableModel(parent), m_session(session)
{
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &StandingsModel::refresh);

    const MeetSheet *sheet = &m_session.sheet();
    connect(sheet, &MeetSheet::itemChanged, this, &StandingsModel::sheetChanged);
    connect(sheet, &MeetSheet::rowsChanged, this, &StandingsModel::sheetChanged);
    connect(sheet, &MeetSheet::sheetReset, this, &StandingsModel::sheetChanged);
    // A changed factor changes every "to lead"; the box's signal comes just before
    // the factor itself is set, which is why the work waits for the event loop.
    connect(&m_session, &MeetSession::factorBoxChanged, this, &StandingsModel::sheetChanged);
    m_rows = computeStandings(m_session.sheet(), m_session.factors());
}

int StandingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StandingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString StandingsModel::cellText(const StandingRow &row, int column)
{
    switch (column) {
    case Place:
        return row.placeText();
    case Name:
        return row.name;
    case Age:
        return row.age;
    case Group:
        return row.group;
    case Cleared:
        return row.cleared ? row.cleared->text : QString();
    case ClearedCentimetres:
        return row.cleared ? centimetres(row.cleared->centimetres) : QString();
    case Graded:
        return row.graded.text;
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
    default:
        return QString();
    }
}

QVariant StandingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return cellText(m_rows.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return int((isNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    return QVariant();
}

QVariant StandingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return titles().value(section);
    if (role == Qt::TextAlignmentRole)
        return int((isNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

void StandingsModel::setLive(bool live)
{
    m_live = live;
    if (m_live && m_stale)
        m_refreshTimer.start();
}

void StandingsModel::sheetChanged()
{
    m_stale = true;
    if (m_live && !m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void StandingsModel::refresh()
{
    m_refreshTimer.stop();
    m_stale = false;
    QList<StandingRow> rows = computeStandings(m_session.sheet(), m_session.factors());

    // Rows come and go at the end, so a view keeps its place; of the rows both
    // lists hold, only the span that differs is repainted.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    const int common = std::min(before, after);
    int first = 0;
    while (first < common && m_rows.at(first) == rows.at(first))
        ++first;
    int last = common - 1;
    while (last >= first && m_rows.at(last) == rows.at(last))
        --last;

    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else {
        m_rows = std::move(rows);
    }
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}
