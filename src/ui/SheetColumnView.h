// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/SheetRowsView.h"

// One column of the meet sheet. Paints only the rows in view and repaints only what
// changed, so a sheet of tens of thousands of rows answers as fast as a short one.
class SheetColumnView : public SheetRowsView
{
    Q_OBJECT

public:
    SheetColumnView(MeetSheet &sheet, MeetSheet::Column column, const QColor &background,
                    QWidget *parent = nullptr);

    MeetSheet::Column column() const { return m_column; }
    QColor background() const { return m_background; }

    // The highlighted row: the column's current row, or for a marker column the
    // current row of the data columns; -1 for none.
    int currentRow() const override;

signals:
    void rowClicked(MeetSheet::Column column, int row);
    // The arrow, page, Home and End keys: the row they move the current row to.
    void rowStepped(MeetSheet::Column column, int row);
    // Space or Enter on the current row: what a click on it runs.
    void rowActivated(MeetSheet::Column column, int row);
    // A double click on a row, or F2 on the current one: correct that cell.
    void rowEditRequested(MeetSheet::Column column, int row);

protected:
    QString rowText(int row) const override;
    int pageRows() const override;
    void rowPressed(int row) override;
    void rowSteppedTo(int row) override;
    void rowChosen(int row) override;
    bool ownKeyPressed(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool editable() const;

    MeetSheet::Column m_column;
    QColor m_background;
};
