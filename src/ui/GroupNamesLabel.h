// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The narrow label that lists the age-group names one per line, each line 195 twips
// below the one before, so that every name stands beside its factor box.
class GroupNamesLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int LineSpacingTwips = 195;

    explicit GroupNamesLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
