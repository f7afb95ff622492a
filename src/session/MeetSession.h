#pragma once

#include "session/EntryPreview.h"
#include "grading/GradeFactors.h"
#include "sheet/MeetSheet.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Everything the window holds while it is open: the sheet, the entry row, the grade
// factors and their boxes, and FormReady; with every command the window offers.
// The window is a thin view over it, and tests drive it directly.
class MeetSession : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDate()>;
    // Asks a Yes/No question; true for Yes.
    using ConfirmHook = std::function<bool(const QString &prompt, const QString &title)>;

    explicit MeetSession(Clock clock = {}, QObject *parent = nullptr);

    MeetSheet &sheet() { return m_sheet; }
    const MeetSheet &sheet() const { return m_sheet; }
    EntryPreview &entry() { return m_entry; }
    const GradeFactors &factors() const { return m_factors; }
    QDate today() const;
    bool formReady() const { return m_formReady; }
    QString lastStatus() const { return m_lastStatus; }
    // The file the sheet was last read from or saved as; empty after New Meet.
    QString sheetFile() const { return m_sheetFile; }
    // Where the automatic save writes: today's dated meet path, or empty while that
    // file is kept from it because start-up could not read it whole.
    QString autoSavePath() const;

    void setConfirmHook(ConfirmHook hook) { m_confirm = std::move(hook); }

    // The start-up sequence; the window runs it once before it is first shown.
    void startUp();

    // The factor boxes (txtAgeValue 0 to 40). Box 40 is never shown.
    static constexpr int FactorBoxCount = GradeFactors::Count;
    QString factorBoxText(int index) const;
    // A change of a box's text, typed or set; runs txtAgeValue_Change when it differs.
    void setFactorBoxText(int index, const QString &text);
    void txtAgeValue_Change(int index);
    void LoadGradeFactors();
    void SaveGradeFactors();

    // Adding a vaulter from the entry row.
    void cmdAdd_Click();

    // A click on row `row` of a sheet column, as the window reports it.
    void clickColumn(MeetSheet::Column column, int row);

    void GradeSelectedRow();
    void ApplyGrade(int index);
    void RecordMake(int row);
    void RecordMiss(int row);
    void UndoMark(int row);
    void RemoveVaulter(int row);

    // The sort buttons.
    void sortSheet(const QString &key);

    // The meet commands; the window shows the dialogs and passes the chosen name.
    // An empty name is a cancelled dialog and changes nothing.
    void cmdNew_Click();
    void openMeet(const QString &name);
    void saveMeetAs(const QString &name);

signals:
    void statusMessage(const QString &message);
    void factorBoxChanged(int index);
    void nameFocusRequested();
    void sheetFileChanged();

private:
    void report(const QString &message);
    void recordMark(QChar mark);
    bool isUnreadMeet(const QString &path) const;
    void setSheetFile(const QString &path);

    Clock m_clock;
    MeetSheet m_sheet;
    GradeFactors m_factors;
    EntryPreview m_entry;
    QStringList m_factorBoxTexts;
    bool m_formReady = false;
    ConfirmHook m_confirm;
    QString m_lastStatus;
    // Today's meet file when start-up could not read it whole; kept from the
    // automatic save until it is opened whole or replaced by Save As.
    QString m_unreadMeetPath;
    QString m_sheetFile;
};
