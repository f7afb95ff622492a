// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QChar>
#include <QString>

#include <optional>

// The text of a row's RecordColumn: the opening text, then marks ("O", "X", "P" for a
// pass, "R" for a retirement), then height groups " (H) " each followed by their
// marks. These functions give the
// record to store after a click; reading and writing the row is the caller's job.
namespace AttemptRecord {

// The mark a make appends, and the one a miss appends.
inline constexpr QChar MakeMark = QLatin1Char('O');
inline constexpr QChar MissMark = QLatin1Char('X');
// A pass and a retirement are stored as letters that no height text holds, so that
// an opening height such as "12-6" followed by a pass reads back unchanged; the
// window and the results show them as the field card does, "-" and "r".
inline constexpr QChar PassMark = QLatin1Char('P');
inline constexpr QChar RetireMark = QLatin1Char('R');

// " (H)": the row's centimetre text read as a number and rounded half to even,
// so 335.5 gives " (336)", 336.5 gives " (336)" and an empty text " (0)".
QString groupHeader(const QString &metricText);

// One part of a record: the opening text with its marks, or a " (H) " height group
// with its marks.
struct RecordPart
{
    enum class Kind { None, OpeningText, HeightGroup };
    Kind kind = Kind::None;
    // The opening text as typed, its marks and blanks taken off (OpeningText).
    QString openingText;
    // H of the group, in whole centimetres (HeightGroup).
    double groupCentimetres = 0;

    // The bar of the part in centimetres: H, or the opening text's centimetres;
    // none for an opening text that is no height.
    std::optional<double> centimetres(HeightUnit unit = HeightUnit::FeetInches) const;
};

// The part that takes the next mark: the last height group, or the opening text
// when the record has none. Kind::None for an empty record.
RecordPart currentPart(const QString &storedRecord);

// The part that holds the record's last "O"; Kind::None when there is no "O".
RecordPart lastClearedPart(const QString &storedRecord);

// The record after a make (MakeMark), a miss (MissMark), a pass (PassMark) or a
// retirement (RetireMark), made at the row's height metricText. The stored record
// is trimmed first. The mark opens a new height group at metricText when the
// record is empty, when its last part is closed by an "O" or a pass, or when the
// bar of its last part is not metricText in whole centimetres (the bar was moved,
// or the vaulter moved up after a miss); anything else takes the mark directly.
QString afterMark(const QString &storedRecord, QChar mark, const QString &metricText,
                  HeightUnit unit = HeightUnit::FeetInches);

// The record after an undo, which takes back the last mark: the mark that ends the
// trimmed record, with its group's header when it was the group's last mark, or a
// bare header " (H)" that an older version left there. Nothing when the record ends
// in neither: an undo never eats into the opening text.
std::optional<QString> afterUndo(const QString &storedRecord);

} // namespace AttemptRecord
