// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class MeetSession;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class StandingsModel;

// The standings in a window of their own, so that they can go on a second screen
// for the announcer. The table follows every change of the sheet; Ctrl+Plus and
// Ctrl+Minus make its text larger and smaller. Tab leaves the table, Escape and
// Ctrl+W close the window, Ctrl+Q quits.
class StandingsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SmallestTextSize = 6;
    static constexpr int LargestTextSize = 72;
    static constexpr int DefaultTextSize = 11;

    explicit StandingsWindow(MeetSession &session, QWidget *parent = nullptr);

    StandingsModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QPushButton *exportButton() const { return m_exportButton; }
    // "Up", "On deck" and "In the hole", one line each.
    QLabel *upNextLabel() const { return m_upNext; }

    // The table's text size in points.
    int textSize() const { return m_textSize; }
    void setTextSize(int points);
    void enlargeText() { setTextSize(m_textSize + 1); }
    void shrinkText() { setTextSize(m_textSize - 1); }

signals:
    // The Export button: the main window runs Export Results... for it.
    void exportRequested();
    // Ctrl+Q: the main window quits, asking what it asks.
    void quitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildTable();
    QHBoxLayout *buildButtonRow();
    void buildUpNext();
    void buildShortcuts();
    void fitColumns();
    void showUpNext();

    StandingsModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_exportButton = nullptr;
    QLabel *m_upNext = nullptr;
    MeetSession &m_session;
    int m_textSize = DefaultTextSize;
};
