// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsDocument.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "files/TextFileCheck.h"
#include "grading/FactorTable.h"
#include "grading/GradeFactors.h"
#include "results/Standings.h"
#include "sheet/MeetSheet.h"
#include "sheet/RowGrading.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// A meet file named after its day (2010-12-05.meet) dates the meet.
QDate dateFromMeetName(const QString &meet)
{
    return QDate::fromString(meet, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ResultsDocument makeResultsDocument(const MeetSheet &sheet, const GradeFactors &factors,
                                    const QString &meetFilePath, const QDateTime &generated)
{
    ResultsDocument document;
    document.meet = QFileInfo(meetFilePath).completeBaseName();
    document.date = dateFromMeetName(document.meet);
    if (!document.date.isValid())
        document.date = generated.date();
    document.generated = generated;
    // Every results file tells which factor table graded it.
    document.factors = FactorTable::labelFor(factors);
    document.standings = computeStandings(sheet, factors);
    document.upNext = whoIsUp(sheet);
    const BarPlan &plan = sheet.barPlan();
    if (!plan.isEmpty()) {
        document.barPlan = plan.description();
        document.barUp = sheet.barUp() > 0 ? plan.barCaption(sheet.barUp()) : QString();
        document.allDone = allDoneAtBar(sheet);
    }
    return document;
}

FileResult loadResultsDocument(const QString &meetFilePath, const QDateTime &generated,
                               ResultsDocument &document, QStringList *notes)
{
    const QString shown = QDir::toNativeSeparators(meetFilePath);
    const QFileInfo info(meetFilePath);
    if (meetFilePath.isEmpty())
        return FileResult::failure(QStringLiteral("No meet file was named"));
    if (!info.exists())
        return FileResult::failure(QStringLiteral("There is no meet file %1").arg(shown));
    if (info.isDir())
        return FileResult::failure(QStringLiteral("%1 is a folder, not a meet file").arg(shown));

    // As Open Meet: a picture or a program chosen by mistake is no meet.
    const FileResult text = checkHoldsText(meetFilePath);
    if (!text.ok)
        return text;
    MeetSheet sheet;
    const MeetLoad loaded = LoadMeet(sheet, meetFilePath);
    // Results of part of a meet would rank the wrong vaulters first.
    if (!loaded.ok)
        return loaded;
    QStringList said;
    if (!loaded.notice.isEmpty())
        said.append(loaded.notice);

    // As at start-up: the built-in factors, then whatever the factor file holds.
    GradeFactors factors;
    factors.fillFirstStart();
    const FactorFile::ReadResult read = FactorFile::read(DataLocation::gradeFactorsPath());
    for (int k = 0; k < read.values.size() && k < GradeFactors::Count; ++k) {
        if (!std::isnan(read.values.at(k)))
            factors.set(k, read.values.at(k));
    }
    if (!read.refusals.isEmpty())
        said.append(read.refusalSummary());
    if (read.stoppedAtLine > 0)
        said.append(read.result.error + QStringLiteral("; the factors from there on are the "
                                                       "built-in ones"));
    if (notes)
        *notes = said;
    // As the window grades a meet it opens: the stored grades are not trusted.
    regradeSheet(sheet, factors);

    document = makeResultsDocument(sheet, factors, meetFilePath, generated);
    return FileResult::success();
}

QString isoTimestamp(const QDateTime &generated)
{
    if (!generated.isValid())
        return QString();
    return generated.toOffsetFromUtc(generated.offsetFromUtc()).toString(Qt::ISODate);
}
