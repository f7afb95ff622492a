// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QLineEdit>

// A text box laid over one cell of the sheet to correct it in place: it opens with
// the cell's text selected; Enter, or leaving it for another control, offers the
// text; Escape closes it and the cell keeps its text.
class CellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit CellEditor(QWidget *parent = nullptr);

    void open(MeetSheet::Column column, int row, const QString &text, const QRect &cell);
    bool isOpen() const { return m_row >= 0; }
    MeetSheet::Column column() const { return m_column; }
    int row() const { return m_row; }
    // Closes without offering the text.
    void cancel();

signals:
    void textOffered(MeetSheet::Column column, int row, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void offer();

    MeetSheet::Column m_column = MeetSheet::NameColumn;
    int m_row = -1;
    QString m_original;
};
