// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaultrixWindow.h"

#include "files/DataLocation.h"
#include "files/EntryCsv.h"
#include "files/RecentMeets.h"
#include "grading/AgeGroups.h"
#include "grading/FactorSeries.h"
#include "grading/FactorTable.h"
#include "grading/TextReading.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "resultspdf/ResultsFile.h"
#include "resultspdf/ResultsPdf.h"
#include "session/PreparedEntries.h"
#include "text/TextConventions.h"
#include "ui/AppIcon.h"
#include "ui/BarPanel.h"
#include "ui/BarPlanDialog.h"
#include "ui/CellEditor.h"
#include "ui/ClientScrollArea.h"
#include "ui/FactorBoxColumn.h"
#include "ui/GroupNamesLabel.h"
#include "ui/ImportEntriesDialog.h"
#include "ui/LiveResultsAddressesDialog.h"
#include "ui/LiveResultsSharing.h"
#include "ui/MarkColumnView.h"
#include "ui/QuestionBar.h"
#include "ui/ResultPrinting.h"
#include "ui/SeparatorFreeValidator.h"
#include "ui/SheetColumnView.h"
#include "ui/StandingsWindow.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/WindowControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

using WindowControls::makeButton;
using WindowControls::makeLabel;
using WindowControls::makeTextBox;

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Teal(0, 192, 192);
const QColor Grey(200, 200, 200);
const QColor Orange(255, 165, 0);

// The file types Export Results... offers, the first preselected.
struct ExportType
{
    const char *filter;
    ResultsExport::Format format;
    bool byDivision = false; // one table per age group
};
constexpr ExportType ExportTypes[] = {
    {"PDF document (*.pdf)", ResultsExport::Format::Pdf},
    {"CSV spreadsheet (*.csv)", ResultsExport::Format::Csv},
    {"HTML page (*.html *.htm)", ResultsExport::Format::Html},
    {"JSON data (*.json)", ResultsExport::Format::Json},
    {"PDF document by division (*.pdf)", ResultsExport::Format::Pdf, true},
    {"HTML page by division (*.html *.htm)", ResultsExport::Format::Html, true},
};

// The results by division where the chosen type is one, for a file of its format.
bool exportsByDivision(const QString &path, const QString &selectedFilter)
{
    for (const ExportType &type : ExportTypes) {
        if (selectedFilter == QLatin1String(type.filter))
            return type.byDivision && ResultsExport::formatForPath(path) == type.format;
    }
    return false;
}

// The desktop's keys for a standard command; where its scheme has none (Save As
// and Quit under some), the usual ones.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, QKeyCombination usual)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{QKeySequence(usual)} : keys;
}

QString exportFilters()
{
    QStringList filters;
    for (const ExportType &type : ExportTypes)
        filters.append(QString::fromLatin1(type.filter));
    return filters.join(QStringLiteral(";;"));
}

// A name without an extension of a results format takes the chosen type's.
QString withExportExtension(const QString &name, const QString &selectedFilter)
{
    if (ResultsExport::formatForPath(name) != ResultsExport::Format::Unknown)
        return name;
    for (const ExportType &type : ExportTypes) {
        if (selectedFilter == QLatin1String(type.filter))
            return name + QLatin1Char('.') + ResultsExport::extension(type.format);
    }
    return name;
}

// The sheet scrolls inside an area that starts at the sheet's top and left.
constexpr int SheetLeftTwips = 1680;
constexpr int SheetRightTwips = 9000 + 6255;

// Where each column of the sheet stands, in twips, and its colour where it has one.
struct ColumnPlace
{
    MeetSheet::Column column;
    int left;
    int width;
    QColor background;
};
const ColumnPlace ColumnPlaces[] = {
    {MeetSheet::NameColumn, 2400, 1575, {}},
    {MeetSheet::AgeColumn, 4080, 495, {}},
    {MeetSheet::HeightColumn, 4680, 615, {}},
    {MeetSheet::CentimetresColumn, 5400, 735, {}},
    {MeetSheet::GradedHeightColumn, 6240, 975, {}},
    {MeetSheet::GradedCentimetresColumn, 7320, 735, {}},
    {MeetSheet::NumberColumn, 2040, 375, {}},
    {MeetSheet::DeleteColumn, 1680, 375, Red},
    {MeetSheet::MakeColumn, 8160, 255, Green},
    {MeetSheet::MissColumn, 8400, 255, Yellow},
    {MeetSheet::UndoColumn, 8640, 255, Teal},
    {MeetSheet::RecordColumn, 9000, 6255, {}},
};

// The columns in the order Tab goes through them, left to right but for the
// numbers and "Del".
constexpr MeetSheet::Column TabOrderColumns[] = {
    MeetSheet::NameColumn,        MeetSheet::AgeColumn,          MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn, MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
    MeetSheet::NumberColumn,      MeetSheet::DeleteColumn,       MeetSheet::MakeColumn,
    MeetSheet::MissColumn,        MeetSheet::UndoColumn,         MeetSheet::RecordColumn,
};

void setTextIfDifferent(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void warn(QLineEdit *box, const QString &note)
{
    if (auto *textBox = qobject_cast<TextBox *>(box))
        textBox->setWarning(note);
}

void warn(QLineEdit *box, const TextReading &reading)
{
    warn(box, reading.note);
}

bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

VaultrixWindow::VaultrixWindow(MeetSession::Clock clock, QWidget *parent)
    : QMainWindow(parent), m_session(std::move(clock))
{
    setObjectName(QStringLiteral("vaultrix"));
    setWindowTitle(QStringLiteral("Vaultrix"));
    setWindowIcon(makeAppIcon());
    // The system's own sans font, small, so that a row of 200 twips (13 or 14
    // pixels) holds its text. Being the application font apart from its size, it
    // shares the one search for a matching font that Qt makes for that font anyway.
    QFont defaultFont = QApplication::font();
    defaultFont.setPointSize(8);
    setFont(defaultFont);

    buildControls();
    buildFieldCardControls();
    m_liveResults = new LiveResultsSharing(m_session, this);
    buildMenus();
    buildBarPanel();
    connectSession();
    setDialogHooks();
    startUp();
}

// The session's start-up, then every control shows what it found. The factor boxes
// follow the session from then on: start-up sets each box more than once, and
// only the last text shows.
void VaultrixWindow::startUp()
{
    m_session.startUp();
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i)
        setTextIfDifferent(m_factorBoxes.at(i), m_session.factorBoxText(i));
    markFactorBoxes();
    connectFactorBoxes();
    syncEntry();
    syncEditor();
    syncFactorTable();
    updateTitle();
    showStatus(m_session.lastStatus().isEmpty() ? startUpSummary() : m_session.lastStatus());
    m_txtName->setFocus();
    fitScreen();
}

// The message box and the file dialogs the official answers; tests put their own
// answers in their place.
void VaultrixWindow::setDialogHooks()
{
    m_confirm = [this](const QString &prompt, const QString &title) {
        QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Yes | QMessageBox::No,
                        this);
        // Every question puts something at stake: Enter answers No.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    m_session.setConfirmHook([this](const QString &prompt, const QString &title) {
        return m_confirm ? m_confirm(prompt, title) : false;
    });
    m_openDialog = [](QWidget *parent, const QString &folder) {
        return QFileDialog::getOpenFileName(parent, tr("Open Meet"), folder,
                                            tr("Meet files (*.meet);;All files (*)"));
    };
    m_saveDialog = [](QWidget *parent, const QString &folder) {
        // The dialog asks before an existing file is replaced.
        return QFileDialog::getSaveFileName(parent, tr("Save As"), folder,
                                            tr("Meet files (*.meet);;All files (*)"));
    };
    m_exportDialog = [](QWidget *parent, const QString &startPath, const QString &filters,
                        QString *selectedFilter) {
        return QFileDialog::getSaveFileName(parent, tr("Export Results"), startPath, filters,
                                            selectedFilter);
    };
    m_barPlanDialog = [](QWidget *parent, const BarPlan &plan,
                         HeightUnit unit) -> std::optional<BarPlan> {
        BarPlanDialog dialog(plan, unit, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.plan();
    };
    m_importDialog = [](QWidget *parent, const QString &folder) {
        return QFileDialog::getOpenFileName(
            parent, tr("Import Entries"), folder,
            tr("Lists of entries (*.csv *.txt *.tsv);;All files (*)"));
    };
    m_importPreview = [](QWidget *parent, const EntryImport &import, const QString &fileName) {
        ImportEntriesDialog dialog(import, fileName, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    m_printDialog = &runPrintDialog;
    m_printerCheck = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
}

// The platform's print dialog, with a tab of its own that asks which results.
bool VaultrixWindow::runPrintDialog(QWidget *parent, QPrinter &printer, bool &byDivision)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Print Results"));
    auto *choice = new QWidget;
    choice->setWindowTitle(tr("Results"));
    auto *overall = new QRadioButton(tr("Overall standings"), choice);
    auto *divisions = new QRadioButton(tr("By division: one table per age group"), choice);
    overall->setChecked(!byDivision);
    divisions->setChecked(byDivision);
    auto *layout = new QVBoxLayout(choice);
    layout->addWidget(overall);
    layout->addWidget(divisions);
    layout->addStretch();
    dialog.setOptionTabs({choice});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    byDivision = divisions->isChecked();
    return true;
}

QString VaultrixWindow::startUpSummary() const
{
    const QString path = DataLocation::datedMeetPath(m_session.today());
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path))
        return tr("No meet file for today yet: this meet is saved as %1.").arg(name);
    const int count = m_session.sheet().vaulterCount();
    return count == 1 ? tr("Opened today's meet %1: 1 vaulter.").arg(name)
                      : tr("Opened today's meet %1: %2 vaulters.").arg(name).arg(count);
}

// The window opens at the size of its client area where the screen has room for
// it, and smaller where it has not: the client area then scrolls inside it.
void VaultrixWindow::fitScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The frame the window system draws around the window, where it is known.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect room = screen->availableGeometry();
    const QSize wanted =
        sizeHint().boundedTo(room.size().shrunkBy(frame).expandedTo(QSize(200, 150)));
    if (size() != wanted)
        resize(wanted);
    if (isVisible() && !room.contains(frameGeometry()))
        move(room.topLeft());
}

void VaultrixWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Once shown, the frame is known: fit again so that the frame fits too.
    if (!m_fittedOnShow && !event->spontaneous()) {
        m_fittedOnShow = true;
        fitScreen();
        QTimer::singleShot(0, this, &VaultrixWindow::offerPreparedEntries);
    }
}

void VaultrixWindow::updateTitle()
{
    const QString source = m_session.sheetFile();
    const QString autoSave = m_session.autoSavePath();
    const QString name = source.isEmpty() ? tr("New meet") : QFileInfo(source).fileName();
    QString where;
    if (autoSave.isEmpty())
        where = tr("not saved automatically");
    else if (source.isEmpty() || !sameFile(source, autoSave))
        where = tr("saved automatically to %1").arg(QFileInfo(autoSave).fileName());
    const QString held = where.isEmpty() ? name : tr("%1 (%2)").arg(name, where);
    setWindowTitle(held + QStringLiteral(" \u2014 Vaultrix"));
}

void VaultrixWindow::markFactorBoxes()
{
    // Read from the boxes, as the factors will be once the change is stored; a box
    // whose text is not taken counts with the factor in force.
    GradeFactors shown;
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i) {
        const QString text = m_session.factorBoxText(i);
        shown.set(i, MeetSession::isFactorText(text) ? Text::textToNumber(text)
                                                     : m_session.factors().at(i));
    }
    const auto outOfOrder = FactorSeries::notes(shown);
    for (int i = 0; i < GradeFactors::GroupCount; ++i) {
        const QString text = m_session.factorBoxText(i);
        QString note = outOfOrder[size_t(i)];
        // An empty box is being typed into: it is told once it is left.
        if (Text::trimBlanks(text).isEmpty())
            note.clear();
        else if (!MeetSession::isFactorText(text))
            note = tr("Not a number above 0: the factor stays %1")
                       .arg(Text::numberToText(m_session.factors().at(i)));
        warn(m_factorBoxes.at(i), note);
    }
}

// A message stays in the status line until the next command has run without one.
void VaultrixWindow::runCommand(const std::function<void()> &command)
{
    const int before = m_statusCount;
    command();
    if (m_statusCount == before)
        statusBar()->clearMessage();
}

// The views, windows and the live results all hold the session, which is a member
// and so goes before the base class deletes its children: they go first.
VaultrixWindow::~VaultrixWindow()
{
    // A widget losing the keys as it is destroyed must not reach the filters, which
    // would read it as the editor or a factor box half gone.
    m_destroying = true;
    delete m_liveResults;
    m_liveResults = nullptr;
    const QList<QWidget *> widgets = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(widgets);
}

void VaultrixWindow::setConfirmHook(ConfirmHook hook)
{
    m_confirm = std::move(hook);
}

void VaultrixWindow::buildControls()
{
    buildClientArea();
    buildEntryRow();
    buildFactorBoxes();
    buildSheetColumns();
    buildButtons();
    buildTabOrder();
}

// The client area keeps its size; on a screen smaller than the window, it scrolls
// inside it.
void VaultrixWindow::buildClientArea()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setFixedSize(Twips::toPixels(ClientWidthTwips), Twips::toPixels(ClientHeightTwips));
    m_clientScroll = new ClientScrollArea(this);
    m_clientScroll->setObjectName(QStringLiteral("clientScroll"));
    m_clientScroll->setWidget(m_client);
    setCentralWidget(m_clientScroll);
    statusBar()->setSizeGripEnabled(false);
}

// Name, age code, height and centimetres of the vaulter being entered, with the
// graded height beside them. Enter in any of the fields adds, as Add does.
void VaultrixWindow::buildEntryRow()
{
    // The sort buttons head their columns; the two centimetre columns have a heading
    // of their own in the gaps between the buttons, none covering another.
    makeLabel(m_client, "lblMetricHeading", tr("cm"), Twips::rect(5400, 120, 735, 360))
        ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    makeLabel(m_client, "lblGMetricHeading", tr("Graded cm"), Twips::rect(7320, 120, 1035, 360))
        ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    m_txtName = makeTextBox(m_client, "txtName", Twips::rect(2400, 480, 1575, 375));
    m_txtAge = makeTextBox(m_client, "txtAge", Twips::rect(4080, 480, 495, 375));
    m_txtHeight = makeTextBox(m_client, "txtHeight", Twips::rect(4680, 480, 615, 375));
    m_txtMeters = makeTextBox(m_client, "txtMeters", Twips::rect(5400, 480, 735, 375));
    // The centimetres fill themselves from the height: the mouse reaches them.
    m_txtMeters->setFocusPolicy(Qt::ClickFocus);

    const QFont preview = previewFont();
    m_lblHeight = makeLabel(m_client, "lblHeight", QString(), Twips::rect(6120, 480, 1215, 375),
                            QColor(), true);
    m_lblHeight->setFont(preview);
    m_lblHeight->setToolTip(tr("The graded height of the vaulter being entered, in feet and "
                               "inches: the height times the factor of the age group."));
    m_lblAgeMeters = makeLabel(m_client, "lblAgeMeters", QString(),
                               Twips::rect(7440, 480, 975, 375), QColor(), true);
    m_lblAgeMeters->setFont(preview);
    m_lblAgeMeters->setToolTip(tr("The graded height of the vaulter being entered, in "
                                  "centimetres: the height times the factor of the age group."));

    EntryPreview &entry = m_session.entry();
    connect(m_txtName, &QLineEdit::textEdited, &entry, &EntryPreview::setNameText);
    connect(m_txtAge, &QLineEdit::textEdited, &entry, &EntryPreview::setAgeText);
    connect(m_txtHeight, &QLineEdit::textEdited, &entry, &EntryPreview::setHeightText);
    connect(m_txtMeters, &QLineEdit::textEdited, &entry, &EntryPreview::setMetersText);
    for (QLineEdit *box : {m_txtName, m_txtAge, m_txtHeight, m_txtMeters}) {
        box->setValidator(new SeparatorFreeValidator(box));
        connect(box, &QLineEdit::returnPressed, this, &VaultrixWindow::addVaulter);
    }
}

// The graded height being entered, large and bold. Where "MS Sans Serif" is
// missing, the window's own sans font stands in; naming it directly spares a
// second search of the whole font list for a stand-in.
QFont VaultrixWindow::previewFont() const
{
    const QString family = QStringLiteral("MS Sans Serif");
    QFont preview = font();
    if (QFontDatabase::families().contains(family))
        preview.setFamily(family);
    preview.setPointSize(12);
    preview.setBold(true);
    return preview;
}

// The factor boxes with the group names beside them and the table in force above.
void VaultrixWindow::buildFactorBoxes()
{
    // Names the table in force: syncFactorTable fills it in.
    m_lblFactorsHeading = makeLabel(m_client, "Label3", QString(), Twips::rect(120, 0, 1335, 1335));
    m_lblFactorsHeading->setWordWrap(true);

    auto *groupNames = new GroupNamesLabel(
        QStringLiteral("M30  M35  M40  M45  M50  M55 M60  M65  M70  M75  M80  M85  M90  M95  "
                       "M100 W30 W35 W40 W45 W50 W55 W60 W65 W70 W75 W80 W85 W90 W95 W100 B5   "
                       "B10  B15  B20  B25  G5   G10  G15  G20  G25"),
        m_client);
    groupNames->setObjectName(QStringLiteral("Label2"));
    groupNames->setGeometry(Twips::rect(120, 1440, 495, 8055));

    m_factorBoxes = FactorBoxColumn::build(m_client);
    for (int i = 0; i < m_factorBoxes.size(); ++i) {
        connect(m_factorBoxes.at(i), &QLineEdit::textEdited, this, [this, i](const QString &text) {
            runCommand([this, i, text] { m_session.setFactorBoxText(i, text); });
        });
        m_factorBoxes.at(i)->installEventFilter(this);
    }
}

// The sheet: twelve columns and the height editor, in one scrolling area that starts
// at the sheet's top and left.
void VaultrixWindow::buildSheetColumns()
{
    m_sheetArea = new QScrollArea(m_client);
    m_sheetArea->setObjectName(QStringLiteral("sheetArea"));
    m_sheetArea->setFrameShape(QFrame::NoFrame);
    m_sheetArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sheetArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sheetArea->setWidgetResizable(false);
    const int sheetX = Twips::toPixels(SheetLeftTwips);
    const int sheetY = Twips::toPixels(MeetSheet::SheetTop);
    m_sheetArea->setGeometry(sheetX, sheetY, m_client->width() - sheetX,
                             m_client->height() - sheetY);
    m_sheetCanvas = new QWidget;
    m_sheetCanvas->setObjectName(QStringLiteral("sheetCanvas"));
    m_sheetCanvas->resize(Twips::toPixels(SheetRightTwips - SheetLeftTwips), 0);
    m_sheetArea->setWidget(m_sheetCanvas);

    MeetSheet &sheet = m_session.sheet();
    for (const ColumnPlace &place : ColumnPlaces) {
        auto *view = new SheetColumnView(sheet, place.column, place.background, m_sheetCanvas);
        placeInSheet(view, place.left, place.width, place.column);
        m_columns[place.column] = view;
        connect(view, &SheetColumnView::rowClicked, this,
                [this](MeetSheet::Column column, int row) {
                    runCommand([this, column, row] { m_session.clickColumn(column, row); });
                });
        connect(view, &SheetColumnView::rowStepped, this, &VaultrixWindow::stepColumn);
        connect(view, &SheetColumnView::rowActivated, this, &VaultrixWindow::activateColumn);
    }
    setMarkerColumnTips();
    buildHeightEditor();
}

// A view of the sheet from left to left + width twips, as high as column is.
void VaultrixWindow::placeInSheet(QWidget *view, int left, int width, MeetSheet::Column column)
{
    const int x = Twips::toPixels(left - SheetLeftTwips);
    view->setGeometry(x, 0, Twips::toPixels(left - SheetLeftTwips + width) - x,
                      Twips::toPixels(m_session.sheet().columnHeight(column)));
}

// What a newcomer wonders about the coloured columns.
void VaultrixWindow::setMarkerColumnTips()
{
    const std::pair<MeetSheet::Column, QString> columnTips[] = {
        {MeetSheet::MakeColumn, tr("O: a cleared attempt. Click a vaulter's O to record it; the "
                                   "vaulter is graded again and the meet is saved.")},
        {MeetSheet::MissColumn, tr("X: a failed attempt. Click a vaulter's X to record it.")},
        {MeetSheet::UndoColumn,
         tr("~: undo. Click a vaulter's ~ to take back the last O or X of the record.")},
        {MeetSheet::DeleteColumn,
         tr("Del: remove the vaulter from the sheet. You are asked before anything goes.")},
    };
    for (const auto &[column, tip] : columnTips)
        m_columns[column]->setToolTip(tip + QLatin1Char('\n') + columnKeysHelp());
}

QString VaultrixWindow::columnKeysHelp()
{
    return tr("From the keyboard: the arrow keys choose the row, Space or Enter runs it.");
}

// The editor over the feet cell of the chosen row; hidden until a row is chosen.
void VaultrixWindow::buildHeightEditor()
{
    m_txtChangeHeight = new TextBox(m_sheetCanvas);
    m_txtChangeHeight->setObjectName(QStringLiteral("txtChangeHeight"));
    m_txtChangeHeight->hide();
    m_txtChangeHeight->installEventFilter(this);
    m_txtChangeHeight->setValidator(new SeparatorFreeValidator(m_txtChangeHeight));
    m_txtChangeHeight->setHelp(tr("The height of the chosen vaulter, in feet and inches. Enter, "
                                  "or leaving the box, puts what you typed in force; Escape "
                                  "puts the height back."));
    // While typed, the text is the editor's own; only a confirmed edit reaches the row.
    connect(m_txtChangeHeight, &QLineEdit::textEdited, this, [this](const QString &text) {
        warn(m_txtChangeHeight, readHeightText(text, m_session.sheet().heightUnit()));
    });
}

// Add, the sort buttons above their columns, the legend of the coloured columns,
// the meet commands and, below the factor boxes, New Meet.
void VaultrixWindow::buildButtons()
{
    m_cmdAdd =
        makeButton(m_client, "cmdAdd", QStringLiteral("Add"), Twips::rect(1680, 480, 735, 375));
    // Enter on Add, reached with Tab, adds as Space does.
    m_cmdAdd->setAutoDefault(true);
    connect(m_cmdAdd, &QPushButton::clicked, this, &VaultrixWindow::addVaulter);
    buildSortButtons();

    makeLabel(m_client, "Label5", QStringLiteral("Miss  X"), Twips::rect(8400, 360, 495, 255),
              Yellow, true);
    makeLabel(m_client, "Label6", QStringLiteral("Undo"), Twips::rect(8400, 600, 495, 255), Teal,
              true);
    makeLabel(m_client, "Label4", QStringLiteral("Make"), Twips::rect(8400, 120, 495, 255), Green,
              true);

    buildMeetButtons();
}

void VaultrixWindow::buildSortButtons()
{
    struct SortButton
    {
        const char *name;
        const char *caption;
        QRect geometry;
        SortKey key;
        QString tip;
    };
    const SortButton buttons[] = {
        {"cmdName", "Name", Twips::rect(2400, 120, 1575, 375), SortKey::Name,
         tr("Sort the sheet by name, A to Z.")},
        {"cmdAge", "Age", Twips::rect(4080, 120, 495, 375), SortKey::AgeCode,
         tr("Sort the sheet by age code.")},
        {"cmdFeet", "Height", Twips::rect(4680, 120, 615, 375), SortKey::Height,
         tr("Sort the sheet by height, highest first.")},
        {"cmdGFeet", "Graded", Twips::rect(6240, 120, 975, 375), SortKey::GradedHeight,
         tr("Sort the sheet by graded height, highest first: the ranking.")},
    };
    for (const SortButton &sort : buttons) {
        QPushButton *button =
            makeButton(m_client, sort.name, QString::fromLatin1(sort.caption), sort.geometry);
        button->setToolTip(sort.tip);
        const SortKey key = sort.key;
        connect(button, &QPushButton::clicked, this,
                [this, key] { runCommand([this, key] { m_session.sortSheet(key); }); });
        m_sortButtons.append(button);
    }
}

// Open Meet, Save As and Print above the record; New Meet below the factor boxes.
void VaultrixWindow::buildMeetButtons()
{
    auto *open = makeButton(m_client, "file", QStringLiteral("Open Meet"),
                            Twips::rect(9000, 120, 1095, 375));
    auto *print = makeButton(m_client, "cmdPrint", QStringLiteral("Print"),
                             Twips::rect(12240, 120, 1215, 375));
    auto *saveAs = makeButton(m_client, "CmdSave", QStringLiteral("Save As"),
                              Twips::rect(10200, 120, 1095, 375));
    auto *newMeet = makeButton(m_client, "cmdNew", QStringLiteral("New Meet"),
                               Twips::rect(120, 9240, 855, 495));
    // New Meet stands below the factor boxes, in front of the group names.
    newMeet->raise();
    m_meetButtons = {open, print, saveAs, newMeet};
    // Which table the factors are, in the free corner below New Meet; two lines
    // hold the longest text.
    m_lblFactorTable =
        makeLabel(m_client, "lblFactorTable", QString(), Twips::rect(120, 9840, 1455, 600));
    m_lblFactorTable->setWordWrap(true);

    connect(newMeet, &QPushButton::clicked, this, &VaultrixWindow::newMeet);
    connect(open, &QPushButton::clicked, this, &VaultrixWindow::openMeet);
    connect(saveAs, &QPushButton::clicked, this, &VaultrixWindow::saveMeetAs);
    connect(print, &QPushButton::clicked, this, &VaultrixWindow::printResultsTable);
}

// Tab goes name, age, height, Add and on to the sheet. The centimetres fill
// themselves from the height and the factor boxes are no stop on the way: both
// are reached with the mouse. Labels take no focus.
void VaultrixWindow::buildTabOrder()
{
    QList<QWidget *> order = {m_txtName, m_txtAge, m_txtHeight, m_cmdAdd};
    for (MeetSheet::Column column : TabOrderColumns)
        order << m_columns[column];
    order << m_txtChangeHeight;
    for (const QList<QPushButton *> &buttons : {m_sortButtons, m_meetButtons}) {
        for (QPushButton *button : buttons)
            order << button;
    }
    for (QLineEdit *box : std::as_const(m_factorBoxes))
        order.append(box);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// The menu bar sits above the client area, which keeps its size: the window grows
// by the bar's height instead. Each entry runs what its button runs.
void VaultrixWindow::buildMenus()
{
    buildFileMenu();
    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    addMenuEntry(view, "actionStandings", tr("&Standings"), {QKeySequence(Qt::CTRL | Qt::Key_T)},
                 &VaultrixWindow::showStandings);
    buildLiveResultsMenu(view);
    buildJumpOrderMenu(view);
    buildMeetMenu();
    buildFactorsMenu();

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *about = help->addAction(tr("&About Vaultrix"));
    about->setObjectName(QStringLiteral("actionAbout"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &VaultrixWindow::showAbout);
}

template <typename Slot>
QAction *VaultrixWindow::addMenuEntry(QMenu *menu, const char *name, const QString &text,
                                      const QList<QKeySequence> &keys, Slot slot)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void VaultrixWindow::buildFileMenu()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    addMenuEntry(file, "actionNewMeet", tr("&New Meet"),
                 standardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N), &VaultrixWindow::newMeet);
    addMenuEntry(file, "actionOpenMeet", tr("&Open Meet..."),
                 standardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O), &VaultrixWindow::openMeet);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("menuOpenRecent"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &VaultrixWindow::fillRecentMenu);
    fillRecentMenu();
    addMenuEntry(file, "actionImportEntries", tr("&Import Entries..."), {},
                 &VaultrixWindow::importEntries);
    addMenuEntry(file, "actionSaveAs", tr("Save &As..."),
                 standardKeys(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                 &VaultrixWindow::saveMeetAs);
    file->addSeparator();
    addMenuEntry(file, "actionPrint", tr("&Print"),
                 standardKeys(QKeySequence::Print, Qt::CTRL | Qt::Key_P),
                 &VaultrixWindow::printResultsTable);
    addMenuEntry(file, "actionPrintSheet", tr("Print S&heet"),
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &VaultrixWindow::printSheet);
    // Ctrl+E alone moves to the end of a line in a text box on X11.
    addMenuEntry(file, "actionExportResults", tr("&Export Results..."),
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, &VaultrixWindow::exportResults);
    file->addSeparator();
    addMenuEntry(file, "actionQuit", tr("&Quit"),
                 standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q), &VaultrixWindow::close)
        ->setMenuRole(QAction::QuitRole);
}

// View > Share Live Results and View > Live Results Addresses.
void VaultrixWindow::buildLiveResultsMenu(QMenu *view)
{
    m_shareLiveResults = view->addAction(tr("Share &Live Results"));
    m_shareLiveResults->setObjectName(QStringLiteral("actionShareLiveResults"));
    m_shareLiveResults->setCheckable(true);
    m_liveResultsAddresses = view->addAction(tr("Live Results &Addresses..."));
    m_liveResultsAddresses->setObjectName(QStringLiteral("actionLiveResultsAddresses"));
    m_liveResultsAddresses->setEnabled(false);
    connect(m_shareLiveResults, &QAction::triggered, this, [this](bool on) {
        if (!on) {
            stopSharingLiveResults();
        } else if (shareLiveResults().ok) {
            showLiveResultsAddresses();
        }
    });
    connect(m_liveResultsAddresses, &QAction::triggered, this,
            &VaultrixWindow::showLiveResultsAddresses);
    connect(m_liveResults, &LiveResultsSharing::portFreeAgain, this, [this](int port) {
        showStatus(tr("Port %1 is free again: turn View > Share Live Results off and on to share "
                      "there again, where phones that scanned the first code look.")
                       .arg(port));
    });
}

LiveResultsServer::Started VaultrixWindow::shareLiveResults(int port)
{
    const LiveResultsServer::Started started = m_liveResults->start(port);
    m_shareLiveResults->setChecked(started.ok);
    m_liveResultsAddresses->setEnabled(started.ok);
    if (!started.ok) {
        showStatus(started.error);
        return started;
    }
    const QStringList urls = m_liveResults->addresses();
    if (m_liveResults->movedFrom() != 0) {
        showStatus(tr("Port %1, where phones found the live results, is taken by another "
                      "program: sharing on port %2 instead, so phones must scan the new code. "
                      "Vaultrix says when port %1 is free again.")
                       .arg(m_liveResults->movedFrom())
                       .arg(started.port));
    } else if (urls.isEmpty()) {
        showStatus(tr("Sharing live results on port %1, but this computer has no network address "
                      "yet: connect it to the meet's network.")
                       .arg(started.port));
    } else if (urls.size() == 1) {
        showStatus(tr("Sharing live results at %1").arg(urls.first()));
    } else {
        showStatus(tr("Sharing live results at %1 and %2 more addresses: View > Live Results "
                      "Addresses lists them.")
                       .arg(urls.first())
                       .arg(urls.size() - 1));
    }
    return started;
}

void VaultrixWindow::stopSharingLiveResults()
{
    const bool wasSharing = m_liveResults->isSharing();
    m_liveResults->stop();
    m_shareLiveResults->setChecked(false);
    m_liveResultsAddresses->setEnabled(false);
    if (m_addressesDialog)
        m_addressesDialog->close();
    if (wasSharing)
        showStatus(tr("Live results are no longer shared."));
}

LiveResultsAddressesDialog *VaultrixWindow::showLiveResultsAddresses()
{
    if (m_addressesDialog)
        m_addressesDialog->close();
    if (!m_liveResults->isSharing())
        return nullptr;
    // Made afresh: the computer may have joined a network since.
    m_addressesDialog =
        new LiveResultsAddressesDialog(m_liveResults->addresses(), m_liveResults->port(), this);
    m_addressesDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_addressesDialog->show();
    return m_addressesDialog;
}

AboutDialog *VaultrixWindow::showAbout()
{
    auto *dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (m_openUrl)
        dialog->setUrlOpener(m_openUrl);
    dialog->open();
    return dialog;
}

// Meet: the unit the bar is set in, the bar plan and Raise Bar.
void VaultrixWindow::buildMeetMenu()
{
    QMenu *meet = menuBar()->addMenu(tr("&Meet"));
    meet->setObjectName(QStringLiteral("menuMeet"));
    const std::pair<const char *, HeightUnit> units[] = {
        {"actionFeetInches", HeightUnit::FeetInches},
        {"actionMetres", HeightUnit::Metres},
    };
    for (const auto &[name, unit] : units) {
        const HeightUnit chosen = unit;
        QAction *action =
            addMenuEntry(meet, name,
                         unit == HeightUnit::Metres ? tr("Heights in &Metres")
                                                    : tr("Heights in &Feet and Inches"),
                         {}, [this, chosen] { chooseHeightUnit(chosen); });
        // Ticked by the meet's unit, not by the click.
        action->setCheckable(true);
        m_unitActions.append(action);
    }
    meet->addSeparator();
    addMenuEntry(meet, "actionBarPlan", tr("&Bar Plan..."), {}, &VaultrixWindow::editBarPlan);
    // F8 from the standings window too, which the official may be looking at.
    addMenuEntry(meet, "actionRaiseBar", tr("&Raise Bar"), {QKeySequence(Qt::Key_F8)},
                 &VaultrixWindow::raiseBar)
        ->setShortcutContext(Qt::ApplicationShortcut);
}

// The bar stands above the sheet, on a strip of its own: the client area keeps
// its size and places.
void VaultrixWindow::buildBarPanel()
{
    m_barPanel = new BarPanel(this);
    auto *strip = new QToolBar(tr("Bar"), this);
    strip->setObjectName(QStringLiteral("barStrip"));
    strip->setMovable(false);
    strip->setFloatable(false);
    strip->toggleViewAction()->setEnabled(false);
    strip->addWidget(m_barPanel);
    addToolBar(Qt::TopToolBarArea, strip);
    connect(m_barPanel, &BarPanel::unitChosen, this, &VaultrixWindow::chooseHeightUnit);
    connect(m_barPanel, &BarPanel::planRequested, this, &VaultrixWindow::editBarPlan);
    connect(m_barPanel, &BarPanel::raiseRequested, this, &VaultrixWindow::raiseBar);
    // Once per input, however many cells it changed.
    m_barSync = new QTimer(this);
    m_barSync->setSingleShot(true);
    m_barSync->setInterval(0);
    connect(m_barSync, &QTimer::timeout, this, &VaultrixWindow::syncBar);
    const MeetSheet *sheet = &m_session.sheet();
    connect(sheet, &MeetSheet::itemChanged, m_barSync, qOverload<>(&QTimer::start));
    connect(sheet, &MeetSheet::rowsChanged, m_barSync, qOverload<>(&QTimer::start));
    // The bar, and the whole sheet, change once per command: shown at once.
    connect(sheet, &MeetSheet::barChanged, this, &VaultrixWindow::syncBar);
    connect(sheet, &MeetSheet::sheetReset, this, &VaultrixWindow::syncBar);
    syncBar();
}

void VaultrixWindow::syncBar()
{
    const bool changeable = !m_session.hasMarks();
    m_barPanel->showBar(m_session.sheet(), changeable);
    for (QAction *action : std::as_const(m_unitActions)) {
        const bool metres = action->objectName() == QLatin1String("actionMetres");
        action->setChecked(metres == (m_session.sheet().heightUnit() == HeightUnit::Metres));
        action->setEnabled(changeable);
    }
}

void VaultrixWindow::chooseHeightUnit(HeightUnit unit)
{
    runCommand([this, unit] { m_session.setHeightUnit(unit); });
    syncBar();
    syncEditor();
}

void VaultrixWindow::editBarPlan()
{
    if (!m_barPlanDialog)
        return;
    const std::optional<BarPlan> plan =
        m_barPlanDialog(this, m_session.sheet().barPlan(), m_session.sheet().heightUnit());
    if (!plan)
        return;
    runCommand([this, &plan] { m_session.setBarPlan(*plan); });
}

void VaultrixWindow::raiseBar()
{
    runCommand([this] { m_session.raiseBar(); });
    syncEditor();
}

void VaultrixWindow::buildFactorsMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("F&actors"));
    menu->setObjectName(QStringLiteral("factorsMenu"));
    for (const FactorTable &table : FactorTable::tables()) {
        // A table with factors out of order says which, before it is chosen.
        QStringList outOfOrder;
        for (const QString &factor : table.outOfOrder())
            outOfOrder << factor.section(QLatin1Char(' '), 0, 0);
        QAction *action = menu->addAction(
            outOfOrder.isEmpty() ? table.title()
                                 : tr("%1 (%2 out of order)")
                                       .arg(table.title(), outOfOrder.join(QStringLiteral(", "))));
        // Ticked while its table is in force; the session decides, not the click.
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, table] {
            m_session.chooseFactorTable(table);
            syncFactorTable();
        });
        m_factorTableActions.append(action);
    }
    menu->addSeparator();
    QAction *edit = menu->addAction(tr("&Edit Factor Boxes"));
    edit->setObjectName(QStringLiteral("actionEditFactors"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(edit, &QAction::triggered, this,
            [this] { m_factorBoxes.first()->setFocus(Qt::ShortcutFocusReason); });
}

StandingsWindow *VaultrixWindow::showStandings()
{
    if (!m_standings) {
        m_standings = new StandingsWindow(m_session, this);
        connect(m_standings, &StandingsWindow::exportRequested, this,
                &VaultrixWindow::exportResults);
        connect(m_standings, &StandingsWindow::quitRequested, this, &VaultrixWindow::close);
    }
    m_standings->show();
    m_standings->raise();
    m_standings->activateWindow();
    return m_standings;
}

StandingsWindow *VaultrixWindow::standingsWindow() const
{
    return m_standings;
}

void VaultrixWindow::exportResults()
{
    const QString meetPath = DataLocation::datedMeetPath(m_session.today());
    const QString folder = DataLocation::dataDirectory();
    QDir().mkpath(folder);
    const QString suggested = folder + QLatin1Char('/') + QFileInfo(meetPath).completeBaseName() +
                              QStringLiteral(" results.") +
                              ResultsExport::extension(ExportTypes[0].format);
    QString selectedFilter = QString::fromLatin1(ExportTypes[0].filter);
    const QString chosen = m_exportDialog
                               ? m_exportDialog(this, suggested, exportFilters(), &selectedFilter)
                               : QString();
    if (chosen.isEmpty())
        return;
    const QString path = withExportExtension(chosen, selectedFilter);

    ResultsDocument document = makeResultsDocument(m_session.sheet(), m_session.factors(), meetPath,
                                                   QDateTime::currentDateTime());
    document.byDivision = exportsByDivision(path, selectedFilter);
    const FileResult written = ResultsFile::write(document, path);
    if (!written.ok) {
        showStatus(written.error);
        return;
    }
    const qsizetype count = document.standings.size();
    showStatus((count == 1 ? tr("Results of 1 vaulter exported to %1")
                           : tr("Results of %1 vaulters exported to %2").arg(count))
                   .arg(QDir::toNativeSeparators(path)));
}

void VaultrixWindow::closeEvent(QCloseEvent *event)
{
    if (!mayReplaceSheet(tr("Quit Vaultrix?"), false)) {
        event->ignore();
        return;
    }
    // The standings have no meaning without the meet they follow.
    if (m_standings)
        m_standings->close();
    QMainWindow::closeEvent(event);
}

void VaultrixWindow::connectSession()
{
    MeetSheet &sheet = m_session.sheet();
    auto fitCanvas = [this, &sheet] {
        int height = 0;
        for (int c = 0; c < MeetSheet::ColumnCount; ++c)
            height = qMax(height, Twips::toPixels(sheet.columnHeight(MeetSheet::Column(c))));
        if (m_txtChangeHeight->isVisibleTo(m_sheetCanvas))
            height = qMax(height, m_txtChangeHeight->geometry().bottom() + 1);
        if (height != m_sheetCanvas->height())
            m_sheetCanvas->resize(m_sheetCanvas->width(), height);
    };
    connect(&sheet, &MeetSheet::heightChanged, this, fitCanvas);
    connect(&sheet, &MeetSheet::sheetReset, this, fitCanvas);
    connect(&m_heightEditor, &HeightEditorState::changed, this, [this, fitCanvas] {
        syncEditor();
        fitCanvas();
    });
    connect(&m_heightEditor, &HeightEditorState::focusRequested, this, [this] {
        if (m_keepColumnFocus)
            return;
        m_txtChangeHeight->setFocus(Qt::OtherFocusReason);
        m_txtChangeHeight->selectAll();
    });
    connect(&m_session.entry(), &EntryPreview::changed, this, &VaultrixWindow::syncEntry);
    connect(&m_session, &MeetSession::sheetFileChanged, this, &VaultrixWindow::updateTitle);
    connect(&m_session, &MeetSession::sheetFileChanged, this, &VaultrixWindow::rememberSheetFile);
    // Selected, so that the next name typed replaces the last one.
    connect(&m_session, &MeetSession::nameFocusRequested, this, [this] {
        m_txtName->setFocus(Qt::OtherFocusReason);
        m_txtName->selectAll();
    });
    // A refused entry keeps its text, framed in red, ready to be typed over.
    connect(&m_session, &MeetSession::entryRefused, this, [this](EntryPreview::Field field) {
        QLineEdit *box = field == EntryPreview::Field::Age      ? m_txtAge
                         : field == EntryPreview::Field::Height ? m_txtHeight
                                                                : m_txtMeters;
        warn(box, m_session.lastStatus());
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    });
    connect(&m_session, &MeetSession::statusMessage, this, &VaultrixWindow::showStatus);
}

void VaultrixWindow::connectFactorBoxes()
{
    connect(&m_session, &MeetSession::factorBoxChanged, this, [this](int index) {
        setTextIfDifferent(m_factorBoxes.at(index), m_session.factorBoxText(index));
        markFactorBoxes();
    });
    connect(&m_session, &MeetSession::factorsChanged, this, &VaultrixWindow::syncFactorTable);
}

// The field card's other marks, a pass and a retirement, in two columns beside "~",
// the record moved right to make room; the "Jump order" button; the box that
// corrects a name or an age code in place.
void VaultrixWindow::buildFieldCardControls()
{
    buildPassAndRetireColumns();
    makeLabel(m_client, "LabelPass", tr("Pass  -"), Twips::rect(8910, 600, 480, 255), Grey, true);
    makeLabel(m_client, "LabelRetire", tr("Retired  r"), Twips::rect(9405, 600, 735, 255), Orange,
              true);

    // In the free place right of Print: the sort buttons' row has no room left.
    auto *cmdJump =
        makeButton(m_client, "cmdJump", tr("Jump order"), Twips::rect(13560, 120, 1215, 375));
    cmdJump->setToolTip(tr("Put the sheet back in jump order: the order the vaulters were "
                           "added in, or last arranged as the jump order."));
    setTabOrder(m_meetButtons.last(), cmdJump);
    connect(cmdJump, &QPushButton::clicked, this,
            [this] { runCommand([this] { m_session.sortSheet(SortKey::JumpOrder); }); });

    buildCellEditor();
}

// The pass and retirement columns beside "~", their rows those of "O", the record
// moved right to make room.
void VaultrixWindow::buildPassAndRetireColumns()
{
    MeetSheet &sheet = m_session.sheet();
    constexpr int PassLeft = 8880;
    constexpr int RetireLeft = 9120;
    constexpr int MarkWidth = 255;
    constexpr int RecordLeft = 9480;
    m_passColumn = new MarkColumnView(sheet, QStringLiteral("-"), Grey, m_sheetCanvas);
    m_passColumn->setObjectName(QStringLiteral("lstPass"));
    placeInSheet(m_passColumn, PassLeft, MarkWidth, MeetSheet::MakeColumn);
    m_retireColumn = new MarkColumnView(sheet, QStringLiteral("r"), Orange, m_sheetCanvas);
    m_retireColumn->setObjectName(QStringLiteral("lstRetire"));
    placeInSheet(m_retireColumn, RetireLeft, MarkWidth, MeetSheet::MakeColumn);
    placeInSheet(m_columns[MeetSheet::RecordColumn], RecordLeft, SheetRightTwips - RecordLeft,
                 MeetSheet::MakeColumn);
    connect(m_passColumn, &MarkColumnView::markRequested, this, [this](int row) {
        runCommand([this, row] { m_session.RecordPass(row); });
        m_passColumn->setFocus(Qt::OtherFocusReason);
    });
    connect(m_retireColumn, &MarkColumnView::markRequested, this, [this](int row) {
        runCommand([this, row] { m_session.RecordRetirement(row); });
        m_retireColumn->setFocus(Qt::OtherFocusReason);
    });
    for (MarkColumnView *view : {m_passColumn, m_retireColumn})
        connect(view, &MarkColumnView::rowStepped, this,
                [this, view](int row) { stepToRow(view, row); });
    m_passColumn->setToolTip(tr("-: a pass. The vaulter passes the bar; a pass is neither an "
                                "attempt nor a miss.") +
                             QLatin1Char('\n') + columnKeysHelp());
    m_retireColumn->setToolTip(tr("r: retired. The vaulter leaves the competition and keeps "
                                  "the place earned so far.") +
                               QLatin1Char('\n') + columnKeysHelp());
    for (MeetSheet::Column column :
         {MeetSheet::MakeColumn, MeetSheet::MissColumn, MeetSheet::UndoColumn})
        m_columns[column]->installEventFilter(this);
    setTabOrder(m_columns[MeetSheet::UndoColumn], m_passColumn);
    setTabOrder(m_passColumn, m_retireColumn);
    setTabOrder(m_retireColumn, m_columns[MeetSheet::RecordColumn]);
}

// The box that corrects a name or an age code in place.
void VaultrixWindow::buildCellEditor()
{
    MeetSheet &sheet = m_session.sheet();
    m_cellEditor = new CellEditor(m_sheetCanvas);
    for (MeetSheet::Column column : {MeetSheet::NameColumn, MeetSheet::AgeColumn}) {
        connect(m_columns[column], &SheetColumnView::rowEditRequested, this,
                &VaultrixWindow::editCell);
        m_columns[column]->setToolTip(
            tr("Double click or F2 to correct it: Enter keeps the change, Escape leaves it."));
    }
    // Rows that move or go while a cell is being corrected (a sort from the menu,
    // New Meet) leave the text typed without a row to go to.
    connect(&sheet, &MeetSheet::sheetReset, m_cellEditor, &CellEditor::cancel);
    connect(&sheet, &MeetSheet::rowsChanged, m_cellEditor, &CellEditor::cancel);
    connect(m_cellEditor, &CellEditor::textOffered, this,
            [this](MeetSheet::Column column, int row, const QString &text) {
                runCommand([this, column, row, text] {
                    if (column == MeetSheet::NameColumn)
                        m_session.editName(row, text);
                    else
                        m_session.editAgeCode(row, text);
                });
            });
}

// In the "O", "X" and "~" columns the keys "-" and "r" record a pass and a
// retirement for the highlighted vaulter, as the field card writes them.
bool VaultrixWindow::markKeyPressed(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *view = qobject_cast<SheetColumnView *>(watched);
    if (!view ||
        (view->column() != MeetSheet::MakeColumn && view->column() != MeetSheet::MissColumn &&
         view->column() != MeetSheet::UndoColumn))
        return false;
    const QString text = static_cast<QKeyEvent *>(event)->text();
    const bool pass = text == QLatin1String("-");
    const bool retire = text.compare(QLatin1String("r"), Qt::CaseInsensitive) == 0;
    // The row the frame is on, as for Space: never one that marked before.
    const int row = m_session.sheet().rowCount() > 0 ? view->cursorRow() : -1;
    if ((!pass && !retire) || row < 0)
        return false;
    m_keepColumnFocus = true;
    runCommand([this, pass, row] {
        if (pass)
            m_session.RecordPass(row);
        else
            m_session.RecordRetirement(row);
    });
    m_keepColumnFocus = false;
    return true;
}

void VaultrixWindow::editCell(MeetSheet::Column column, int row)
{
    SheetColumnView *view = m_columns[column];
    const QRect cell = view->rowRect(row).translated(view->pos());
    m_cellEditor->open(column, row, m_session.sheet().item(column, row), cell);
}

// View > Jump Order puts the sheet back in jump order; View > Keep This Order as
// Jump Order makes the order on screen the jump order.
void VaultrixWindow::buildJumpOrderMenu(QMenu *view)
{
    view->addSeparator();
    QAction *sort = view->addAction(tr("&Jump Order"));
    sort->setObjectName(QStringLiteral("actionJumpOrder"));
    sort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(sort, &QAction::triggered, this,
            [this] { runCommand([this] { m_session.sortSheet(SortKey::JumpOrder); }); });
    QAction *keep = view->addAction(tr("&Keep This Order as Jump Order"));
    keep->setObjectName(QStringLiteral("actionKeepJumpOrder"));
    connect(keep, &QAction::triggered, this,
            [this] { runCommand([this] { m_session.arrangeJumpOrder(); }); });
}

void VaultrixWindow::syncEntry()
{
    const EntryPreview &entry = m_session.entry();
    setTextIfDifferent(m_txtName, entry.nameText());
    setTextIfDifferent(m_txtAge, entry.ageText());
    setTextIfDifferent(m_txtHeight, entry.heightText());
    setTextIfDifferent(m_txtMeters, entry.metersText());
    m_lblHeight->setText(entry.gradedFeetText());
    m_lblAgeMeters->setText(entry.gradedCentimetresText());
    warn(m_txtAge, readAgeCode(entry.ageText()));
    warn(m_txtHeight, readHeightText(entry.heightText(), entry.heightUnit()));
    // An empty metric field is one not filled yet.
    warn(m_txtMeters, entry.metersText().isEmpty()
                          ? TextReading::plainly()
                          : readNumberText(entry.metersText(), QStringLiteral("cm")));
}

void VaultrixWindow::syncEditor()
{
    const HeightEditorState &editor = m_heightEditor;
    // Exactly over the feet cell of its row, so that it shows which row it edits.
    const SheetColumnView *feet = m_columns[MeetSheet::HeightColumn];
    const QRect cell = feet->rowRect(qMax(0, editor.row()));
    m_txtChangeHeight->setGeometry(QRect(feet->mapToParent(cell.topLeft()), cell.size()));
    // Whatever was typed and not confirmed gives way to the row's height.
    setTextIfDifferent(m_txtChangeHeight, editor.text());
    warn(m_txtChangeHeight, readHeightText(editor.text(), m_session.sheet().heightUnit()));
    m_txtChangeHeight->setVisible(editor.isVisible());
    if (editor.isVisible())
        m_txtChangeHeight->raise();
}

void VaultrixWindow::syncFactorTable()
{
    m_lblFactorTable->setText(m_session.factorTableLabel());
    QString inForce = tr("edited");
    const QList<FactorTable> tables = FactorTable::tables();
    for (int i = 0; i < tables.size(); ++i) {
        const bool tableInForce = tables.at(i).isInForce(m_session.factors());
        if (tableInForce)
            inForce = tables.at(i).name();
        if (i < m_factorTableActions.size())
            m_factorTableActions.at(i)->setChecked(tableInForce);
    }
    const QString grading = m_session.factors().gradesByYearOfAge()
                                ? tr("graded by year of age; the boxes show each group's "
                                     "first year")
                                : tr("graded on the line between the boxes");
    m_lblFactorsHeading->setText(
        tr("Grading factors: %1, %2. Changes are saved to gradeFactors.txt.")
            .arg(inForce, grading));
}

void VaultrixWindow::showStatus(const QString &message)
{
    ++m_statusCount;
    statusBar()->showMessage(message);
}

void VaultrixWindow::addVaulter()
{
    runCommand([this] { m_session.addVaulter(); });
}

// The keys move the highlighted row; the focus stays in the column so that the
// official can go on moving. The row is selected as a click on a data column
// selects it; in a marker column nothing runs until Space or Enter.
void VaultrixWindow::stepColumn(MeetSheet::Column column, int row)
{
    // A marker column moves the highlighted vaulter, the one its Space acts on,
    // without running its command.
    if (MeetSheet::isMarkerColumn(column)) {
        stepToRow(m_columns[column], row);
        return;
    }
    m_keepColumnFocus = true;
    runCommand([this, column, row] { m_session.clickColumn(column, row); });
    m_keepColumnFocus = false;
    scrollToRow(m_columns[column], row);
}

// The keys of a column that has no data of its own (O, X, ~, Del, "-", "r") highlight
// the vaulter as a click on the name does.
void VaultrixWindow::stepToRow(SheetRowsView *view, int row)
{
    m_keepColumnFocus = true;
    runCommand([this, row] { m_session.clickColumn(MeetSheet::NameColumn, row); });
    m_keepColumnFocus = false;
    scrollToRow(view, row);
}

void VaultrixWindow::scrollToRow(SheetRowsView *view, int row)
{
    const QRect cell = view->rowRect(row);
    m_sheetArea->ensureVisible(view->x() + cell.center().x(), view->y() + cell.center().y(), 0,
                               cell.height());
}

// Space or Enter runs what a click on the row runs. After a marker column's command
// the focus stays there, ready for the next attempt; Enter on a data column goes
// on to the height editor, as a click does.
void VaultrixWindow::activateColumn(MeetSheet::Column column, int row)
{
    SheetColumnView *view = m_columns[column];
    const bool marker = MeetSheet::isMarkerColumn(column);
    m_keepColumnFocus = marker;
    runCommand([this, column, row] { m_session.clickColumn(column, row); });
    m_keepColumnFocus = false;
    if (marker)
        view->setFocus(Qt::OtherFocusReason);
}

bool VaultrixWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_destroying)
        return QMainWindow::eventFilter(watched, event);
    // The pass and retirement keys of the marker columns come first.
    if (markKeyPressed(watched, event))
        return true;
    if (watched == m_txtChangeHeight)
        return filterEditorEvent(event) || QMainWindow::eventFilter(watched, event);
    const int box = m_factorBoxes.indexOf(qobject_cast<QLineEdit *>(watched));
    if (box >= 0)
        return filterFactorBoxEvent(box, event) || QMainWindow::eventFilter(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

// Enter, or leaving the editor for another control of the window, puts the typed
// height in force; Escape puts the row's height back. Returns true for an event
// taken here.
bool VaultrixWindow::filterEditorEvent(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            m_txtChangeHeight->setText(m_heightEditor.text());
            warn(m_txtChangeHeight,
                 readHeightText(m_txtChangeHeight->text(), m_session.sheet().heightUnit()));
            m_columns[MeetSheet::HeightColumn]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirmHeightEdit(false);
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            stepHeightEditor(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Typing replaces the height: the old text is selected; after a click into
        // the editor, once the click has placed the cursor.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, m_txtChangeHeight, &QLineEdit::selectAll);
        else
            m_txtChangeHeight->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        // Another window or a menu in front is no leaving: the text waits.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            confirmHeightEdit(true);
    }
    return false;
}

// Down and Up: the height typed is confirmed, and the editor goes to the next or
// the previous vaulter of the sheet, its height selected. A refused text stays.
void VaultrixWindow::stepHeightEditor(int step)
{
    confirmHeightEdit(false);
    if (m_txtChangeHeight->text() != m_heightEditor.text())
        return;
    const int next = m_heightEditor.row() + step;
    if (next >= 0 && next < m_session.sheet().vaulterCount())
        runCommand([this, next] { m_session.clickColumn(MeetSheet::HeightColumn, next); });
    m_txtChangeHeight->setFocus(Qt::OtherFocusReason);
    m_txtChangeHeight->selectAll();
}

void VaultrixWindow::confirmHeightEdit(bool leaving)
{
    const HeightEditorState &editor = m_heightEditor;
    const QString typed = m_txtChangeHeight->text();
    if (!editor.isVisible() || typed == editor.text())
        return;
    bool taken = false;
    runCommand([this, typed, &taken] { taken = m_session.editHeight(typed); });
    // A taken text shows as the row now holds it: emptied, the row's own height.
    if (taken)
        syncEditor();
    // A refused text stays to be mended while the editor has the keys; once it is
    // left, the row's height shows again.
    if (leaving && m_txtChangeHeight->text() != editor.text()) {
        m_txtChangeHeight->setText(editor.text());
        warn(m_txtChangeHeight, readHeightText(editor.text(), m_session.sheet().heightUnit()));
    }
}

// Up and Down go from box to box; Enter or leaving a box tells a text it did not
// take and puts the factor in force back.
bool VaultrixWindow::filterFactorBoxEvent(int index, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int step = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
        const int next = index + step;
        if (step != 0 && next >= 0 && next < GradeFactors::GroupCount) {
            m_factorBoxes.at(next)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand([this, index] { m_session.confirmFactorBox(index); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runCommand([this, index] { m_session.confirmFactorBox(index); });
    }
    return false;
}

// Before the sheet on screen gives way: asks when the rows hold changes that are on
// no disk, and for New Meet also when the sheet holds vaulters at all. True to go on.
bool VaultrixWindow::mayReplaceSheet(const QString &action, bool askWhenSaved)
{
    if (m_session.hasUnsavedChanges()) {
        // The disk may be back: one more try spares the question.
        runCommand([this] { m_session.saveTodaysMeetAutomatically(); });
    }
    if (m_session.hasUnsavedChanges()) {
        const QString prompt =
            tr("%1\n\nThe last changes to the sheet are on no disk: the automatic save to %2 "
               "failed (%3). They are lost if you go on.")
                .arg(action, QDir::toNativeSeparators(m_session.autoSavePath()),
                     m_session.lastStatus());
        return m_confirm && m_confirm(prompt, tr("Changes not saved"));
    }
    const int count = m_session.sheet().vaulterCount();
    if (!askWhenSaved || count == 0)
        return true;
    const QString file = QFileInfo(m_session.rowsSavedIn()).fileName();
    QString prompt = action + QLatin1Char(' ');
    if (file.isEmpty())
        prompt += count == 1 ? tr("The vaulter leaves the sheet.")
                             : tr("The %1 vaulters leave the sheet.").arg(count);
    else
        prompt += count == 1 ? tr("The 1 vaulter stays in %1.").arg(file)
                             : tr("The %1 vaulters stay in %2.").arg(QString::number(count), file);
    return m_confirm && m_confirm(prompt, tr("New Meet"));
}

void VaultrixWindow::newMeet()
{
    if (!mayReplaceSheet(tr("Start a new meet?"), true))
        return;
    // A new meet sets its bar in the unit of the meet before it.
    runCommand([this] { m_session.newMeet(m_session.sheet().heightUnit()); });
    syncBar();
}

void VaultrixWindow::openMeet()
{
    const QString name =
        m_openDialog ? m_openDialog(this, DataLocation::dataDirectory()) : QString();
    if (name.isEmpty() || !mayReplaceSheet(tr("Open %1?").arg(QFileInfo(name).fileName()), false))
        return;
    runCommand([this, name] { m_session.openMeet(name); });
    syncBar();
}

void VaultrixWindow::saveMeetAs()
{
    const QString name =
        m_saveDialog ? m_saveDialog(this, DataLocation::dataDirectory()) : QString();
    runCommand([this, name] { m_session.saveMeetAs(name); });
}

void VaultrixWindow::printSheet()
{
    const PrintOutcome outcome = printResults(m_session.sheet(), m_session.today());
    showStatus(outcome.message);
}

void VaultrixWindow::importEntries()
{
    const QString path =
        m_importDialog ? m_importDialog(this, DataLocation::dataDirectory()) : QString();
    if (path.isEmpty())
        return;
    const EntryImport import = EntryCsv::readFile(path, m_session.sheet().heightUnit());
    if (!import.ok()) {
        showStatus(tr("Nothing was imported from %1: %2")
                       .arg(QDir::toNativeSeparators(path), import.error));
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    if (!m_importPreview || !m_importPreview(this, import, fileName)) {
        showStatus(tr("Nothing was imported from %1.").arg(fileName));
        return;
    }
    runCommand([this, &import] { m_session.addEntries(import.entries); });
}

void VaultrixWindow::printResultsTable()
{
    ResultsDocument document = makeResultsDocument(m_session.sheet(), m_session.factors(),
                                                   DataLocation::datedMeetPath(m_session.today()),
                                                   QDateTime::currentDateTime());
    if (m_printerCheck && !m_printerCheck()) {
        // No printer: the same table as a PDF, where the official chooses.
        if (!m_confirm ||
            !m_confirm(tr("This computer has no printer. Save the results as a PDF to print "
                          "elsewhere?"),
                       tr("No printer")))
            return;
        const QString folder = DataLocation::dataDirectory();
        QDir().mkpath(folder);
        const QString suggested =
            folder + QLatin1Char('/') +
            QFileInfo(DataLocation::datedMeetPath(m_session.today())).completeBaseName() +
            QStringLiteral(" results.pdf");
        const QString filters = QStringLiteral("%1;;%2").arg(
            QString::fromLatin1(ExportTypes[0].filter), QString::fromLatin1(ExportTypes[4].filter));
        QString selectedFilter = QString::fromLatin1(ExportTypes[0].filter);
        QString chosen =
            m_exportDialog ? m_exportDialog(this, suggested, filters, &selectedFilter) : QString();
        if (chosen.isEmpty())
            return;
        if (ResultsExport::formatForPath(chosen) != ResultsExport::Format::Pdf)
            chosen += QStringLiteral(".pdf");
        document.byDivision = exportsByDivision(chosen, selectedFilter);
        const FileResult written = ResultsFile::write(document, chosen);
        showStatus(written.ok
                       ? tr("No printer: results saved as %1").arg(QDir::toNativeSeparators(chosen))
                       : written.error);
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Results: %1").arg(document.meet));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    bool byDivision = false;
    if (!m_printDialog || !m_printDialog(this, printer, byDivision))
        return;
    document.byDivision = byDivision;
    const bool printed = ResultsPdf::paint(document, printer, printer.fromPage(), printer.toPage());
    showStatus(printed ? tr("Results printed to %1")
                             .arg(printer.outputFileName().isEmpty()
                                      ? printer.printerName()
                                      : QDir::toNativeSeparators(printer.outputFileName()))
                       : tr("Printing failed: the printer could not be used."));
}

QuestionBar *VaultrixWindow::offerPreparedEntries()
{
    if (m_offeredPreparedEntries)
        return nullptr;
    m_offeredPreparedEntries = true;
    // Only when start-up found no meet file for today and nothing was opened since.
    const QString todays = DataLocation::datedMeetPath(m_session.today());
    if (QFileInfo::exists(todays) || m_session.sheet().vaulterCount() > 0 ||
        !sameFile(m_session.sheetFile(), todays))
        return nullptr;
    const PreparedEntries prepared =
        PreparedEntries::find(DataLocation::dataDirectory(), m_session.today());
    if (!prepared.found())
        return nullptr;
    // In a bar, not a box: the first keystrokes of a name go into the name field
    // and can answer nothing.
    auto *bar = new QuestionBar(prepared.question(),
                                tr("The meet is then saved as today's file, %1, from the first "
                                   "change on.")
                                    .arg(QFileInfo(todays).fileName()),
                                tr("&Continue"), tr("Start &Empty"), this);
    bar->setObjectName(QStringLiteral("preparedEntriesOffer"));
    bar->setWindowTitle(tr("Entries prepared ahead"));
    const QString path = prepared.path;
    connect(bar, &QuestionBar::answered, this, [this, path, todays](bool yes) {
        // Only while the sheet is still the empty one of start-up.
        if (yes && m_session.sheet().vaulterCount() == 0 && sameFile(m_session.sheetFile(), todays))
            runCommand([this, path] { m_session.openMeet(path); });
    });
    addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    return bar;
}

void VaultrixWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = RecentMeets::list();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files.at(i);
        QAction *action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        action->setObjectName(QStringLiteral("actionOpenRecent%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this,
                [this, file] { runCommand([this, file] { m_session.openMeet(file); }); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void VaultrixWindow::rememberSheetFile()
{
    // The meets the official opened or saved; today's file, read at every
    // start-up, is not news.
    const QString file = m_session.sheetFile();
    if (!m_session.startedUp() || file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // A list that cannot be written costs only the menu's convenience.
    static_cast<void>(RecentMeets::remember(file));
    fillRecentMenu();
}
