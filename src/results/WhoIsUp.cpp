// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhoIsUp.h"

#include "sheet/MeetSheet.h"
#include "sheet/RecordReading.h"
#include "text/TextConventions.h"

#include <algorithm>
#include <vector>

QString UpNext::barAndAttempt() const
{
    const QString attemptText = RecordReading::ordinal(attempt) + QStringLiteral(" attempt");
    return bar.isEmpty() ? attemptText : bar + QStringLiteral(", ") + attemptText;
}

QString UpNext::line() const
{
    return call + QStringLiteral(": ") + name + QStringLiteral(", ") + barAndAttempt();
}

QList<UpNext> whoIsUp(const MeetSheet &sheet)
{
    static const char *const Calls[] = {"Up", "On deck", "In the hole"};
    const int rows = std::min(
        {sheet.vaulterCount(), sheet.count(MeetSheet::NameColumn), sheet.count(MeetSheet::RecordColumn)});
    const std::vector<int> order = sheet.jumpOrder().rowsInOrder(rows);
    QList<UpNext> calls;
    if (order.empty())
        return calls;
    const int last = sheet.jumpOrder().lastMarkedRow();
    size_t start = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == last)
            start = k + 1;
    }
    for (size_t step = 0; step < order.size() && calls.size() < 3; ++step) {
        const int row = order[(start + step) % order.size()];
        const QString record = sheet.item(MeetSheet::RecordColumn, row);
        if (RecordReading::isOut(record))
            continue;
        UpNext up;
        up.call = QString::fromLatin1(Calls[calls.size()]);
        up.sheetRow = row;
        up.name = sheet.item(MeetSheet::NameColumn, row);
        up.bar = Text::trimBlanks(sheet.item(MeetSheet::HeightColumn, row));
        up.attempt = RecordReading::nextAttempt(record, sheet.item(MeetSheet::CentimetresColumn, row));
        calls.append(up);
    }
    return calls;
}
