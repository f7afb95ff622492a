#include "VaultrixWindow.h"

#include "files/DataLocation.h"
#include "ui/AppIcon.h"
#include "ui/GroupNamesLabel.h"
#include "ui/LiveResultsAddressesDialog.h"
#include "ui/LiveResultsSharing.h"
#include "ui/ResultPrinting.h"
#include "ui/SeparatorFreeValidator.h"
#include "ui/SheetColumnView.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Teal(0, 192, 192);

// The sheet scrolls inside an area that starts at the sheet's top and left.
constexpr int SheetLeftTwips = 1680;
constexpr int SheetRightTwips = 9000 + 6255;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry,
                  const QColor &background = QColor())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    if (background.isValid()) {
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, background);
        label->setPalette(pal);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QLineEdit *makeTextBox(QWidget *parent, const char *name, QRect geometry)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

void setTextIfDifferent(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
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
    buildMenus();
    m_liveResults = new LiveResultsSharing(m_session, this);
    buildLiveResultsMenu();
    connectSession();

    m_confirm = [this](const QString &prompt, const QString &title) {
        QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Yes | QMessageBox::No,
                        this);
        box.setDefaultButton(QMessageBox::Yes);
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
        return QFileDialog::getSaveFileName(parent, tr("Save As"), folder,
                                            tr("Meet files (*.meet);;All files (*)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };

    m_session.startUp();
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i)
        setTextIfDifferent(m_factorBoxes.at(i), m_session.factorBoxText(i));
    syncEntry();
    syncEditor();
    if (!m_session.lastStatus().isEmpty())
        showStatus(m_session.lastStatus());
    m_txtName->setFocus();
}

void VaultrixWindow::setConfirmHook(ConfirmHook hook)
{
    m_confirm = std::move(hook);
}

void VaultrixWindow::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setFixedSize(Twips::toPixels(ClientWidthTwips), Twips::toPixels(ClientHeightTwips));
    setCentralWidget(m_client);
    statusBar()->setSizeGripEnabled(false);

    // The column titles stand behind the sort buttons, which are made later.
    makeLabel(
        m_client, "Label1",
        QStringLiteral("    Name                          Age      Feet      Centimeters   Graded  "
                       "Feet  Centimeters   "),
        Twips::rect(2400, 240, 6015, 255));

    m_txtName = makeTextBox(m_client, "txtName", Twips::rect(2400, 480, 1575, 375));
    m_txtAge = makeTextBox(m_client, "txtAge", Twips::rect(4080, 480, 495, 375));
    m_txtHeight = makeTextBox(m_client, "txtHeight", Twips::rect(4680, 480, 615, 375));
    m_txtMeters = makeTextBox(m_client, "txtMeters", Twips::rect(5400, 480, 735, 375));

    // Where "MS Sans Serif" is missing, the window's own sans font stands in. Naming
    // it directly spares a second search of the whole font list for a stand-in.
    const QString previewFamily = QStringLiteral("MS Sans Serif");
    QFont previewFont = font();
    if (QFontDatabase::families().contains(previewFamily))
        previewFont.setFamily(previewFamily);
    previewFont.setPointSize(12);
    previewFont.setBold(true);
    m_lblHeight = makeLabel(m_client, "lblHeight", QString(), Twips::rect(6120, 480, 1215, 375));
    m_lblHeight->setFont(previewFont);
    m_lblAgeMeters =
        makeLabel(m_client, "lblAgeMeters", QString(), Twips::rect(7440, 480, 975, 375));
    m_lblAgeMeters->setFont(previewFont);

    makeLabel(m_client, "Label3",
              QStringLiteral("Grading factors.   2010 multi events.                  Changed "
                             "values will be saved, or you can modify gradeFactors.txt"),
              Twips::rect(120, 0, 1335, 1335))
        ->setWordWrap(true);

    auto *label2 = new GroupNamesLabel(
        QStringLiteral("M30  M35  M40  M45  M50  M55 M60  M65  M70  M75  M80  M85  M90  M95  "
                       "M100 W30 W35 W40 W45 W50 W55 W60 W65 W70 W75 W80 W85 W90 W95 W100 B5   "
                       "B10  B15  B20  B25  G5   G10  G15  G20  G25"),
        m_client);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(Twips::rect(120, 1440, 495, 8055));

    // Box i stands 195 twips below box i - 1: each is 285 high and overlaps the one
    // above by 90.
    int top = 1440;
    for (int i = 0; i < MeetSession::FactorBoxCount; ++i) {
        auto *box = new QLineEdit(m_client);
        box->setObjectName(QStringLiteral("txtAgeValue_%1").arg(i));
        box->setGeometry(Twips::rect(720, top, 615, 285));
        box->setProperty("twipsTop", top);
        top = top + 285 - 90;
        m_factorBoxes.append(box);
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { m_session.setFactorBoxText(i, text); });
    }
    m_factorBoxes.last()->hide();

    // The sheet: twelve columns and the height editor, in one scrolling area.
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

    struct ColumnPlace
    {
        MeetSheet::Column column;
        int left;
        int width;
        QColor background;
    };
    const ColumnPlace places[] = {
        {MeetSheet::lstName, 2400, 1575, {}},   {MeetSheet::lstAge, 4080, 495, {}},
        {MeetSheet::lstFeet, 4680, 615, {}},    {MeetSheet::lstMetric, 5400, 735, {}},
        {MeetSheet::lstGFeet, 6240, 975, {}},   {MeetSheet::lstGMetric, 7320, 735, {}},
        {MeetSheet::lstNumbers, 2040, 375, {}}, {MeetSheet::lstDelete, 1680, 375, Red},
        {MeetSheet::lstMake, 8160, 255, Green}, {MeetSheet::lstMiss, 8400, 255, Yellow},
        {MeetSheet::lstUndo, 8640, 255, Teal},  {MeetSheet::lstRecord, 9000, 6255, {}},
    };
    MeetSheet &sheet = m_session.sheet();
    for (const ColumnPlace &place : places) {
        auto *view = new SheetColumnView(sheet, place.column, place.background, m_sheetCanvas);
        const int x = Twips::toPixels(place.left - SheetLeftTwips);
        view->setGeometry(x, 0, Twips::toPixels(place.left - SheetLeftTwips + place.width) - x,
                          Twips::toPixels(sheet.columnHeight(place.column)));
        m_columns[place.column] = view;
        connect(view, &SheetColumnView::rowClicked, this,
                [this](MeetSheet::Column column, int row) { m_session.clickColumn(column, row); });
    }

    auto *cmdAdd =
        makeButton(m_client, "cmdAdd", QStringLiteral("Add"), Twips::rect(1680, 480, 735, 375));
    auto *cmdName =
        makeButton(m_client, "cmdName", QStringLiteral("Name"), Twips::rect(2400, 120, 1575, 375));
    auto *cmdAge =
        makeButton(m_client, "cmdAge", QStringLiteral("Age"), Twips::rect(4080, 120, 495, 375));
    auto *cmdFeet =
        makeButton(m_client, "cmdFeet", QStringLiteral("Height"), Twips::rect(4680, 120, 615, 375));
    auto *cmdGFeet = makeButton(m_client, "cmdGFeet", QStringLiteral("Graded"),
                                Twips::rect(6240, 120, 975, 375));

    makeLabel(m_client, "Label5", QStringLiteral("Miss  X"), Twips::rect(8400, 360, 495, 255),
              Yellow);
    makeLabel(m_client, "Label6", QStringLiteral("Undo"), Twips::rect(8400, 600, 495, 255), Teal);
    makeLabel(m_client, "Label4", QStringLiteral("Make"), Twips::rect(8400, 120, 495, 255), Green);

    m_txtChangeHeight = new QLineEdit(QStringLiteral("Text1"), m_sheetCanvas);
    m_txtChangeHeight->setObjectName(QStringLiteral("txtChangeHeight"));
    m_txtChangeHeight->hide();

    auto *fileButton = makeButton(m_client, "file", QStringLiteral("Open Meet"),
                                  Twips::rect(9000, 120, 1095, 375));
    auto *cmdPrint = makeButton(m_client, "cmdPrint", QStringLiteral("Print"),
                                Twips::rect(12240, 120, 1215, 375));
    auto *cmdSave = makeButton(m_client, "CmdSave", QStringLiteral("Save As"),
                               Twips::rect(10200, 120, 1095, 375));
    auto *cmdNew = makeButton(m_client, "cmdNew", QStringLiteral("New Meet"),
                              Twips::rect(120, 9240, 855, 495));
    // New Meet stands below the factor boxes, in front of the group names.
    cmdNew->raise();

    for (QLineEdit *box : {m_txtName, m_txtAge, m_txtHeight, m_txtMeters, m_txtChangeHeight})
        box->setValidator(new SeparatorFreeValidator(box));

    // Tab order as designed; labels take no focus.
    QList<QWidget *> order = {m_txtName, m_txtAge, m_txtHeight, m_txtMeters};
    for (QLineEdit *box : m_factorBoxes)
        order.append(box);
    order << m_columns[MeetSheet::lstName] << m_columns[MeetSheet::lstAge]
          << m_columns[MeetSheet::lstFeet] << m_columns[MeetSheet::lstMetric]
          << m_columns[MeetSheet::lstGFeet] << m_columns[MeetSheet::lstGMetric] << cmdAdd << cmdName
          << cmdAge << cmdFeet << cmdGFeet << m_columns[MeetSheet::lstNumbers]
          << m_columns[MeetSheet::lstDelete] << m_columns[MeetSheet::lstMake]
          << m_columns[MeetSheet::lstMiss] << m_columns[MeetSheet::lstUndo]
          << m_columns[MeetSheet::lstRecord] << m_txtChangeHeight << fileButton << cmdPrint
          << cmdSave << cmdNew;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(cmdAdd, &QPushButton::clicked, &m_session, &MeetSession::cmdAdd_Click);
    connect(cmdName, &QPushButton::clicked, this,
            [this] { m_session.sortSheet(QStringLiteral("name")); });
    connect(cmdAge, &QPushButton::clicked, this,
            [this] { m_session.sortSheet(QStringLiteral("age")); });
    connect(cmdFeet, &QPushButton::clicked, this,
            [this] { m_session.sortSheet(QStringLiteral("height")); });
    connect(cmdGFeet, &QPushButton::clicked, this,
            [this] { m_session.sortSheet(QStringLiteral("graded")); });
    connect(cmdNew, &QPushButton::clicked, this, &VaultrixWindow::cmdNew_Click);
    connect(fileButton, &QPushButton::clicked, this, &VaultrixWindow::file_Click);
    connect(cmdSave, &QPushButton::clicked, this, &VaultrixWindow::CmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &VaultrixWindow::cmdPrint_Click);

    EntryPreview &entry = m_session.entry();
    connect(m_txtName, &QLineEdit::textEdited, &entry, &EntryPreview::setNameText);
    connect(m_txtAge, &QLineEdit::textEdited, &entry, &EntryPreview::setAgeText);
    connect(m_txtHeight, &QLineEdit::textEdited, &entry, &EntryPreview::setHeightText);
    connect(m_txtMeters, &QLineEdit::textEdited, &entry, &EntryPreview::setMetersText);
    connect(m_txtChangeHeight, &QLineEdit::textEdited, &sheet, &MeetSheet::setEditorText);
}

// The menu bar sits above the client area, which keeps its size: the window grows
// by the bar's height instead.
void VaultrixWindow::buildMenus()
{
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *about = help->addAction(tr("&About Vaultrix"));
    about->setObjectName(QStringLiteral("actionAbout"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &VaultrixWindow::showAbout);
}

// View > Share Live Results, in the View menu when there is one, else in a View menu
// of its own before Help.
void VaultrixWindow::buildLiveResultsMenu()
{
    auto *view = menuBar()->findChild<QMenu *>(QStringLiteral("menuView"));
    if (!view) {
        view = new QMenu(tr("&View"), menuBar());
        view->setObjectName(QStringLiteral("menuView"));
        auto *help = menuBar()->findChild<QMenu *>(QStringLiteral("menuHelp"));
        menuBar()->insertMenu(help ? help->menuAction() : nullptr, view);
    }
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
    if (urls.isEmpty()) {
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
    connect(&sheet, &MeetSheet::editorChanged, this, [this, fitCanvas] {
        syncEditor();
        fitCanvas();
    });
    connect(&sheet, &MeetSheet::editorFocusRequested, this,
            [this] { m_txtChangeHeight->setFocus(Qt::OtherFocusReason); });
    connect(&m_session.entry(), &EntryPreview::changed, this, &VaultrixWindow::syncEntry);
    connect(&m_session, &MeetSession::factorBoxChanged, this, [this](int index) {
        setTextIfDifferent(m_factorBoxes.at(index), m_session.factorBoxText(index));
    });
    connect(&m_session, &MeetSession::nameFocusRequested, this,
            [this] { m_txtName->setFocus(Qt::OtherFocusReason); });
    connect(&m_session, &MeetSession::statusMessage, this, &VaultrixWindow::showStatus);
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
}

void VaultrixWindow::syncEditor()
{
    const MeetSheet &sheet = m_session.sheet();
    const int x = Twips::toPixels(MeetSheet::EditorLeft - SheetLeftTwips);
    const int y = Twips::toPixels(sheet.editorTop() - MeetSheet::SheetTop);
    m_txtChangeHeight->setGeometry(
        x, y, Twips::toPixels(MeetSheet::EditorLeft - SheetLeftTwips + MeetSheet::EditorWidth) - x,
        Twips::toPixels(MeetSheet::EditorHeight));
    setTextIfDifferent(m_txtChangeHeight, sheet.editorText());
    m_txtChangeHeight->setVisible(sheet.editorVisible());
    if (sheet.editorVisible())
        m_txtChangeHeight->raise();
}

void VaultrixWindow::showStatus(const QString &message)
{
    statusBar()->showMessage(message);
}

void VaultrixWindow::cmdNew_Click()
{
    m_session.cmdNew_Click();
}

void VaultrixWindow::file_Click()
{
    const QString name =
        m_openDialog ? m_openDialog(this, DataLocation::dataDirectory()) : QString();
    m_session.openMeet(name);
}

void VaultrixWindow::CmdSave_Click()
{
    const QString name =
        m_saveDialog ? m_saveDialog(this, DataLocation::dataDirectory()) : QString();
    m_session.saveMeetAs(name);
}

void VaultrixWindow::cmdPrint_Click()
{
    const PrintOutcome outcome = printResults(m_session.sheet(), m_session.today());
    showStatus(outcome.message);
}
