// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that shows its whole text in its place: when the text is wider than
// the label at the label's font, it is drawn in the same font made smaller, half a
// point at a time, never cut.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittingLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The font the text is drawn in now.
    QFont fittedFont() const;

    static constexpr qreal SmallestPointSize = 5;

protected:
    void paintEvent(QPaintEvent *event) override;
};
