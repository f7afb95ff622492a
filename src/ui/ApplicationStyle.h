// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The desktop's own style, as the program would have it anyway, but for one thing:
// the icon of the menu bar's extension button (shown only when the menus do not
// fit) is read from the style's images when it is first drawn, not as the menu bar
// is made. Reading it as the window was built cost a start the loading of every
// image format plugin, for a button that is hidden.
class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ApplicationStyle();

    // Makes it the application's style; before the first widget is made.
    static void install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
