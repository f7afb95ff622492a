// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/MeetSheet.h"

#include <QObject>
#include <QString>

// Where the height editor lies over the sheet and what it shows: laid over the
// height cell of the row a click selects, showing that row's height, hidden while
// no row is current. The text being typed belongs to the window until the edit is
// confirmed; what a confirmed edit does to the row is the sheet's (applyHeight).
class HeightEditorState : public QObject
{
    Q_OBJECT

public:
    explicit HeightEditorState(MeetSheet &sheet, QObject *parent = nullptr);

    bool isVisible() const { return m_visible; }
    // In twips from the top of the sheet.
    int top() const { return m_top; }
    // The row it was last laid over.
    int row() const { return m_row; }
    // The current row's height, as the row holds it.
    QString text() const { return m_text; }

signals:
    void changed();
    // A row was selected by a click on a data column: the editor takes the keys.
    void focusRequested();

private:
    void layOver(int column, int row);
    void followCurrentRow();
    void followMovedRows();

    MeetSheet &m_sheet;
    bool m_visible = false;
    int m_top = MeetSheet::EditorDesignTop;
    int m_row = -1;
    QString m_text;
};
