// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class GradeFactors;

namespace FactorFile {

// The numbers of the factor file in file order, at most 41. result says why the
// reading stopped early (no file, a failed read, fewer than 41 numbers, a file that
// is not a plain one or larger than any factor file).
struct ReadResult
{
    // NaN for a number that is no factor (GradeFactors::isFactor; 0 to 100 for the
    // spare): the built-in value stands for it, and refusals names its line.
    QList<double> values;
    QStringList refusals; // one sentence a refused number

    // The first refusal and how many more: one line, without a full stop.
    QString refusalSummary() const;
    FileResult result;
    // The line where reading stopped before the end of a file that is there: a
    // token that is no number, a failed read, or 1 for a file that could not be
    // opened. 0 when every number was read, or there is no file: nothing in the
    // file was left unread.
    int stoppedAtLine = 0;
};

// The most bytes a factor file is read to: 41 numbers with room for blanks.
constexpr qint64 LargestFile = 64 * 1024;

ReadResult read(const QString &path);

// 41 lines, each a number in the file form (" 1.0168 ", "-1.5 ") and CR LF.
QByteArray encode(const GradeFactors &factors);

// Writes all 41 factors atomically, creating the data directory when needed.
FileResult write(const QString &path, const GradeFactors &factors);

} // namespace FactorFile
