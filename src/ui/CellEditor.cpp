// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellEditor.h"

#include "ui/SeparatorFreeValidator.h"

#include <QKeyEvent>

CellEditor::CellEditor(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("cellEditor"));
    setValidator(new SeparatorFreeValidator(this));
    hide();
}

void CellEditor::open(MeetSheet::Column column, int row, const QString &text, const QRect &cell)
{
    m_column = column;
    m_row = row;
    m_original = text;
    setText(text);
    // Wide enough to type a long name in a narrow column.
    setGeometry(cell.x(), cell.y() - 2, qMax(cell.width(), 80), cell.height() + 4);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CellEditor::cancel()
{
    if (!isOpen())
        return;
    m_row = -1;
    hide();
}

void CellEditor::offer()
{
    if (!isOpen())
        return;
    const MeetSheet::Column column = m_column;
    const int row = m_row;
    const QString edited = text();
    // Closed first: what the offer sets off may move the focus again.
    m_row = -1;
    hide();
    if (edited != m_original)
        emit textOffered(column, row, edited);
}

void CellEditor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        offer();
        event->accept();
        return;
    case Qt::Key_Escape:
        cancel();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CellEditor::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus for a moment (a menu, a message) is no leaving.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        offer();
}
