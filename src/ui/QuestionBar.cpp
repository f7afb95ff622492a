// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionBar.h"

#include <QLabel>
#include <QPushButton>

QuestionBar::QuestionBar(const QString &question, const QString &details, const QString &yesText,
                         const QString &noText, QWidget *parent)
    : QToolBar(parent), m_question(question)
{
    setMovable(false);
    setFloatable(false);
    setAccessibleName(question);
    setAccessibleDescription(details);
    // The question alone, so that the buttons keep their place in a narrow window.
    m_label = new QLabel(question, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setToolTip(details);
    m_label->setContentsMargins(6, 0, 6, 0);
    addWidget(m_label);
    m_yes = new QPushButton(yesText, this);
    m_no = new QPushButton(noText, this);
    for (QPushButton *button : {m_yes, m_no}) {
        // Reached by Tab, never by a click that was meant for the sheet: the keys
        // stay where the official was typing.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        addWidget(button);
    }
    connect(m_yes, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_no, &QPushButton::clicked, this, [this] { answer(false); });
}

void QuestionBar::answer(bool yes)
{
    hide();
    emit answered(yes);
    deleteLater();
}
