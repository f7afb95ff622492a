// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QColor>
#include <QWidget>

class QPainter;

// One column of the meet sheet. Paints only the rows in view and repaints only what
// changed, so a sheet of tens of thousands of rows answers as fast as a short one.
class SheetColumnView : public QWidget
{
    Q_OBJECT

public:
    SheetColumnView(MeetSheet &sheet, MeetSheet::Column column, const QColor &background,
                    QWidget *parent = nullptr);

    // Where a cell's text starts, in pixels from the column's left edge.
    static constexpr int TextLeft = 1;

    MeetSheet::Column column() const { return m_column; }
    QColor background() const { return m_background; }

    // Pixel rows: row k starts exactly k x 200 twips below the column's top.
    static int rowTop(int row);
    static int rowAt(int y);
    QRect rowRect(int row) const;

    // The highlighted row: the column's current row, or for a marker column the
    // current row of the data columns; -1 for none.
    int currentRow() const;
    // The row the keyboard works on: the highlighted row, else the first.
    int cursorRow() const;

signals:
    void rowClicked(MeetSheet::Column column, int row);
    // The arrow, page, Home and End keys: the row they move the current row to.
    void rowStepped(MeetSheet::Column column, int row);
    // Space or Enter on the current row: what a click on it runs.
    void rowActivated(MeetSheet::Column column, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void followHeight();
    void paintRows(QPainter &painter, const QRect &area);
    int rowsPerPage() const;

    MeetSheet &m_sheet;
    MeetSheet::Column m_column;
    QColor m_background;
};
