// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QToolBar>

class QLabel;
class QPushButton;

// A question asked in a bar across the window rather than in a box of its own:
// whatever the official types goes on where it went, and no letter answers it.
// Only its two buttons do (a click, Tab to them and Space, or Alt with their
// underlined letter); an answer takes the bar away.
class QuestionBar : public QToolBar
{
    Q_OBJECT

public:
    QuestionBar(const QString &question, const QString &details, const QString &yesText,
                const QString &noText, QWidget *parent = nullptr);

    QString question() const { return m_question; }
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

signals:
    void answered(bool yes);

private:
    void answer(bool yes);

    QString m_question;
    QLabel *m_label = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
