#pragma once

#include "liveresults/LiveResultsServer.h"
#include "session/MeetSession.h"
#include "ui/AboutDialog.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <array>
#include <functional>

class LiveResultsAddressesDialog;
class LiveResultsSharing;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class SheetColumnView;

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

    explicit VaultrixWindow(MeetSession::Clock clock = {}, QWidget *parent = nullptr);

    MeetSession &session() { return m_session; }
    QWidget *clientArea() const { return m_client; }
    SheetColumnView *columnView(MeetSheet::Column column) const { return m_columns[column]; }
    QLineEdit *factorBox(int index) const { return m_factorBoxes.at(index); }
    QScrollArea *sheetArea() const { return m_sheetArea; }

    // Tests answer the dialogs and the message box through these.
    void setOpenDialogHook(FileDialogHook hook) { m_openDialog = std::move(hook); }
    void setSaveDialogHook(FileDialogHook hook) { m_saveDialog = std::move(hook); }
    void setConfirmHook(ConfirmHook hook);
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

private:
    void buildControls();
    void buildMenus();
    void buildLiveResultsMenu();
    void connectSession();
    void syncEntry();
    void syncEditor();
    void showStatus(const QString &message);

    void cmdNew_Click();
    void file_Click();
    void CmdSave_Click();
    void cmdPrint_Click();

    MeetSession m_session;
    QWidget *m_client = nullptr;
    QScrollArea *m_sheetArea = nullptr;
    QWidget *m_sheetCanvas = nullptr;
    std::array<SheetColumnView *, MeetSheet::ColumnCount> m_columns{};
    QVector<QLineEdit *> m_factorBoxes;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtAge = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtMeters = nullptr;
    QLineEdit *m_txtChangeHeight = nullptr;
    QLabel *m_lblHeight = nullptr;
    QLabel *m_lblAgeMeters = nullptr;
    FileDialogHook m_openDialog;
    FileDialogHook m_saveDialog;
    ConfirmHook m_confirm;
    AboutDialog::UrlOpener m_openUrl;
    LiveResultsSharing *m_liveResults = nullptr;
    QAction *m_shareLiveResults = nullptr;
    QAction *m_liveResultsAddresses = nullptr;
    QPointer<LiveResultsAddressesDialog> m_addressesDialog;
};
