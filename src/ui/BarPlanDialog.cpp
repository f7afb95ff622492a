// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarPlanDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BarPlanDialog::BarPlanDialog(const BarPlan &plan, HeightUnit unit, QWidget *parent)
    : QDialog(parent), m_unit(unit)
{
    setObjectName(QStringLiteral("barPlanDialog"));
    setWindowTitle(tr("Bar Plan"));
    const bool metres = unit == HeightUnit::Metres;
    // A plan kept in the other unit is not converted. The fields start empty in the unit asked for
    // instead.
    const BarPlan shown = plan.unit() == unit ? plan : BarPlan(unit, 0, {});

    auto *grid = new QGridLayout;
    // An empty plan leaves the box empty, so the placeholder shows the form a bar takes.
    m_opening = new QLineEdit(shown.isEmpty() ? QString() : shown.barText(shown.opening()), this);
    m_opening->setObjectName(QStringLiteral("openingBar"));
    m_opening->setPlaceholderText(metres ? QStringLiteral("2.00") : QStringLiteral("6-0"));
    auto *openingLabel = new QLabel(tr("&Opening bar"), this);
    openingLabel->setBuddy(m_opening);
    grid->addWidget(openingLabel, 0, 0);
    grid->addWidget(m_opening, 0, 1);
    const QString step = metres ? tr("cm") : tr("inches");
    // RaiseRows rows are always made. Rows beyond the plan's raises take a default Raise, and a
    // field stays empty unless its value is above 0.
    for (int row = 0; row < RaiseRows; ++row) {
        const BarPlan::Raise raise =
            row < shown.raises().size() ? shown.raises().at(row) : BarPlan::Raise{};
        auto *by = new QLineEdit(raise.by > 0 ? QString::number(raise.by) : QString(), this);
        by->setObjectName(QStringLiteral("raiseBy%1").arg(row + 1));
        auto *upTo = new QLineEdit(raise.upTo > 0 ? shown.barText(raise.upTo) : QString(), this);
        upTo->setObjectName(QStringLiteral("raiseUpTo%1").arg(row + 1));
        // Only the first row's label carries the mnemonic, so Alt+R goes to the first raise box
        // rather than cycling among three.
        auto *byLabel = new QLabel(row == 0 ? tr("then &raise by") : tr("then raise by"), this);
        byLabel->setBuddy(by);
        grid->addWidget(byLabel, row + 1, 0);
        grid->addWidget(by, row + 1, 1);
        grid->addWidget(new QLabel(tr("%1 up to").arg(step), this), row + 1, 2);
        grid->addWidget(upTo, row + 1, 3);
        // Both lists keep the row order; readPlan reads them by row index.
        m_raises.append(by);
        m_upTo.append(upTo);
        // textEdited fires only on the user's typing, so the message is redrawn with every
        // keystroke.
        connect(by, &QLineEdit::textEdited, this, &BarPlanDialog::showPlan);
        connect(upTo, &QLineEdit::textEdited, this, &BarPlanDialog::showPlan);
    }
    connect(m_opening, &QLineEdit::textEdited, this, &BarPlanDialog::showPlan);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("planMessage"));
    m_message->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BarPlanDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BarPlanDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        metres ? tr("Bars in metres (2.00), raises in whole centimetres. Leave the last "
                    "\"up to\" empty to go on raising by it.")
               : tr("Bars in feet and inches (6-0), raises in whole inches. Leave the last "
                    "\"up to\" empty to go on raising by it."),
        this));
    layout->addLayout(grid);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    // Run once at the end, so the message matches the fields the dialog opens with.
    showPlan();
}

std::optional<BarPlan> BarPlanDialog::readPlan(QString &why) const
{
    // This empty plan serves two purposes: it is the answer when no opening bar is typed, and it
    // parses and prints bars in m_unit.
    const BarPlan empty(m_unit, 0, {});
    const QString opening = m_opening->text().trimmed();
    // An empty opening bar is not a failure. It returns the empty plan, so OK closes the dialog,
    // and it sets why, so showPlan still tells the reader that the meet has no plan.
    if (opening.isEmpty()) {
        why = tr("No opening bar: the meet has no plan.");
        return empty;
    }
    const std::optional<int> first = empty.stepsOf(opening);
    if (!first) {
        why = m_unit == HeightUnit::Metres
                  ? tr("The opening bar %1 is not a bar in metres, such as 2.00.").arg(opening)
                  : tr("The opening bar %1 is not a whole inch in feet and inches, such as 6-0.")
                        .arg(opening);
        return std::nullopt;
    }
    QList<BarPlan::Raise> raises;
    // last is the highest bar reached so far; each "up to" bar must lie above it.
    int last = *first;
    for (int row = 0; row < RaiseRows; ++row) {
        const QString by = m_raises.at(row)->text().trimmed();
        const QString upTo = m_upTo.at(row)->text().trimmed();
        // The first row with both fields empty ends the plan, and anything typed in the rows below
        // it is ignored.
        if (by.isEmpty() && upTo.isEmpty())
            break;
        bool ok = false;
        const int steps = by.toInt(&ok);
        // Rejects text that is not a number, and also 0 and negative raises.
        if (!ok || steps <= 0) {
            why = tr("Raise %1: %2 is not a whole number above 0.").arg(row + 1).arg(by);
            return std::nullopt;
        }
        BarPlan::Raise raise{steps, 0};
        if (!upTo.isEmpty()) {
            const std::optional<int> end = empty.stepsOf(upTo);
            // For example, with an opening bar of 6-0, a first raise "up to 6-0" fails, because it
            // is not above 6-0.
            if (!end || *end <= last) {
                why = tr("Raise %1: up to %2 is no bar above %3.")
                          .arg(row + 1)
                          .arg(upTo, empty.barText(last));
                return std::nullopt;
            }
            raise.upTo = *end;
            last = *end;
        }
        raises.append(raise);
        // A raise with no "up to" goes on without end, so it is the last one read. With "2 up to
        // 6-6" in row 1 and just "1" in row 2, row 3 is never read.
        if (raise.upTo <= 0)
            break;
    }
    // The raises may be empty, which is a plan holding only its opening bar.
    return BarPlan(m_unit, *first, raises);
}

std::optional<BarPlan> BarPlanDialog::plan() const
{
    QString why;
    // The reason is dropped here; the dialog shows it through showPlan.
    return readPlan(why);
}

void BarPlanDialog::showPlan()
{
    QString why;
    const std::optional<BarPlan> plan = readPlan(why);
    // Both a field that does not read and an empty plan show the reason. For an empty plan, that
    // reason is the "no plan" message.
    if (!plan || plan->isEmpty()) {
        m_message->setText(why);
        return;
    }
    QStringList lines{plan->description() + QLatin1Char('.')};
    // Warnings are listed one per line below the description. They do not stop accept, so the
    // official may keep such a plan.
    lines += plan->warnings();
    m_message->setText(lines.join(QLatin1Char('\n')));
}

void BarPlanDialog::accept()
{
    // A field that does not read keeps the dialog open, its reason shown.
    if (!plan()) {
        // The fields are read again to show why the plan did not read.
        showPlan();
        return;
    }
    // An empty plan is also accepted.
    QDialog::accept();
}
