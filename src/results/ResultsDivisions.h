// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/StandingRow.h"

#include <QList>
#include <QString>

// One division of the results "by division": the vaulters of one age group, by
// their place within it (the unplaced after them, in standings order).
struct ResultsDivision
{
    // The group's name ("M35"); empty for the vaulters whose code matches no group.
    QString name;
    QList<StandingRow> standings;

    // The heading a results list gives it.
    QString title() const;
    // An id for a link to it within a page: "division-M35", "division-none".
    QString anchor() const;
};

// The standings split into divisions, in the order of the age groups (men, women,
// boys, girls, each from the youngest), those without a group last. Divisions
// without a vaulter are left out.
QList<ResultsDivision> divideStandings(const QList<StandingRow> &standings);
