// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowControls.h"

#include "ui/FittingLabel.h"
#include "ui/TextBox.h"
#include "ui/TextContrast.h"

#include <QLabel>
#include <QPushButton>

namespace WindowControls {

// The label is parented to parent, so the parent's widget tree owns and deletes it. It is set to
// plain text so that markup in text shows literally, and it is pinned top-left at a fixed
// geometry. The object name is what findChild looks the control up by.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry,
                  const QColor &background, bool fitting)
{
    auto *label = fitting ? new FittingLabel(text, parent) : new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    // The default QColor() is invalid, so a call without a background leaves the label unfilled
    // and keeps the palette it inherits.
    if (background.isValid()) {
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, background);
        // The text colour comes from TextContrast::readableOn, given the new background and the
        // label's current text colour.
        pal.setColor(QPalette::WindowText,
                     TextContrast::readableOn(background, pal.color(QPalette::WindowText)));
        label->setPalette(pal);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // A push button that is an auto-default becomes the default when focused and is pressed by
    // Enter; turning that off keeps Enter from pressing it.
    button->setAutoDefault(false);
    return button;
}

// The box is owned by parent, like the other controls, and gets the same Latin-1 object name
// lookup.
TextBox *makeTextBox(QWidget *parent, const char *name, QRect geometry)
{
    auto *box = new TextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

} // namespace WindowControls
