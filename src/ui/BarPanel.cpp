// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarPanel.h"

#include "sheet/MeetSheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

BarPanel::BarPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("barPanel"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("unitChoice"));
    // Each item's data holds the HeightUnit as an int. showBar finds the item by that number, and
    // the activated handler turns it back into a unit.
    m_unit->addItem(tr("Feet and inches"), int(HeightUnit::FeetInches));
    m_unit->addItem(tr("Metres"), int(HeightUnit::Metres));
    m_unit->setToolTip(
        tr("The unit the meet sets its bar in; it can change until the first mark."));
    m_unit->setAccessibleName(tr("Heights in"));
    m_bar = new QLabel(this);
    m_bar->setObjectName(QStringLiteral("barUp"));
    m_bar->setTextFormat(Qt::PlainText);
    // Read from the pit: as large as the window allows without crowding the sheet.
    QFont large = m_bar->font();
    // Twice the widget's point size, bold.
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    m_bar->setFont(large);
    m_plan = new QLabel(this);
    m_plan->setObjectName(QStringLiteral("barPlan"));
    m_plan->setTextFormat(Qt::PlainText);
    m_planButton = new QPushButton(tr("Bar Plan..."), this);
    m_planButton->setObjectName(QStringLiteral("cmdBarPlan"));
    m_raiseButton = new QPushButton(tr("Raise Bar (F8)"), this);
    m_raiseButton->setObjectName(QStringLiteral("cmdRaiseBar"));
    m_raiseButton->setToolTip(
        tr("Every vaulter still in at the bar moves up to the next bar of the plan."));

    // On a small screen the strip gives way and the window keeps to the screen.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    // Thin top and bottom margins keep the strip short above the sheet.
    layout->setContentsMargins(6, 2, 6, 2);
    auto *unitLabel = new QLabel(tr("Heights in"), this);
    unitLabel->setBuddy(m_unit);
    layout->addWidget(unitLabel);
    layout->addWidget(m_unit);
    layout->addSpacing(12);
    layout->addWidget(m_bar);
    layout->addSpacing(12);
    // The stretch goes to the plan's text, so both buttons stay at the right edge.
    layout->addWidget(m_plan, 1);
    layout->addWidget(m_planButton);
    layout->addWidget(m_raiseButton);

    // activated fires only on the user's own choice, not when showBar sets the index, so showing a
    // sheet never reports a unit as chosen.
    connect(m_unit, &QComboBox::activated, this,
            [this](int index) { emit unitChosen(HeightUnit(m_unit->itemData(index).toInt())); });
    connect(m_planButton, &QPushButton::clicked, this, &BarPanel::planRequested);
    connect(m_raiseButton, &QPushButton::clicked, this, &BarPanel::raiseRequested);
}

void BarPanel::showBar(const MeetSheet &sheet, bool unitChangeable)
{
    {
        // Signals stay blocked only inside this inner scope, while the index is set. If the
        // sheet's unit is not among the items, findData gives -1 and the choice shows empty.
        const QSignalBlocker blocker(m_unit);
        m_unit->setCurrentIndex(m_unit->findData(int(sheet.heightUnit())));
    }
    m_unit->setEnabled(unitChangeable);
    const BarPlan &plan = sheet.barPlan();
    // A barUp of 0 or below means no bar is up. Such a bar reads "No bar", and the raise button is
    // disabled below.
    m_bar->setText(sheet.barUp() > 0 ? tr("Bar %1").arg(plan.barCaption(sheet.barUp()))
                                     : tr("No bar"));
    // An empty plan reads "No bar plan"; any other plan shows its own description after "Plan:".
    m_plan->setText(plan.isEmpty() ? tr("No bar plan") : tr("Plan: %1").arg(plan.description()));
    m_raiseButton->setEnabled(sheet.barUp() > 0);
}
