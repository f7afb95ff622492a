// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/StandingRow.h"
#include "results/Standings.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>

class MeetSession;

// The standings of the session's sheet as a table, one column per results column
// (the CSV's), kept up to date with the sheet and the grade factors.
//
// One command changes many items (a make sets the graded columns, the record and
// the current row), and each change is a signal; the standings are computed once
// for all of them, when control returns to the event loop. While the model is not
// live (its window hidden) changes are only noted, and computed when it goes live.
// Only the numbers are computed then; the texts of a line are read from the sheet
// when the view asks for them, so a click on a long sheet stays quick.
class StandingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Place,
        Name,
        Age,
        Group,
        Cleared,
        ClearedCentimetres,
        Graded,
        GradedCentimetres,
        AttemptsAtCleared,
        Misses,
        Record,
        ToLead,
        ToLeadCentimetres,
        Factor,
        AgeGradePercent,
        // Not a CSV column; the window shows it beside the place.
        DivisionPlace,
    };
    static constexpr int ColumnCount = DivisionPlace + 1;

    explicit StandingsModel(MeetSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Every line as last computed, texts read from the sheet as it is now.
    QList<StandingRow> standings() const;
    // Text of one cell as the table shows it.
    static QString cellText(const StandingRow &row, int column);

    bool isLive() const { return m_live; }
    void setLive(bool live);
    // True while a change is waiting to be computed.
    bool isStale() const { return m_stale; }
    // Computes the standings now, as the event loop would.
    void refresh();

private:
    void sheetChanged();
    void itemChanged(int column, int row);
    const StandingRow &line(int position) const;

    MeetSession &m_session;
    Standings m_standings;
    // Lines the view has asked for since the last computation.
    mutable QHash<int, StandingRow> m_shown;
    // Sheet rows whose texts changed since the last computation, when only a few
    // did; every row when more changed, or rows came, went or moved.
    QList<int> m_changedSheetRows;
    bool m_everyRowChanged = false;
    QTimer m_refreshTimer;
    bool m_live = true;
    bool m_stale = false;
};
