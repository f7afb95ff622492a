// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittingLabel.h"

#include <QFontMetricsF>
#include <QPainter>

FittingLabel::FittingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QFont FittingLabel::fittedFont() const
{
    QFont fitted = font();
    // The room is the label's inside width, after its frame and margins.
    const qreal room = contentsRect().width();
    // Advances and ink both count: a digit's ink may pass its advance by a pixel.
    auto width = [this](const QFont &f) {
        const QFontMetricsF metrics(f);
        return qMax(metrics.horizontalAdvance(text()), metrics.tightBoundingRect(text()).right());
    };
    // The size shrinks in half-point steps, stopping at the first size that fits. From 10 pt it
    // tries 9.5, then 9, and so on, but never goes below SmallestPointSize, where the text may
    // still be too wide.
    while (fitted.pointSizeF() - 0.5 >= SmallestPointSize && width(fitted) > room)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    // An empty text is left to QLabel.
    if (text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // The label's own font is never changed, so each paint fits again from the size that was set.
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), text());
}
