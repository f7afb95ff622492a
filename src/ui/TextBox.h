// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A text box of the window. Its frame is a single line and its text has no margin
// inside it, so that a narrow box shows its whole number. It can carry a warning:
// a red frame and a tooltip saying how the program reads the text, which the
// warning never changes.
class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    QString warning() const { return m_warning; }
    // An empty text takes the warning away.
    void setWarning(const QString &warning);

    // What the tooltip says when there is no warning, and after one.
    QString help() const { return m_help; }
    void setHelp(const QString &help);

    // Leading blanks, the sign position of a number, are laid out to the left of
    // the box, so that the digits have its whole width.
    void setLeadingBlanksOutside(bool outside);

    // Where the text starts and how wide it may run before the box scrolls it.
    static constexpr int FrameWidth = 1;
    static QColor warningColour() { return QColor(220, 0, 0); }
    static QColor warningBackground() { return QColor(255, 228, 228); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fitMargins();
    void updateToolTip();

    QString m_warning;
    QString m_help;
    QPalette m_plainPalette;
    bool m_leadingBlanksOutside = false;
};
