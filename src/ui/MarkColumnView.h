// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class MeetSheet;

// A narrow column of the window beside "O", "X" and "~" that shows one mark on
// every row ("-" for a pass, "r" for a retirement) as a click target. The sheet
// holds no column for it: it has a row wherever the marker columns have one, and a
// current row of its own. Works like a marker column by mouse and by keys.
class MarkColumnView : public QWidget
{
    Q_OBJECT

public:
    MarkColumnView(MeetSheet &sheet, const QString &mark, const QColor &background,
                   QWidget *parent = nullptr);

    QString mark() const { return m_mark; }
    int currentRow() const { return m_current; }
    QRect rowRect(int row) const;

signals:
    // A click on a row, or Space or Enter on the current one.
    void markRequested(int row);
    // The keys moved the current row.
    void rowStepped(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int rowCount() const;
    void followHeight();
    void setCurrent(int row);

    MeetSheet &m_sheet;
    QString m_mark;
    int m_current = -1;
};
