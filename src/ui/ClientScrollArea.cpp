// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientScrollArea.h"

ClientScrollArea::ClientScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Not resizable: the client area keeps its own size and scrolls rather than shrinking to the
    // window.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize ClientScrollArea::sizeHint() const
{
    // The frame on both sides is added, so the hint shows the whole client area without scroll
    // bars.
    const int frame = 2 * frameWidth();
    return widget() ? widget()->size() + QSize(frame, frame) : QScrollArea::sizeHint();
}
