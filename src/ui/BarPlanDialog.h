// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/BarPlan.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QLineEdit;

// The bar plan as officials write it down: the opening bar, then up to three raises,
// each up to a bar (the last may go on without one). A raise that breaks the usual
// rules is told beside the plan, and the official may keep it.
class BarPlanDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RaiseRows = 3;

    BarPlanDialog(const BarPlan &plan, HeightUnit unit, QWidget *parent = nullptr);

    // The plan the fields hold, or none (with the reason in the dialog) when a
    // field does not read.
    std::optional<BarPlan> plan() const;

    QLineEdit *openingBox() const { return m_opening; }
    QLineEdit *raiseBox(int row) const { return m_raises.at(row); }
    QLineEdit *upToBox(int row) const { return m_upTo.at(row); }
    QLabel *messageLabel() const { return m_message; }

    void accept() override;

private:
    std::optional<BarPlan> readPlan(QString &why) const;
    void showPlan();

    HeightUnit m_unit;
    QLineEdit *m_opening = nullptr;
    QList<QLineEdit *> m_raises;
    QList<QLineEdit *> m_upTo;
    QLabel *m_message = nullptr;
};
