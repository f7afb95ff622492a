// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResultsServer.h"
#include "session/MeetSession.h"
#include "ui/AboutDialog.h"
#include "ui/HeightEditorState.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class BarPanel;
class CellEditor;
class LiveResultsAddressesDialog;
class MarkColumnView;
class LiveResultsSharing;
struct EntryImport;
class QAction;
class QFont;
class QKeySequence;
class QMenu;
class QMessageBox;
class QPrinter;
class QLabel;
class QLineEdit;
class QPushButton;
class QuestionBar;
class QScrollArea;
class QTimer;
class QWidget;
class SheetColumnView;
class SheetRowsView;
class StandingsWindow;
class TextBox;

// The one window of the program: every control in its place, each a view of the
// meet session and a way to send it the official's clicks and typing.
class VaultrixWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Client area in twips: 15,240 x 11,010, that is 1016 x 734 pixels.
    static constexpr int ClientWidthTwips = 15240;
    static constexpr int ClientHeightTwips = 11010;

    // Returns the chosen file name, or an empty text when the dialog was cancelled.
    using FileDialogHook = std::function<QString(QWidget *parent, const QString &folder)>;
    using ConfirmHook = MeetSession::ConfirmHook;
    // Export Results...: starts at startPath with the name filters given (";;"
    // between them) and *selectedFilter preselected; returns the chosen file name
    // (empty when cancelled) and leaves the chosen filter in *selectedFilter.
    using ExportDialogHook =
        std::function<QString(QWidget *parent, const QString &startPath, const QString &filters,
                              QString *selectedFilter)>;

    // File > Import Entries...: shows the entries read from fileName and returns true
    // when the official chooses to add them.
    using ImportPreviewHook =
        std::function<bool(QWidget *parent, const EntryImport &import, const QString &fileName)>;
    // Print: the platform's print dialog on printer; true when the official chose
    // to print, with byDivision set for the results by division.
    using PrintDialogHook =
        std::function<bool(QWidget *parent, QPrinter &printer, bool &byDivision)>;
    // Whether the computer has a printer to print on.
    using PrinterCheckHook = std::function<bool()>;

    explicit VaultrixWindow(MeetSession::Clock clock = {}, QWidget *parent = nullptr);
    ~VaultrixWindow() override;

    MeetSession &session() { return m_session; }
    // Where the height editor lies and what it shows.
    const HeightEditorState &heightEditor() const { return m_heightEditor; }
    QWidget *clientArea() const { return m_client; }
    SheetColumnView *columnView(MeetSheet::Column column) const { return m_columns[column]; }
    // The pass ("-") and retirement ("r") columns beside "~".
    MarkColumnView *passColumn() const { return m_passColumn; }
    MarkColumnView *retireColumn() const { return m_retireColumn; }
    // The box that corrects a name or an age code in place.
    CellEditor *cellEditor() const { return m_cellEditor; }
    QLineEdit *factorBox(int index) const { return m_factorBoxes.at(index); }
    QScrollArea *sheetArea() const { return m_sheetArea; }
    // The area in which the client area scrolls on a screen smaller than the window.
    QScrollArea *clientScroll() const { return m_clientScroll; }

    // Tests answer the dialogs and the message box through these.
    void setOpenDialogHook(FileDialogHook hook) { m_openDialog = std::move(hook); }
    void setSaveDialogHook(FileDialogHook hook) { m_saveDialog = std::move(hook); }
    void setExportDialogHook(ExportDialogHook hook) { m_exportDialog = std::move(hook); }
    void setConfirmHook(ConfirmHook hook);
    void setImportDialogHook(FileDialogHook hook) { m_importDialog = std::move(hook); }
    void setImportPreviewHook(ImportPreviewHook hook) { m_importPreview = std::move(hook); }
    void setPrintDialogHook(PrintDialogHook hook) { m_printDialog = std::move(hook); }
    void setPrinterCheckHook(PrinterCheckHook hook) { m_printerCheck = std::move(hook); }
    // The bar plan dialog: the plan chosen, or none when cancelled.
    using BarPlanDialogHook = std::function<std::optional<BarPlan>(
        QWidget *parent, const BarPlan &plan, HeightUnit unit)>;
    void setBarPlanDialogHook(BarPlanDialogHook hook) { m_barPlanDialog = std::move(hook); }
    // ... and open the links of About through this one.
    void setUrlOpenerHook(AboutDialog::UrlOpener hook) { m_openUrl = std::move(hook); }

    // Help > About Vaultrix: shows the dialog without waiting for it to close.
    AboutDialog *showAbout();

    // View > Share Live Results. Sharing starts on port, or on the first free one of
    // 8080 to 8099 when port is 0; the status line says where, or plainly why not.
    LiveResultsServer::Started shareLiveResults(int port = 0);
    void stopSharingLiveResults();
    LiveResultsSharing &liveResults() const { return *m_liveResults; }
    // View > Live Results Addresses: the addresses as links and QR codes.
    LiveResultsAddressesDialog *showLiveResultsAddresses();

    // Meet > Heights in Feet and Inches / in Metres, and the unit box above the sheet.
    void chooseHeightUnit(HeightUnit unit);
    // Meet > Bar Plan... and the Bar Plan button.
    void editBarPlan();
    // Meet > Raise Bar (F8) and the Raise Bar button.
    void raiseBar();
    BarPanel *barPanel() const { return m_barPanel; }

    // View > Standings: shows the standings window, made the first time.
    StandingsWindow *showStandings();
    // The standings window once it has been made, or null.
    StandingsWindow *standingsWindow() const;

    // File > Export Results... and the standings window's Export button.
    void exportResults();
    // File > Import Entries...
    void importEntries();
    // Print and File > Print: the results table on a printer chosen in the print
    // dialog, or saved as a PDF where there is no printer.
    void printResultsTable();
    // File > Print Sheet: today's sheet printout on the default printer.
    void printSheet();
    // At the first showing: when there is no meet file for today, offers entries
    // prepared ahead in the last days, in a bar across the window that typing
    // cannot answer. The bar is returned (null when nothing is offered).
    QuestionBar *offerPreparedEntries();
    // File > Open Recent.
    QMenu *recentMenu() const { return m_recentMenu; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startUp();
    void setDialogHooks();
    static bool runPrintDialog(QWidget *parent, QPrinter &printer, bool &byDivision);

    // The controls, area by area, in the order they stack.
    void buildControls();
    void buildClientArea();
    void buildEntryRow();
    QFont previewFont() const;
    void buildFactorBoxes();
    void buildSheetColumns();
    void placeInSheet(QWidget *view, int left, int width, MeetSheet::Column column);
    void setMarkerColumnTips();
    static QString columnKeysHelp();
    void buildHeightEditor();
    void buildButtons();
    void buildSortButtons();
    void buildMeetButtons();
    void buildTabOrder();
    void buildFieldCardControls();
    void buildPassAndRetireColumns();
    void buildCellEditor();

    void buildMenus();
    template <typename Slot>
    QAction *addMenuEntry(QMenu *menu, const char *name, const QString &text,
                          const QList<QKeySequence> &keys, Slot slot);
    void buildFileMenu();
    void buildLiveResultsMenu(QMenu *view);
    void buildJumpOrderMenu(QMenu *view);
    void buildFactorsMenu();
    void buildMeetMenu();
    void buildBarPanel();
    void syncBar();

    void editCell(MeetSheet::Column column, int row);
    bool markKeyPressed(QObject *watched, QEvent *event);
    void connectSession();
    void connectFactorBoxes();
    void syncFactorTable();
    void syncEntry();
    void syncEditor();
    void showStatus(const QString &message);
    QString startUpSummary() const;
    void fitScreen();
    void updateTitle();
    void markFactorBoxes();
    void runCommand(const std::function<void()> &command);

    bool filterEditorEvent(QEvent *event);
    void confirmHeightEdit(bool leaving);
    void stepHeightEditor(int step);
    bool filterFactorBoxEvent(int index, QEvent *event);
    bool mayReplaceSheet(const QString &action, bool askWhenSaved);

    void addVaulter();
    void stepColumn(MeetSheet::Column column, int row);
    void stepToRow(SheetRowsView *view, int row);
    void scrollToRow(SheetRowsView *view, int row);
    void activateColumn(MeetSheet::Column column, int row);

    // New Meet, Open Meet and Save As, from the buttons and the File menu.
    void newMeet();
    void openMeet();
    void saveMeetAs();
    void fillRecentMenu();
    void rememberSheetFile();

    MeetSession m_session;
    HeightEditorState m_heightEditor{m_session.sheet()};
    QWidget *m_client = nullptr;
    QScrollArea *m_clientScroll = nullptr;
    QScrollArea *m_sheetArea = nullptr;
    QWidget *m_sheetCanvas = nullptr;
    std::array<SheetColumnView *, MeetSheet::ColumnCount> m_columns{};
    QVector<QLineEdit *> m_factorBoxes;
    TextBox *m_txtName = nullptr;
    TextBox *m_txtAge = nullptr;
    TextBox *m_txtHeight = nullptr;
    TextBox *m_txtMeters = nullptr;
    TextBox *m_txtChangeHeight = nullptr;
    QPushButton *m_cmdAdd = nullptr;
    QList<QPushButton *> m_sortButtons;
    // Open Meet, Print, Save As and New Meet, in the order Tab goes.
    QList<QPushButton *> m_meetButtons;
    QLabel *m_lblHeight = nullptr;
    QLabel *m_lblAgeMeters = nullptr;
    QLabel *m_lblFactorTable = nullptr;
    QLabel *m_lblFactorsHeading = nullptr;
    QList<QAction *> m_factorTableActions;
    FileDialogHook m_openDialog;
    FileDialogHook m_saveDialog;
    ExportDialogHook m_exportDialog;
    QPointer<StandingsWindow> m_standings;
    ConfirmHook m_confirm;
    AboutDialog::UrlOpener m_openUrl;
    // Set while the keys work a sheet column: the focus stays in that column.
    bool m_keepColumnFocus = false;
    // Counts the messages shown, so that a command can tell whether it showed one.
    int m_statusCount = 0;
    bool m_fittedOnShow = false;
    LiveResultsSharing *m_liveResults = nullptr;
    QAction *m_shareLiveResults = nullptr;
    QAction *m_liveResultsAddresses = nullptr;
    QPointer<LiveResultsAddressesDialog> m_addressesDialog;
    MarkColumnView *m_passColumn = nullptr;
    MarkColumnView *m_retireColumn = nullptr;
    CellEditor *m_cellEditor = nullptr;
    FileDialogHook m_importDialog;
    ImportPreviewHook m_importPreview;
    PrintDialogHook m_printDialog;
    PrinterCheckHook m_printerCheck;
    BarPlanDialogHook m_barPlanDialog;
    BarPanel *m_barPanel = nullptr;
    QList<QAction *> m_unitActions;
    QTimer *m_barSync = nullptr;
    QMenu *m_recentMenu = nullptr;
    bool m_offeredPreparedEntries = false;
    // Set as the window is destroyed: the event filters then let everything pass.
    bool m_destroying = false;
};
