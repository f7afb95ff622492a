#pragma once

#include "sheet/MeetSheet.h"

#include <QColor>
#include <QWidget>

// One column of the meet sheet. Paints only the rows in view and repaints only what
// changed, so a sheet of tens of thousands of rows answers as fast as a short one.
class SheetColumnView : public QWidget
{
    Q_OBJECT

public:
    SheetColumnView(MeetSheet &sheet, MeetSheet::Column column, const QColor &background,
                    QWidget *parent = nullptr);

    MeetSheet::Column column() const { return m_column; }
    QColor background() const { return m_background; }

    // Pixel rows: row k starts exactly k x 200 twips below the column's top.
    static int rowTop(int row);
    static int rowAt(int y);
    QRect rowRect(int row) const;

signals:
    void rowClicked(MeetSheet::Column column, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void followHeight();

    MeetSheet &m_sheet;
    MeetSheet::Column m_column;
    QColor m_background;
};
