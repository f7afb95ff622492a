// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/SheetRowsView.h"

#include <QString>

// A narrow column of the window beside "O", "X" and "~" that shows one mark on
// every row ("-" for a pass, "r" for a retirement) as a click target. The sheet
// holds no column for it: it has a row wherever the marker columns have one, and it
// highlights the vaulter highlighted in the data columns, the one its keys act on.
// Works like a marker column by mouse and by keys.
class MarkColumnView : public SheetRowsView
{
    Q_OBJECT

public:
    MarkColumnView(MeetSheet &sheet, const QString &mark, const QColor &background,
                   QWidget *parent = nullptr);

    QString mark() const { return m_mark; }
    int currentRow() const override { return sheet().currentRow(); }

signals:
    // A click on a row, or Space or Enter on the current one.
    void markRequested(int row);
    // The keys move the highlighted vaulter to row.
    void rowStepped(int row);

protected:
    QString rowText(int) const override { return m_mark; }
    int focusFrameRow() const override;
    void rowPressed(int row) override;
    void rowSteppedTo(int row) override;
    void rowChosen(int row) override;

private:
    QString m_mark;
};
