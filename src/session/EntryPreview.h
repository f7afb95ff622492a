// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/GradeFactors.h"
#include "grading/HeightUnit.h"

#include <QObject>
#include <QString>

// The entry row of the window without the widgets: the name, age code, height and
// metric height an official types for a new vaulter, and the graded height shown
// beside them while typing. The texts are the data; the window mirrors them.
class EntryPreview : public QObject
{
    Q_OBJECT

public:
    // The factors are read afresh at every preview, so later edits take effect.
    explicit EntryPreview(const GradeFactors &factors, QObject *parent = nullptr);

    QString nameText() const { return m_name; }
    QString ageText() const { return m_age; }
    QString heightText() const { return m_height; }
    QString metersText() const { return m_meters; }
    QString gradedFeetText() const { return m_gradedFeet; }
    QString gradedCentimetresText() const { return m_gradedCentimetres; }

    // Why Add must not take the entry as it stands: the first field whose text does
    // not read (an age code no group matches, a height in no recognised form), and
    // what the status line says of it. Field::None when every text reads.
    enum class Field { None, Age, Height, Meters };
    Q_ENUM(Field)
    struct Refusal
    {
        Field field = Field::None;
        QString message;
    };
    Refusal refusal() const;

    // The meet's unit, which the height is typed in; the preview follows it.
    HeightUnit heightUnit() const { return m_unit; }
    void setHeightUnit(HeightUnit unit);

    void setNameText(const QString &text);
    // The official may overtype the metric height; the next preview uses it.
    void setMetersText(const QString &text);
    // These run their change handlers when the text really changes.
    void setAgeText(const QString &text);
    void setHeightText(const QString &text);

    // Change handler of the height box: the metric height of the text as it stands
    // (empty when it does not read), then the graded preview.
    void txtHeight_Change();
    // Change handler of the age box: the age only matters through the preview.
    void txtAge_Change();
    // Shows the graded height the row would get, the grade of the metric height by
    // the trimmed age code, or nothing when either does not read.
    void previewGrade();

signals:
    void changed();

private:
    bool store(QString &field, const QString &text);

    const GradeFactors &m_factors;
    QString m_name;
    QString m_age;
    QString m_height;
    QString m_meters;
    QString m_gradedFeet;
    QString m_gradedCentimetres;
    HeightUnit m_unit = HeightUnit::FeetInches;
};
