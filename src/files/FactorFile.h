// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

class GradeFactors;

namespace FactorFile {

// The numbers of the factor file in file order, at most 41. result says why the
// reading stopped early (no file, a failed read, fewer than 41 numbers).
struct ReadResult
{
    QList<double> values;
    FileResult result;
    // The line where reading stopped before the end of a file that is there: a
    // token that is no number, a failed read, or 1 for a file that could not be
    // opened. 0 when every number was read, or there is no file: nothing in the
    // file was left unread.
    int stoppedAtLine = 0;
};

ReadResult read(const QString &path);

// 41 lines, each a number in the file form (" 1.0168 ", "-1.5 ") and CR LF.
QByteArray encode(const GradeFactors &factors);

// Writes all 41 factors atomically, creating the data directory when needed.
FileResult write(const QString &path, const GradeFactors &factors);

} // namespace FactorFile
