// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One vaulter read from a registration spreadsheet, ready to be added as the entry
// row adds one.
struct ImportedEntry
{
    int line = 0; // the line of the file it starts on, from 1
    QString name;
    QString age;
    QString height;
};

// A line of the file that adds nobody, and why.
struct RefusedEntry
{
    int line = 0;
    QString text;   // the line's fields as read, joined by the file's separator
    QString reason; // one sentence
};

struct EntryImport
{
    QList<ImportedEntry> entries;
    QList<RefusedEntry> refused;
    // Why nothing could be read at all (no file, no header naming the columns);
    // empty when the lines were read.
    QString error;
    QChar separator;
    QString encoding; // "UTF-8" or "Windows-1252"

    bool ok() const { return error.isEmpty(); }
};

// Entries from a CSV file such as a registration spreadsheet saves: fields
// separated by commas, semicolons or tabs (whichever the header line holds most
// of), quoted as spreadsheets quote them; UTF-8 with or without a byte order
// mark, or Windows-1252. The first line that is not blank is the header: it names
// the name column ("Name", or "First name" and "Last name", joined with a blank),
// the age code column ("Age code", "Age", "Category") and the height column
// ("Height", "Opening height", "Starting height"), in any order, in capitals or
// not; other columns are ignored. A line is refused, with its reason, when its
// age code matches no age group, its height does not read in the meet's unit, or
// its name is empty or holds ">" or a line break, which a meet file cannot keep.
// Blank lines are skipped.
namespace EntryCsv {

EntryImport read(const QByteArray &bytes, HeightUnit unit = HeightUnit::FeetInches);
EntryImport readFile(const QString &path, HeightUnit unit = HeightUnit::FeetInches);

} // namespace EntryCsv
