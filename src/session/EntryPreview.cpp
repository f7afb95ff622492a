// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPreview.h"

#include "grading/AgeGroups.h"
#include "grading/HeightConversion.h"
#include "grading/TextReading.h"
#include "sheet/RowGrading.h"
#include "text/TextConventions.h"

#include <QRegularExpression>

// m_factors is a reference, so the GradeFactors passed in must outlive this preview; each preview
// reads the values held there at that moment.
EntryPreview::EntryPreview(const GradeFactors &factors, QObject *parent)
    : QObject(parent), m_factors(factors)
{
}

// Returns whether the text really changed, and emits changed() only then. The setters run their
// handlers only on a true return, so setting the same text twice does nothing the second time.
bool EntryPreview::store(QString &field, const QString &text)
{
    if (field == text)
        return false;
    field = text;
    emit changed();
    return true;
}

// The same height text reads differently in the other unit, so the centimetres and the grade are
// derived again.
void EntryPreview::setHeightUnit(HeightUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    txtHeight_Change();
}

void EntryPreview::setNameText(const QString &text)
{
    store(m_name, text);
}

void EntryPreview::setMetersText(const QString &text)
{
    // An overtyped metric height is graded as typed, and the height text is left alone.
    if (store(m_meters, text))
        previewGrade();
}

void EntryPreview::setAgeText(const QString &text)
{
    if (store(m_age, text))
        txtAge_Change();
}

void EntryPreview::setHeightText(const QString &text)
{
    if (store(m_height, text))
        txtHeight_Change();
}

void EntryPreview::txtHeight_Change()
{
    // Only the text as it stands: 5-1 on its way to 5-10 reads as 5-1, and a text
    // that reads as no height shows no centimetres, never those of an earlier text.
    const auto centimetres = heightTextToCentimetres(m_height, m_unit);
    // An unreadable height empties the centimetres, so previewGrade below clears the graded texts
    // too.
    store(m_meters, centimetres ? Text::numberToText(*centimetres) : QString());
    previewGrade();
}

void EntryPreview::txtAge_Change()
{
    previewGrade();
}

void EntryPreview::previewGrade()
{
    // Exactly the grade the row gets once added, so nothing changes at Add.
    std::optional<GradedHeight> graded;
    // This is the same test refusal() makes on the metric height, so a grade shows exactly when
    // Add would not refuse the centimetres.
    if (!m_meters.isEmpty() && isWholeNumber(m_meters))
        graded = gradeRow(m_factors, ageCodeAsGraded(m_age), m_meters, QString(), m_unit);
    // With no grade, both graded texts are emptied together.
    store(m_gradedCentimetres, graded ? graded->centimetres : QString());
    store(m_gradedFeet, graded ? graded->heightText : QString());
}

namespace {

// Codes an official may have meant, with the age typed where it fits a group.
QString ageCodeExamples(const QString &code)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(code);
    // "M45" gives 45, so the examples are "M45, W45, B12 or G12", because 45 is past 29. "B9"
    // gives "M37, W37, B9 or G9". A code with no digits gives 0, so only the fallbacks are used.
    const int age = match.hasMatch() ? match.captured().toInt() : 0;
    const QString adult = age >= 20 && age <= 99 ? QString::number(age) : QStringLiteral("37");
    const QString young = age >= 5 && age <= 29 ? QString::number(age) : QStringLiteral("12");
    return EntryPreview::tr("M%1, W%1, B%2 or G%2").arg(adult, young);
}

} // namespace

EntryPreview::Refusal EntryPreview::refusal() const
{
    const QString forms =
        m_unit == HeightUnit::Metres ? tr("3.20, 3,20 or 3.2") : tr("10-6, 10 6 or 10'6\"");
    const QString code = ageCodeAsGraded(m_age);
    // The checks run age, then height, then metric height, and the first failure is returned, so
    // the status line names one field at a time.
    if (code.isEmpty())
        return {Field::Age, tr("Type the vaulter's age code: %1.").arg(ageCodeExamples(code))};
    if (matchAgeCode(code).isEmpty()) {
        return {Field::Age,
                tr("Age code %1 matches no group: use %2.").arg(code, ageCodeExamples(code))};
    }
    if (m_height.isEmpty())
        return {Field::Height, tr("Type the starting height: %1.").arg(forms)};
    if (const TextReading bar = readBarHeight(m_height, m_unit); !bar.plain)
        return {Field::Height, bar.note + QLatin1Char('.')};
    if (!readHeightText(m_height, m_unit).plain) {
        const QString unit = m_unit == HeightUnit::Metres ? tr("metres") : tr("feet and inches");
        return {Field::Height, tr("Height %1 is not %2: type %3.").arg(m_height, unit, forms)};
    }
    if (m_meters.isEmpty() || !isWholeNumber(m_meters)) {
        return {Field::Meters,
                tr("Centimetres %1 is not a number: type the height again.").arg(m_meters)};
    }
    // A default Refusal carries Field::None and an empty message.
    return {};
}
