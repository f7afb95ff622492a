// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeparatorFreeValidator.h"

QValidator::State SeparatorFreeValidator::validate(QString &input, int &pos) const
{
    // Walks backwards so that a removal never shifts characters still to be visited; each one
    // removed before the cursor moves it back: "a>b" at pos 3 gives "ab" at pos 2.
    for (int i = int(input.size()) - 1; i >= 0; --i) {
        const QChar c = input.at(i);
        if (c == QLatin1Char('>') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
    }
    return Acceptable;
}
