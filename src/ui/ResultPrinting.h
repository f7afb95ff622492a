// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

class MeetSheet;

// What became of a printout, as one sentence for the status line.
struct PrintOutcome
{
    bool ok = false;
    QString message;
};

// Prints the results on the default printer. Without one, the printout is saved
// as a PDF in the data directory instead (see resultsPdfPath).
PrintOutcome printResults(const MeetSheet &sheet, const QDate &today);

// Prints the results into the PDF file at path. The file is replaced only once
// the whole printout has succeeded, so an older one is never left half-written.
PrintOutcome printResultsToPdf(const MeetSheet &sheet, const QDate &today, const QString &path);

// Where the printout goes without a printer: today's meet file name with ".pdf"
// in place of ".meet", in the data directory.
QString resultsPdfPath(const QDate &today);
