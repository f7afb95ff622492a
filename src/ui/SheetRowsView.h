// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

// A column of the window in rows of 200 twips, one row for each row of a column of
// the sheet, worked by mouse and keys: a click on a row, the arrow keys (and where
// the column pages, Page Up and Page Down), Home and End move or act on the
// highlighted row; Space or Enter acts on it. Paints only the rows in view.
class SheetRowsView : public QWidget
{
    Q_OBJECT

public:
    // Where a cell's text starts, in pixels from the column's left edge.
    static constexpr int TextLeft = 1;

    // Pixel rows: row k starts exactly k x 200 twips below the column's top.
    static int rowTop(int row);
    static int rowAt(int y);
    QRect rowRect(int row) const;

    // The highlighted row, -1 for none.
    virtual int currentRow() const = 0;
    // The row the keyboard works on: the highlighted row, else the first.
    int cursorRow() const;

protected:
    // The view has a row for each row of the sheet's column rowsOf, and its height.
    SheetRowsView(MeetSheet &sheet, MeetSheet::Column rowsOf, const QColor &background,
                  QWidget *parent);

    MeetSheet &sheet() const { return m_sheet; }
    int rowCount() const { return m_sheet.count(m_rowsOf); }
    void followHeight();

    // What row shows.
    virtual QString rowText(int row) const = 0;
    // The row the focus frame goes around; -1 for none.
    virtual int focusFrameRow() const { return cursorRow(); }
    // Rows that Page Up and Page Down move by; 0 where the column does not page.
    virtual int pageRows() const { return 0; }
    // The hooks of the mouse and the keys: a left click on a row, a key that moves
    // the highlighted row to another, Space or Enter on the highlighted row.
    virtual void rowPressed(int row) = 0;
    virtual void rowSteppedTo(int row) = 0;
    virtual void rowChosen(int row) = 0;
    // A key of the column's own, before the common ones; true when taken.
    virtual bool ownKeyPressed(QKeyEvent *) { return false; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintRows(QPainter &painter, const QRect &area);
    // The row a moving key goes to from current, before it is bounded by the rows;
    // none for a key that moves nothing.
    std::optional<int> steppedRow(int key, int current, int count) const;

    MeetSheet &m_sheet;
    MeetSheet::Column m_rowsOf;
};
