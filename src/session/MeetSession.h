// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/EntryCsv.h"
#include "files/SheetOrigins.h"
#include "grading/FactorTable.h"
#include "grading/GradeFactors.h"
#include "session/EntryPreview.h"
#include "sheet/MeetSheet.h"
#include "sheet/SheetSorter.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Everything the window holds while it is open: the sheet, the entry row, the grade
// factors and their boxes, and whether start-up has run; with every command the
// window offers.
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
    // Start-up has run: from then on a factor box edit is stored and saved.
    bool startedUp() const { return m_startedUp; }
    QString lastStatus() const { return m_lastStatus; }
    // The file the sheet was last read from or saved as; empty after New Meet.
    QString sheetFile() const { return m_sheetFile; }
    // Where the automatic save writes: today's dated meet path.
    QString autoSavePath() const;
    // The rows changed since they were last written anywhere: the automatic save
    // failed, and no Save As has written them since.
    bool hasUnsavedChanges() const { return m_sheetChanged && m_rowsSavedIn.isEmpty(); }
    // The file that holds the rows as they are, or empty.
    QString rowsSavedIn() const { return m_rowsSavedIn; }

    void setConfirmHook(ConfirmHook hook) { m_confirm = std::move(hook); }

    // The start-up sequence; the window runs it once before it is first shown.
    void startUp();

    // The factor boxes, 0 to 40. Box 40 is never shown.
    static constexpr int FactorBoxCount = GradeFactors::Count;
    QString factorBoxText(int index) const;
    // A change of a box's text, typed or set; runs takeFactorBoxText when it differs.
    // Only a text that reads as a number above 0 is stored and saved.
    void setFactorBoxText(int index, const QString &text);
    // The box is left: a text that was not taken (empty included) gives way to the
    // factor the box held before its edit began, and the status line says so.
    void confirmFactorBox(int index);
    static bool isFactorText(const QString &text);
    // Stores the box's text as its factor when it is one, then saves the factors and
    // grades every row afresh; before start-up has run, nothing.
    void takeFactorBoxText(int index);
    // Reads the factor file over the factors in force; tells a line it could not read.
    void loadGradeFactors();
    // What writing the factor file came to: ok, or not; and what the official is
    // told about it (why it failed, or the name an earlier file was kept under).
    struct [[nodiscard]] FactorFileSaved
    {
        bool ok = true;
        QString message;
    };
    // Writes every factor to the factor file. A file that start-up could not read
    // to its end is kept under a numbered name first.
    FactorFileSaved saveGradeFactors();

    // Puts a whole factor table in force after one confirmation that names what
    // changes: every box it has a value for is set as if typed, and the factor file
    // is written once.
    void chooseFactorTable(const FactorTable &table);
    // Which table the factors are: "Factors: issued", "Factors: world masters 2023"
    // or "Factors: edited".
    QString factorTableLabel() const;
    // What the question before choosing table says of how it grades.
    static QString factorTableNote(const FactorTable &table);

    // Adding a vaulter from the entry row.
    void addVaulter();
    // Adds each entry as Add adds a vaulter typed into the entry row, then saves
    // once; the entry row keeps what it held. Stops when the sheet is full, and
    // says so. Returns how many were added.
    int addEntries(const QList<ImportedEntry> &entries);

    // A click on row `row` of a sheet column, as the window reports it.
    void clickColumn(MeetSheet::Column column, int row);
    // A confirmed edit in the height editor over the current row (txtChangeHeight):
    // Enter, or leaving the editor. A text that is no height is refused: false.
    bool editHeight(const QString &text);

    // A make's grading: the current row's age code trimmed, then the row graded
    // afresh from its code, height and record.
    void GradeSelectedRow();
    void RecordMake(int row);
    void RecordMiss(int row);
    void UndoMark(int row);
    void RemoveVaulter(int row);
    // A pass and a retirement, from the "-" and "r" columns. A further mark for a
    // vaulter who is out (three misses in a row, or retired) is asked about first.
    void RecordPass(int row);
    void RecordRetirement(int row);

    // Corrections in place: the row is graded again and saved at once, its record
    // stays. A name holding ">" or a line break, and an age code that matches no
    // age group, are refused with a message; false then, and the row is as it was.
    bool editName(int row, const QString &name);
    bool editAgeCode(int row, const QString &code);

    // The meet's unit. It can change while no mark is recorded: every height and
    // opening text is written anew in the new unit, from its centimetres, and the
    // plan goes. Refused with a message once a mark is recorded: false then.
    bool setHeightUnit(HeightUnit unit);
    // Whether any vaulter has a mark recorded.
    bool hasMarks() const;
    // The bar plan, in the meet's unit. The bar that is up stays when the new plan
    // has it, else it is the opening bar. Saved at once.
    void setBarPlan(const BarPlan &plan);
    // Raise Bar: every vaulter who is in and at the bar that is up moves to the next
    // bar of the plan, in one change and one save. Vaulters above the bar (waiting,
    // or passed to a higher one) and vaulters out stay. Vaulters still to jump at
    // the bar are asked about first. False when nothing was raised.
    bool raiseBar();

    // The sheet's order as it stands becomes the jump order, and the saved order.
    void arrangeJumpOrder();

    // The sort buttons.
    void sortSheet(SortKey key);

    // The meet commands; the window shows the dialogs and passes the chosen name.
    // An empty name is a cancelled dialog and changes nothing. A new meet sets its
    // bar in the unit given, with no plan.
    void newMeet(HeightUnit unit = HeightUnit::FeetInches);
    void openMeet(const QString &name);
    void saveMeetAs(const QString &name);

    // Writes the sheet to today's dated meet file when its rows changed since the
    // last time they were saved there, opened or emptied. Every input that can
    // change the rows ends with it, so what the sheet shows is on disk before the
    // next input is taken. An earlier meet in that file that the sheet does not
    // come from is first kept under a numbered name.
    void saveTodaysMeetAutomatically();

signals:
    void statusMessage(const QString &message);
    void factorBoxChanged(int index);
    // The factors, and so perhaps the table in force, may have changed.
    void factorsChanged();
    void nameFocusRequested();
    // Add refused the entry because of this field's text; the status line says why.
    void entryRefused(EntryPreview::Field field);
    void sheetFileChanged();

private:
    void report(const QString &message);
    // While one lives, the reports of one input go into one status line.
    class ReportsTogether
    {
    public:
        explicit ReportsTogether(MeetSession &session);
        ~ReportsTogether();
        ReportsTogether(const ReportsTogether &) = delete;
        ReportsTogether &operator=(const ReportsTogether &) = delete;

    private:
        MeetSession &m_session;
    };
    // The current row graded afresh after an input that may change its grade.
    void regradeCurrentRow();
    // Every row graded afresh after a load; says how many changed.
    int regradeAfterLoad(const QString &path);
    QString regradedNote(int regraded, const QString &path) const;
    void recordMark(QChar mark);
    // Selects row through column as a click on it does; false for no such row.
    bool selectForMark(MeetSheet::Column column, int row);
    // True when the current row is still in, or the official says to mark anyway.
    bool markAllowedWhenOut(const QString &markName);
    // True when the current row has not cleared the bar of its height yet, or the
    // official says to record a second make there.
    bool makeAllowedWhenCleared();
    void appendEntryRow();
    void setSheetFile(const QString &path);
    QString refusedFactorMessage(int index) const;

    Clock m_clock;
    MeetSheet m_sheet;
    GradeFactors m_factors;
    EntryPreview m_entry;
    QStringList m_factorBoxTexts;
    bool m_startedUp = false;
    // While a whole table is put in force, box changes are stored but not saved.
    bool m_holdFactorSave = false;
    // Per box, the last text taken as a factor and the factor before the keystrokes
    // that led to it: a half-typed text such as the 1 of 1,0168 is a factor for a
    // moment, and a text refused when the box is left that goes on from it puts
    // the factor from before back, not that one.
    struct FactorTyping
    {
        QString taken;
        double before = 0;
    };
    QHash<int, FactorTyping> m_factorTyping;
    ConfirmHook m_confirm;
    QString m_lastStatus;
    int m_reportsTogether = 0;
    bool m_reportedTogether = false;
    SheetOrigins m_origins;
    // The rows changed since they were last saved to today's file, opened or emptied.
    bool m_sheetChanged = false;
    // Start-up stopped reading the factor file before its end: the factors it did
    // not reach are only defaults, so the file is kept before it is replaced.
    bool m_factorFileUnread = false;
    // The file the sheet on screen came from or was last saved to.
    QString m_sheetFile;
    // The last file the rows were read from or written to as they are.
    QString m_rowsSavedIn;
};
