// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPreview.h"

#include "grading/AgeGroups.h"
#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

EntryPreview::EntryPreview(const GradeFactors &factors, QObject *parent)
    : QObject(parent), m_factors(factors)
{
}

bool EntryPreview::store(QString &field, const QString &text)
{
    if (field == text)
        return false;
    field = text;
    emit changed();
    return true;
}

void EntryPreview::setNameText(const QString &text)
{
    store(m_name, text);
}

void EntryPreview::setMetersText(const QString &text)
{
    store(m_meters, text);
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
    // A height the notation does not recognise (5-1 on its way to 5-10) keeps the
    // metric height of the last one that it did.
    if (const auto centimetres = HeightTextToCentimetres(m_height))
        store(m_meters, Text::numberToText(*centimetres));

    // The age code goes in as typed, untrimmed; the last matching group decides and
    // no match leaves the labels as they were.
    for (int index : matchAgeCode(m_age))
        PreviewGrade(index);
}

void EntryPreview::txtAge_Change()
{
    txtHeight_Change();
}

void EntryPreview::PreviewGrade(int index)
{
    const GradedHeight graded = gradeHeight(m_factors, index, m_age, m_meters);
    store(m_gradedCentimetres, graded.centimetres);
    store(m_gradedFeet, graded.heightText);
}
