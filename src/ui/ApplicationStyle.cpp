// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationStyle.h"

#include "ui/DeferredIcon.h"

#include <QApplication>
#include <QPointer>

// No base style named: the proxy takes the one the application would choose.
ApplicationStyle::ApplicationStyle() = default;

void ApplicationStyle::install()
{
    // QApplication takes ownership of the style it is given.
    QApplication::setStyle(new ApplicationStyle);
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // Only the request made without an option is deferred; every other icon, and this one when
    // asked with an option, goes to the proxy at once.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && !option) {
        // Guarded, so that if the base style is gone before the first draw, the icon comes out
        // empty instead of reaching a deleted style.
        QPointer<const QStyle> base(baseStyle());
        return DeferredIcon::make(
            [base, standardIcon] { return base ? base->standardIcon(standardIcon) : QIcon(); });
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
