// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"
#include "sheet/MeetSheet.h"
#include "sheet/RowGrading.h"
#include "support/SheetRows.h"

#include <QList>
#include <QString>
#include <QStringList>

// The two meets the crash saver writes in turn: a short one in plain ASCII and a
// longer one whose names need Windows-1252, so the two files differ in length,
// content and encoding.
namespace CrashMeets {

using Rows = QList<QStringList>;

inline Rows shortMeet()
{
    return {
        {"Ann Lee", "M37", "12-6", "381", " 13-0.25", "397", "12-6XO"},
        {"Bob Hart", "M30", "12-6", "381", " 12-6", "381", "12-6"},
    };
}

inline Rows longMeet()
{
    GradeFactors factors;
    factors.fillDefaults();
    const QString metric = QStringLiteral("335.28");
    const QString record = QStringLiteral("11-0XO (340) XXO (345) X");
    Rows rows;
    for (int i = 0; i < 60; ++i) {
        // Graded as the program grades them, so that a start-up finds nothing to mend.
        const QString code = QStringLiteral("M%1").arg(30 + i % 60);
        const auto graded = gradeRow(factors, code, metric, record);
        rows.append({QStringLiteral("José Müller %1").arg(i), code,
                     QStringLiteral("11-%1").arg(i % 12), metric, graded->heightText,
                     graded->centimetres, record});
    }
    return rows;
}

// The rows as the window holds them after they were added.
inline void fillSheet(MeetSheet &sheet, const Rows &rows)
{
    SheetRows::fill(sheet, rows);
}

} // namespace CrashMeets
