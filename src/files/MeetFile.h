// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileResult.h"
#include "sheet/BarPlan.h"
#include "sheet/VaulterRow.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

class MeetSheet;

namespace MeetFile {

// Every row as seven fields joined by ">", each line ending in CR LF; the lines in
// jump order (MeetSheet::jumpOrder), which is the sheet's order unless it was sorted.
QByteArray encodeSheet(const MeetSheet &sheet);
// The same bytes as parts to be written in order: the sheet's kept blocks of rows
// as they are, without joining them.
QList<QByteArray> encodeSheetInParts(const MeetSheet &sheet);

// The seven fields of one line as views into it, by the scanning rule that also
// copes with lines that have too few separators. Field 7 is the rest of the line,
// trimmed. The bytes of a file become text through Text::decodeFileText.
std::array<QStringView, 7> splitFields(QStringView line);

// The meet's unit, bar plan and the bar that is up are kept on a line of their own
// after the rows, written only for a metric meet or one with a plan, so that any
// other meet's file is exactly the rows. The line is a meet line like any other,
// "Meet settings>#meet>>>>>unit=m; plan=2.00 +10 3.00 +5; bar=2.30", so that an
// older version opens the file and keeps the line as a vaulter of that name,
// whom no age group grades. "#meet" is no age code, so no vaulter's line is taken
// for it.
inline constexpr QLatin1String SettingsAgeCode("#meet");
inline constexpr QLatin1String SettingsName("Meet settings");
// The settings line of the sheet with its CR LF, or empty when it needs none.
QByteArray settingsLine(const MeetSheet &sheet);

// The most bytes a meet file is read to: the sheet's 32,767 rows at 2 KB each.
constexpr qint64 LargestFile = 64 * 1024 * 1024;
// The longest field a meet file gives a row, as long as a box of the window takes.
constexpr qsizetype LongestField = 32767;

// The rows a meet file's bytes hold, one a line in the order of the lines (the jump
// order), at most as many as the sheet can take, and the meet's settings. A line ends in CR LF, LF
// or a lone CR (files written on other systems).
struct MeetRows
{
    QList<VaulterRow> rows;
    bool tooMany = false; // lines past the most the sheet can take were left out
    HeightUnit unit = HeightUnit::FeetInches;
    BarPlan plan;
    int barUp = 0;
    // The first line with more than seven fields (0: none): no line of ours has
    // one, and folding the rest into the record would swallow other vaulters.
    // Reading stops there.
    int crowdedLine = 0;
    int cutLine = 0; // the first line with a field cut to LongestField (0: none)
};
MeetRows readRows(const QByteArray &bytes);

// Replaces the sheet's rows with rows, numbered and sized, in one batch.
void fillSheet(MeetSheet &sheet, QList<VaulterRow> rows);
// Puts the settings a file was read with in force.
void applySettings(MeetSheet &sheet, const MeetRows &read);

} // namespace MeetFile

// Writes the whole sheet to name; an empty name means today's dated meet path. On a
// first failure the data directory is created and the save tried once more.
FileResult SaveMeet(const MeetSheet &sheet, const QString &name, const QDate &today);

// What LoadMeet came to, and whether it replaced the sheet's rows.
struct [[nodiscard]] MeetLoad : FileResult
{
    bool sheetReplaced = false;
    QString notice{}; // loaded, but with a field cut short: which line
};

// Replaces the sheet with the rows of the file called name; an empty name does
// nothing, and so does a file that cannot be opened, is not a plain file, is larger
// than MeetFile::LargestFile or has a line of more than seven fields. A failure part
// way keeps the rows read so far, counted and sized.
MeetLoad LoadMeet(MeetSheet &sheet, const QString &name);
