// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"

#include <QString>

// Keeping a file that is about to be replaced, under a numbered name beside it.
namespace KeptCopy {

// "2010-12-05 (1).meet" for 2010-12-05.meet and number 1, "gradeFactors (2).txt"
// for gradeFactors.txt and 2, in the same folder.
QString numberedName(const QString &path, int number);

struct Outcome
{
    FileResult result;
    QString keptPath; // the numbered name the file is kept under, on success
};

// Keeps the file at path as it is under the first numbered name not taken yet. The
// file itself is never rewritten: the kept name is a second link to the same bytes,
// or where the file system has no links, an atomic copy. The folder is synced, so
// that the kept name is on disk before anything replaces the file.
Outcome keepUnderFreeName(const QString &path);

} // namespace KeptCopy
