// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/HeightUnit.h"

#include <QWidget>

class MeetSheet;
class QComboBox;
class QLabel;
class QPushButton;

// The meet's bar above the sheet: the unit, the bar that is up in large type, the
// plan, and the buttons that change the plan and raise the bar.
class BarPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BarPanel(QWidget *parent = nullptr);

    // Shows the sheet's unit, plan and bar; the unit can be chosen while no mark
    // is recorded.
    void showBar(const MeetSheet &sheet, bool unitChangeable);

    QComboBox *unitChoice() const { return m_unit; }
    QLabel *barLabel() const { return m_bar; }
    QLabel *planLabel() const { return m_plan; }
    QPushButton *planButton() const { return m_planButton; }
    QPushButton *raiseButton() const { return m_raiseButton; }

signals:
    void unitChosen(HeightUnit unit);
    void planRequested();
    void raiseRequested();

private:
    QComboBox *m_unit = nullptr;
    QLabel *m_bar = nullptr;
    QLabel *m_plan = nullptr;
    QPushButton *m_planButton = nullptr;
    QPushButton *m_raiseButton = nullptr;
};
