// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhoIsUp.h"

#include "grading/HeightConversion.h"
#include "sheet/MeetSheet.h"
#include "sheet/RecordReading.h"
#include "text/TextConventions.h"

#include <algorithm>
#include <vector>

QString UpNext::barAndAttempt() const
{
    // An empty bar leaves only the attempt, as in "2nd attempt".
    const QString attemptText = RecordReading::ordinal(attempt) + QStringLiteral(" attempt");
    return bar.isEmpty() ? attemptText : bar + QStringLiteral(", ") + attemptText;
}

QString UpNext::line() const
{
    return call + QStringLiteral(": ") + name + QStringLiteral(", ") + barAndAttempt();
}

namespace {

// Whether the row is at the bar that is up, when one is.
bool atBarUp(const MeetSheet &sheet, int row)
{
    // With no bar up (barUp() zero or less), every row counts as at it.
    if (sheet.barUp() <= 0)
        return true;
    // Both the bar's centimetres and the row's go through the same rounding, so the exact ==
    // compares rounded values, not the raw conversions.
    const double bar = Text::roundHalfEven(sheet.barPlan().centimetres(sheet.barUp()));
    return Text::roundHalfEven(Text::textToNumber(sheet.item(MeetSheet::CentimetresColumn, row))) ==
           bar;
}

} // namespace

bool anyoneStillIn(const MeetSheet &sheet)
{
    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        // The first row that is not out ends the loop; no rows gives false.
        if (!RecordReading::isOut(sheet.row(row).record))
            return true;
    }
    return false;
}

QString allDoneAtBar(const MeetSheet &sheet)
{
    const BarPlan &plan = sheet.barPlan();
    // Empty while no bar is up or someone is still to be called at it.
    if (sheet.barUp() <= 0 || !whoIsUp(sheet).isEmpty())
        return QString();
    // With nobody still in, the competition is over, not the bar.
    if (!anyoneStillIn(sheet))
        return QString();
    // A plan with no bar above this one gives the second message.
    const std::optional<int> next = plan.nextBarAbove(plan.centimetres(sheet.barUp()));
    const QString done = QStringLiteral("All done at %1.").arg(plan.barCaption(sheet.barUp()));
    if (!next)
        return done + QStringLiteral(" The plan has no higher bar.");
    return done + QStringLiteral(" Next bar: %1.").arg(plan.barCaption(*next));
}

QList<UpNext> whoIsUp(const MeetSheet &sheet)
{
    static const char *const Calls[] = {"Up", "On deck", "In the hole"};
    // Only rows that the name and record columns both hold are put in order, so item() reads
    // within them.
    const int rows = std::min({sheet.vaulterCount(), sheet.count(MeetSheet::NameColumn),
                               sheet.count(MeetSheet::RecordColumn)});
    const std::vector<int> order = sheet.jumpOrder().rowsInOrder(rows);
    QList<UpNext> calls;
    if (order.empty())
        return calls;
    // start goes to the position after the last marked row: for order {4, 1, 7} and last 1 it is
    // 2, so 7, 4 and 1 are tried. A last row not in the order leaves start at 0.
    const int last = sheet.jumpOrder().lastMarkedRow();
    size_t start = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == last)
            start = k + 1;
    }
    // At most one pass around the order, wrapping with the modulo, and at most three calls, which
    // keeps Calls[calls.size()] in range.
    for (size_t step = 0; step < order.size() && calls.size() < 3; ++step) {
        const int row = order[(start + step) % order.size()];
        const QString record = sheet.item(MeetSheet::RecordColumn, row);
        const QString centimetres = sheet.item(MeetSheet::CentimetresColumn, row);
        if (RecordReading::isOut(record) || !atBarUp(sheet, row) ||
            RecordReading::isDoneAt(record, centimetres, sheet.heightUnit()))
            continue;
        UpNext up;
        up.call = QString::fromLatin1(Calls[calls.size()]);
        up.sheetRow = row;
        up.name = sheet.item(MeetSheet::NameColumn, row);
        // A metres sheet shows the bar from the centimetres column; other units take the height
        // column's own text, trimmed.
        up.bar = sheet.heightUnit() == HeightUnit::Metres
                     ? metresText(Text::textToNumber(centimetres))
                     : Text::trimBlanks(sheet.item(MeetSheet::HeightColumn, row));
        up.attempt = RecordReading::nextAttempt(record, centimetres, sheet.heightUnit());
        calls.append(up);
    }
    return calls;
}
