// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingsWindow.h"

#include "session/MeetSession.h"
#include "ui/AppIcon.h"
#include "ui/StandingsModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

StandingsWindow::StandingsWindow(MeetSession &session, QWidget *parent) : QWidget(parent)
{
    // A window of its own even with the main window as parent: it closes with it.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("standingsWindow"));
    setWindowTitle(tr("Standings - Vaultrix"));
    setWindowIcon(makeAppIcon());

    m_model = new StandingsModel(session, this);
    m_model->setLive(false); // until shown
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("standingsTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The place within the age group stands beside the overall place.
    m_table->horizontalHeader()->moveSection(StandingsModel::DivisionPlace,
                                             StandingsModel::Place + 1);
    // Sizing by contents looks at a sample of rows, not at all 32,767.
    m_table->horizontalHeader()->setResizeContentsPrecision(200);

    auto *smaller = new QPushButton(tr("Smaller text"), this);
    smaller->setObjectName(QStringLiteral("smallerText"));
    smaller->setToolTip(QKeySequence(QKeySequence::ZoomOut).toString(QKeySequence::NativeText));
    auto *larger = new QPushButton(tr("Larger text"), this);
    larger->setObjectName(QStringLiteral("largerText"));
    larger->setToolTip(QKeySequence(QKeySequence::ZoomIn).toString(QKeySequence::NativeText));
    m_exportButton = new QPushButton(tr("Export Results..."), this);
    m_exportButton->setObjectName(QStringLiteral("exportResults"));
    for (QPushButton *button : {smaller, larger, m_exportButton})
        button->setAutoDefault(false);

    // The table the factors come from, so that whoever reads the standings knows how
    // they were graded.
    auto *factors = new QLabel(session.factorTableLabel(), this);
    factors->setObjectName(QStringLiteral("standingsFactors"));
    connect(&session, &MeetSession::factorsChanged, factors,
            [factors, &session] { factors->setText(session.factorTableLabel()); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(smaller);
    buttons->addWidget(larger);
    buttons->addStretch();
    buttons->addWidget(factors);
    buttons->addStretch();
    buttons->addWidget(m_exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table);

    connect(smaller, &QPushButton::clicked, this, &StandingsWindow::shrinkText);
    connect(larger, &QPushButton::clicked, this, &StandingsWindow::enlargeText);
    connect(m_exportButton, &QPushButton::clicked, this, &StandingsWindow::exportRequested);

    // Ctrl+= beside Ctrl++ : on many keyboards "+" needs Shift, "=" shares its key.
    const QList<QKeySequence> enlarge = {QKeySequence(QKeySequence::ZoomIn),
                                         QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    for (const QKeySequence &keys : enlarge)
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &StandingsWindow::enlargeText);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
            &StandingsWindow::shrinkText);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            [this] { setTextSize(DefaultTextSize); });

    // Rows that appear after an empty start get their columns sized once.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first) {
                if (first == 0)
                    fitColumns();
            });

    resize(900, 600);
    setTextSize(DefaultTextSize);
}

void StandingsWindow::setTextSize(int points)
{
    m_textSize = qBound(SmallestTextSize, points, LargestTextSize);
    QFont font = m_table->font();
    font.setPointSize(m_textSize);
    m_table->setFont(font);
    m_table->horizontalHeader()->setFont(font);
    // Rows take the height of their text; setting one default height is much
    // cheaper than measuring 32,767 rows.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    fitColumns();
}

void StandingsWindow::fitColumns()
{
    m_table->resizeColumnsToContents();
}

void StandingsWindow::showEvent(QShowEvent *event)
{
    m_model->setLive(true);
    QWidget::showEvent(event);
}

void StandingsWindow::hideEvent(QHideEvent *event)
{
    // Nobody looks at a hidden table: the sheet's changes wait until it is shown.
    m_model->setLive(false);
    QWidget::hideEvent(event);
}
