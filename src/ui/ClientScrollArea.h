// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

// Holds the window's client area at its fixed size. Where the window is smaller
// than the client area, as on a small screen or at a large scale, the client area
// scrolls inside it, so that every control can still be reached.
class ClientScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ClientScrollArea(QWidget *parent = nullptr);

    // The whole client area: the size the window asks for.
    QSize sizeHint() const override;
};
