// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowGrading.h"

#include "grading/GradeFactors.h"
#include "grading/HeightConversion.h"
#include "sheet/AttemptRecord.h"
#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QHash>

#include <utility>
#include <vector>

// The row's own text is returned unchanged whenever it stands for the bar of the last cleared
// part, so regrading never swaps the row's exact centimetres for a rounded or reformatted number;
// only a bar that differs in whole centimetres replaces it.
QString gradingHeight(const QString &metricText, const QString &record, HeightUnit unit)
{
    const AttemptRecord::RecordPart part = AttemptRecord::lastClearedPart(record);
    const std::optional<double> bar = part.centimetres(unit);
    if (!bar)
        return metricText;
    const double rowHeight = Text::textToNumber(metricText);
    // Compared in whole centimetres, halves to even: a row at 380.9 under a bar of 381 keeps
    // "380.9", while a row at 380 under a bar of 388.62 is graded at the bar.
    if (Text::roundHalfEven(rowHeight) == Text::roundHalfEven(*bar))
        return metricText;
    // A "(H)" group keeps whole centimetres only; the bar itself was set in inches,
    // and grading 389 in place of 12-9's 388.62 would change the grade once the
    // bar is raised (395 becomes 396 at M35).
    if (part.kind == AttemptRecord::RecordPart::Kind::HeightGroup && unit == HeightUnit::FeetInches)
        return Text::numberToText(barCentimetres(*bar));
    return Text::numberToText(*bar);
}

std::optional<GradedHeight> gradeRow(const GradeFactors &factors, const QString &code,
                                     const QString &metricText, const QString &record,
                                     HeightUnit unit)
{
    // An empty list means no age group matches the code, so the row gets no grade at all rather
    // than a grade of zero.
    const QList<int> groups = matchAgeCode(code);
    if (groups.isEmpty())
        return std::nullopt;
    // Of two matching groups (M45), the later one decides, as it always has.
    std::optional<GradedHeight> graded =
        gradeHeight(factors, groups.last(), code, gradingHeight(metricText, record, unit));
    // In a metric meet the graded height text is rebuilt as metres from the graded centimetres; in
    // other units gradeHeight's own text stands.
    if (graded && unit == HeightUnit::Metres)
        graded->heightText = metresText(Text::textToNumber(graded->centimetres));
    return graded;
}

GradedTexts gradedTexts(const GradeFactors &factors, const QString &storedCode,
                        const QString &metricText, const QString &record, HeightUnit unit)
{
    const auto graded = gradeRow(factors, ageCodeAsGraded(storedCode), metricText, record, unit);
    // An ungraded row yields two empty texts, so writing them clears any grade the row held
    // before.
    return graded ? GradedTexts{graded->centimetres, graded->heightText} : GradedTexts{};
}

namespace {

// Texts are compared, not numbers: the same grade written another way still counts as a row to
// write.
bool differs(const VaulterRow &row, const GradedTexts &graded)
{
    return row.gradedCentimetres != graded.centimetres || row.gradedHeightText != graded.heightText;
}

void write(MeetSheet &sheet, int row, const GradedTexts &graded)
{
    sheet.setItem(MeetSheet::GradedCentimetresColumn, row, graded.centimetres);
    sheet.setItem(MeetSheet::GradedHeightColumn, row, graded.heightText);
}

// Beyond this many changed rows one reset tells the views, not a signal a cell.
constexpr int RowsChangedOneByOne = 16;

} // namespace

// A row outside the vaulters gives false with nothing changed; the row is regraded on a copy and
// written back only when a graded text changed.
bool regradeSheetRow(MeetSheet &sheet, const GradeFactors &factors, int row)
{
    if (row < 0 || row >= sheet.vaulterCount())
        return false;
    VaulterRow graded = sheet.row(row);
    if (!graded.regrade(factors, sheet.heightUnit()))
        return false;
    sheet.replaceRow(row, graded);
    return true;
}

int regradeSheet(MeetSheet &sheet, const GradeFactors &factors, int *gradesChanged)
{
    // A meet repeats a few codes and bars, so each pair is graded once.
    QHash<std::pair<QString, QString>, GradedTexts> gradings;
    // Writes wait until every row has been read, so that their count can choose between one batch
    // and one write per row.
    std::vector<std::pair<int, GradedTexts>> changed;
    int regraded = 0;
    const int count = sheet.vaulterCount();
    const HeightUnit unit = sheet.heightUnit();
    for (int row = 0; row < count; ++row) {
        const VaulterRow &vaulter = sheet.row(row);
        const QString &code = vaulter.ageCode;
        const QString height = gradingHeight(vaulter.centimetres, vaulter.record, unit);
        const std::pair<QString, QString> key(code, height);
        auto it = gradings.constFind(key);
        // The key holds the height already resolved against the record, so the record is passed
        // empty: with no cleared part, gradingHeight leaves that height as it is.
        if (it == gradings.cend())
            it = gradings.insert(key, gradedTexts(factors, code, height, QString(), unit));
        if (differs(vaulter, *it)) {
            changed.emplace_back(row, *it);
            // Only a change in graded centimetres counts as a new grade; a change in the height
            // text alone is written but not counted.
            if (vaulter.gradedCentimetres != it->centimetres)
                ++regraded;
        }
    }
    // Seventeen or more changed rows are written inside one batch; sixteen or fewer are written
    // cell by cell.
    if (changed.size() > size_t(RowsChangedOneByOne)) {
        MeetSheet::Batch batch(sheet);
        for (const auto &[row, graded] : changed)
            write(sheet, row, graded);
    } else {
        for (const auto &[row, graded] : changed)
            write(sheet, row, graded);
    }
    if (gradesChanged)
        *gradesChanged = regraded;
    return int(changed.size());
}
