// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingsWindow.h"

#include "results/WhoIsUp.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The system's keys for a command and the usual one, each once.
QList<QKeySequence> keysOf(QKeySequence::StandardKey key, QKeyCombination usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.contains(QKeySequence(usual)))
        keys.append(QKeySequence(usual));
    return keys;
}

} // namespace

StandingsWindow::StandingsWindow(MeetSession &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    // A window of its own even with the main window as parent: it closes with it.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("standingsWindow"));
    setWindowTitle(tr("Standings - Vaultrix"));
    setWindowIcon(makeAppIcon());

    buildTable();
    QHBoxLayout *buttons = buildButtonRow();
    buildUpNext();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_upNext);
    layout->addWidget(m_table);
    buildShortcuts();

    resize(900, 600);
    setTextSize(DefaultTextSize);
}

void StandingsWindow::buildTable()
{
    m_model = new StandingsModel(m_session, this);
    m_model->setLive(false); // until shown
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("standingsTable"));
    m_table->setAccessibleName(tr("Standings"));
    m_table->setAccessibleDescription(
        tr("One line per vaulter, in the order of the places; the arrow keys move through it."));
    // Tab leaves the table for the buttons; the arrow keys move within it.
    m_table->setTabKeyNavigation(false);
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

    // Rows that appear after an empty start get their columns sized once.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first) {
                if (first == 0)
                    fitColumns();
            });
}

// Smaller and larger text, the factor table in force, Export Results.
QHBoxLayout *StandingsWindow::buildButtonRow()
{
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
    connect(smaller, &QPushButton::clicked, this, &StandingsWindow::shrinkText);
    connect(larger, &QPushButton::clicked, this, &StandingsWindow::enlargeText);
    connect(m_exportButton, &QPushButton::clicked, this, &StandingsWindow::exportRequested);

    // The table the factors come from, so that whoever reads the standings knows how
    // they were graded.
    MeetSession &session = m_session;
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
    return buttons;
}

// Who jumps next, for the announcer; worked out once per command.
void StandingsWindow::buildUpNext()
{
    m_upNext = new QLabel(this);
    m_upNext->setObjectName(QStringLiteral("upNext"));
    m_upNext->setTextFormat(Qt::PlainText);
    auto *upNextTimer = new QTimer(this);
    upNextTimer->setSingleShot(true);
    upNextTimer->setInterval(0);
    connect(upNextTimer, &QTimer::timeout, this, &StandingsWindow::showUpNext);
    const MeetSheet *sheet = &m_session.sheet();
    for (auto signal : {&MeetSheet::rowsChanged, &MeetSheet::heightChanged})
        connect(sheet, signal, upNextTimer, qOverload<>(&QTimer::start));
    connect(sheet, &MeetSheet::itemChanged, upNextTimer, qOverload<>(&QTimer::start));
    connect(sheet, &MeetSheet::sheetReset, upNextTimer, qOverload<>(&QTimer::start));
    connect(sheet, &MeetSheet::barChanged, upNextTimer, qOverload<>(&QTimer::start));
    showUpNext();
}

void StandingsWindow::buildShortcuts()
{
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

    // Escape and Ctrl+W close the window; Ctrl+Q quits as in the main window. Each
    // key once: two shortcuts on one key would both give way.
    for (const QKeySequence &keys : keysOf(QKeySequence::Close, Qt::CTRL | Qt::Key_W) +
                                        QList<QKeySequence>{QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    for (const QKeySequence &keys : keysOf(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q))
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &StandingsWindow::quitRequested);
    // Ctrl+Tab, which a table keeps for itself elsewhere, goes on to the next control.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [this] { focusNextChild(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this),
            &QShortcut::activated, this, [this] { focusPreviousChild(); });
}

void StandingsWindow::setTextSize(int points)
{
    m_textSize = qBound(SmallestTextSize, points, LargestTextSize);
    QFont font = m_table->font();
    font.setPointSize(m_textSize);
    m_table->setFont(font);
    m_table->horizontalHeader()->setFont(font);
    // Who is up is read out across the field: as large as the table, and bold.
    QFont upFont = font;
    upFont.setBold(true);
    m_upNext->setFont(upFont);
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

void StandingsWindow::showUpNext()
{
    const MeetSheet &sheet = m_session.sheet();
    QStringList lines;
    // The bar that is up heads the calls, as it stands over the pit.
    if (sheet.barUp() > 0)
        lines.append(tr("Bar: %1").arg(sheet.barPlan().barCaption(sheet.barUp())));
    const QList<UpNext> calls = whoIsUp(sheet);
    for (const UpNext &up : calls)
        lines.append(up.line());
    if (sheet.vaulterCount() == 0) {
        m_upNext->clear();
        return;
    }
    if (calls.isEmpty()) {
        const QString done = allDoneAtBar(sheet);
        lines.append(!anyoneStillIn(sheet) ? tr("Nobody is still in.")
                     : done.isEmpty() ? tr("Everyone still in has cleared or passed their height.")
                                      : done);
    }
    m_upNext->setText(lines.join(QLatin1Char('\n')));
}
