// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupNamesLabel.h"

#include "ui/Twips.h"

#include <QPainter>

// Each name is drawn in its own box reaching from one line's top to the next. Because every edge
// is converted from its own twip offset, pixel rounding never adds up down the list: for i = 2 the
// box runs from 390 to 585 twips.
GroupNamesLabel::GroupNamesLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

void GroupNamesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Splitting on spaces and dropping empty parts means doubled spaces leave no blank line, and a
    // name can hold no space of its own.
    const QStringList names = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        const int top = Twips::toPixels(i * LineSpacingTwips);
        const int bottom = Twips::toPixels((i + 1) * LineSpacingTwips);
        painter.drawText(QRect(0, top, width(), bottom - top + 6), Qt::AlignLeft | Qt::AlignTop,
                         names.at(i));
    }
}
