// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextBox.h"

#include "ui/TextContrast.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// QLineEdit keeps this much room between its text and its contents rectangle.
constexpr int LineEditMargin = 2;

} // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    m_plainPalette = palette();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_leadingBlanksOutside)
            fitMargins();
    });
    fitMargins();
}

void TextBox::setWarning(const QString &warning)
{
    if (warning == m_warning)
        return;
    const bool wasWarned = !m_warning.isEmpty();
    m_warning = warning;
    if (m_warning.isEmpty() != !wasWarned) {
        if (m_warning.isEmpty()) {
            setPalette(m_plainPalette);
        } else {
            QPalette warned = m_plainPalette;
            warned.setColor(QPalette::Base, warningBackground());
            warned.setColor(QPalette::Text,
                            TextContrast::readableOn(warningBackground(),
                                                     m_plainPalette.color(QPalette::Text)));
            setPalette(warned);
        }
    }
    updateToolTip();
    update();
}

void TextBox::setHelp(const QString &help)
{
    m_help = help;
    updateToolTip();
}

void TextBox::setLeadingBlanksOutside(bool outside)
{
    m_leadingBlanksOutside = outside;
    fitMargins();
}

void TextBox::updateToolTip()
{
    if (m_warning.isEmpty())
        setToolTip(m_help);
    else if (m_help.isEmpty())
        setToolTip(m_warning);
    else
        setToolTip(m_warning + QLatin1Char('\n') + m_help);
}

// The text runs from just inside the frame line to just inside the other one;
// the margins are negative to take back the room QLineEdit keeps of its own.
void TextBox::fitMargins()
{
    int outside = 0;
    if (m_leadingBlanksOutside) {
        const QString shown = text();
        qsizetype blanks = 0;
        while (blanks < shown.size() && shown.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks > 0 && blanks < shown.size()) {
            // Whole pixels, rounded down: the digits never slide under the frame.
            const QFontMetricsF metrics(font());
            outside = int(metrics.horizontalAdvance(shown) -
                          metrics.horizontalAdvance(shown.mid(blanks)));
        }
    }
    // One more pixel on the right, where the box would otherwise scroll a text
    // that ends in its last pixel to make room for the cursor.
    const int side = FrameWidth - LineEditMargin;
    const QMargins margins(side - outside, 0, side - 1, 0);
    if (textMargins() != margins)
        setTextMargins(margins);
}

void TextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitMargins();
    else if (event->type() == QEvent::PaletteChange && m_warning.isEmpty())
        m_plainPalette = palette();
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    QColor line = palette().color(QPalette::Dark);
    if (!m_warning.isEmpty())
        line = warningColour();
    else if (hasFocus())
        line = palette().color(QPalette::Highlight);
    painter.setPen(QPen(line, FrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Reached with the keys, the whole text is selected, whatever part was selected
    // before: the next text typed replaces it rather than joining it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        selectAll();
}
