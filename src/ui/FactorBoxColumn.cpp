// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactorBoxColumn.h"

#include "grading/AgeGroups.h"
#include "grading/FactorSeries.h"
#include "session/MeetSession.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <QCoreApplication>

namespace FactorBoxColumn {

QVector<QLineEdit *> build(QWidget *parent)
{
    QVector<QLineEdit *> boxes;
    boxes.reserve(MeetSession::FactorBoxCount);
    // Box i stands 195 twips below box i - 1: each is 285 high and overlaps the one
    // above by 90.
    int top = 1440;
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i) {
        auto *box = new TextBox(parent);
        box->setObjectName(QStringLiteral("txtAgeValue_%1").arg(i));
        box->setGeometry(Twips::rect(720, top, 615, 285));
        // The next box covers this one's lower part: the number keeps to the top.
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        box->setLeadingBlanksOutside(true);
        box->setHelp(help(i));
        box->setProperty("twipsTop", top);
        top = top + 285 - 90;
        // Out of the Tab cycle: a name typed one Tab too far must not become a
        // factor. The mouse, or Factors > Edit Factor Boxes, reaches them.
        box->setFocusPolicy(Qt::ClickFocus);
        boxes.append(box);
    }
    boxes.last()->hide();
    return boxes;
}

QString help(int index)
{
    const QString name = FactorSeries::groupName(index);
    if (name.isEmpty())
        return QString();
    QString ages;
    for (const AgeRange &range : AgeRangeTable()) {
        if (range.index == index)
            ages = QCoreApplication::translate("VaultrixWindow", "age codes %1 to %2")
                       .arg(range.lower, range.upper);
    }
    const QString what =
        ages.isEmpty()
            ? QCoreApplication::translate("VaultrixWindow",
                                          "Grade factor of %1: no vaulter is graded with it; the "
                                          "factor of the group before rises or falls towards it.")
                  .arg(name)
            : QCoreApplication::translate("VaultrixWindow", "Grade factor of the %1 group (%2).")
                  .arg(name, ages);
    return what + QLatin1Char(' ') +
           QCoreApplication::translate("VaultrixWindow",
                                       "A change is saved at once to gradeFactors.txt.");
}

} // namespace FactorBoxColumn
