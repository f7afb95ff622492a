// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

class QLineEdit;
class QWidget;

// The factor boxes down the left of the window, one for each grade factor: each
// tells in its tooltip which age group it grades. The last one, past G25, is never
// shown.
namespace FactorBoxColumn {

// The boxes in order, made in parent.
QVector<QLineEdit *> build(QWidget *parent);
// What box index stands for and that a change is saved at once.
QString help(int index);

} // namespace FactorBoxColumn
