// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"
#include "results/StandingRow.h"
#include "results/WhoIsUp.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class GradeFactors;
class MeetSheet;

// Everything a results file shows, in every format: the meet, its day, when the
// results were made, and the standings in order.
struct ResultsDocument
{
    // The meet file's name without folder and extension: "2010-12-05".
    QString meet;
    // The day of the meet: the date a dated meet file is named after, otherwise
    // the day the results were made.
    QDate date;
    // When the results were made; files write it in ISO 8601 with its UTC offset.
    QDateTime generated;
    // One line about the grade factors used (for example "Factors: issued"); an
    // empty text leaves the line out of every format.
    QString factors;
    QList<StandingRow> standings;
    // Up, on deck and in the hole: the next vaulters still in, in jump order.
    QList<UpNext> upNext;
    // The meet's bar: the plan ("2.00 m, then 10 cm to 3.00 m, then 5 cm"), the bar
    // that is up ("3.20 m") and, when nobody is left at it, the sentence that says
    // so (allDoneAtBar). Empty without a plan.
    QString barPlan;
    QString barUp;
    QString allDone;
    // The results "by division": one table per age group with its places, where
    // the format has tables (HTML, PDF); the other formats are the same either way.
    bool byDivision = false;
};

// The results of the sheet as it stands, graded with the factors in force. The
// window passes today's dated meet path (DataLocation::datedMeetPath) as
// meetFilePath, since that is where the automatic save keeps the meet.
ResultsDocument makeResultsDocument(const MeetSheet &sheet, const GradeFactors &factors,
                                    const QString &meetFilePath, const QDateTime &generated);

// The results of a meet file, for the command line: the file is read with LoadMeet
// and graded with the factor file of the data directory, or the built-in factors
// where that file gives none. A missing, unreadable or incompletely read meet file
// is a failure with a one-line reason, and document is then left untouched. notes,
// where given, gets what the window would tell beside the results: factors of the
// factor file refused or not read (their built-in values stand), lines cut short.
FileResult loadResultsDocument(const QString &meetFilePath, const QDateTime &generated,
                               ResultsDocument &document, QStringList *notes = nullptr);

// generated as ISO 8601 with its offset from UTC: "2010-12-05T14:30:00+01:00".
QString isoTimestamp(const QDateTime &generated);
