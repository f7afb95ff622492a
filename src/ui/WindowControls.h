// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TextBox;

// The window's plain controls, each made in its place with the object name that
// finds it.
namespace WindowControls {

// A fitting label shows its whole text in a smaller font rather than cut it.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry,
                  const QColor &background = QColor(), bool fitting = false);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry);
TextBox *makeTextBox(QWidget *parent, const char *name, QRect geometry);

} // namespace WindowControls
