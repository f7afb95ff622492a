// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/AgeGroups.h"
#include "grading/HeightUnit.h"

#include <QString>

#include <optional>

class GradeFactors;

// The graded height a row must show, worked out afresh from its age code, its
// height and its attempt record with the factors in force, so that no grade
// outlives the jump, the code or the factors it came from.
//
// The grade is taken at the bar of the part of the record that holds the last
// "O": the row's height when it rounds to the same whole centimetres as that
// part's bar (the bar the make graded at), otherwise the part's own bar (the bar
// has been moved since), which a "(H)" group holds in whole centimetres and which
// is taken at the inch it was set at, as the results show it (389 is 12-9). With
// no "O", or when that part's bar is no height, at the row's height: the grade the
// entry preview showed.
//
// code is the age code as the row should hold it, blanks trimmed. No value when no
// age group matches it: such a row is not graded at all.
std::optional<GradedHeight> gradeRow(const GradeFactors &factors, const QString &code,
                                     const QString &metricText, const QString &record,
                                     HeightUnit unit = HeightUnit::FeetInches);

// The centimetres, as text, that gradeRow grades at.
QString gradingHeight(const QString &metricText, const QString &record,
                      HeightUnit unit = HeightUnit::FeetInches);

// The two graded texts a row shows, both empty when it is not graded.
struct GradedTexts
{
    QString centimetres;
    QString heightText;
};

// gradeRow as a row shows it: storedCode as the row holds it, trimmed here. In a
// metric meet the graded height is in metres to the centimetre.
GradedTexts gradedTexts(const GradeFactors &factors, const QString &storedCode,
                        const QString &metricText, const QString &record,
                        HeightUnit unit = HeightUnit::FeetInches);

class MeetSheet;

// Grades every row of the sheet afresh as gradeRow does, writing the graded columns
// of the rows whose texts differ (both empty when no group matches the code). The
// age codes stay as they are. Returns how many rows changed; gradesChanged, when
// given, gets how many of them changed their graded centimetres: a graded height
// only written in another form (13-0.3 stored, 13-0.25 now) is no other grade.
int regradeSheet(MeetSheet &sheet, const GradeFactors &factors, int *gradesChanged = nullptr);

// The same for one row; true when its graded columns changed.
bool regradeSheetRow(MeetSheet &sheet, const GradeFactors &factors, int row);
