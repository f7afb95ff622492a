// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeetSession.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/FileStamp.h"
#include "files/KeptCopy.h"
#include "files/MeetFile.h"
#include "files/SaveLeftovers.h"
#include "files/TextFileCheck.h"
#include "grading/AgeGroups.h"
#include "grading/HeightConversion.h"
#include "grading/TextReading.h"
#include "results/RecordCountBack.h"
#include "results/WhoIsUp.h"
#include "sheet/AttemptRecord.h"
#include "sheet/RecordReading.h"
#include "sheet/RowGrading.h"
#include "sheet/SheetSorter.h"
#include "text/TextConventions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <cmath>

namespace {

// A save running in another copy of the program touches its temporary file far
// more often than this.
constexpr int LeftoverAgeSeconds = 60;

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// "1 vaulter", "25 vaulters".
QString vaulters(int count)
{
    return count == 1 ? MeetSession::tr("1 vaulter") : MeetSession::tr("%1 vaulters").arg(count);
}

} // namespace

MeetSession::MeetSession(Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_entry(m_factors)
{
    for (int i = 0; i < FactorBoxCount; ++i)
        m_factorBoxTexts.append(QString());
    // Any change to the rows, whatever made it, is due for the automatic save.
    auto changed = [this] {
        m_sheetChanged = true;
        m_rowsSavedIn.clear();
    };
    connect(&m_sheet, &MeetSheet::itemChanged, this, changed);
    connect(&m_sheet, &MeetSheet::rowsChanged, this, changed);
    connect(&m_sheet, &MeetSheet::sheetReset, this, changed);
    connect(&m_sheet, &MeetSheet::barChanged, this, [this, changed] {
        changed();
        m_entry.setHeightUnit(m_sheet.heightUnit());
    });
}

QDate MeetSession::today() const
{
    return m_clock ? m_clock() : QDate::currentDate();
}

void MeetSession::startUp()
{
    m_startedUp = false;
    m_lastStatus.clear();

    // A save killed part way leaves its temporary file behind.
    SaveLeftovers::removeStale(DataLocation::dataDirectory(),
                               QDateTime::currentDateTimeUtc().addSecs(-LeftoverAgeSeconds));

    m_sheet.clearRows();
    m_sheet.setVaulterCount(0);
    static constexpr MeetSheet::Column dataColumns[] = {
        MeetSheet::NumberColumn,
        MeetSheet::NameColumn,
        MeetSheet::AgeColumn,
        MeetSheet::HeightColumn,
        MeetSheet::CentimetresColumn,
        MeetSheet::GradedHeightColumn,
        MeetSheet::GradedCentimetresColumn,
    };
    for (MeetSheet::Column column : dataColumns)
        m_sheet.setColumnHeight(column, MeetSheet::RowHeight);

    m_factors.fillFirstStart();
    for (int i = 0; i < FactorBoxCount; ++i)
        setFactorBoxText(i, Text::numberToText(m_factors.at(i)));

    loadGradeFactors();

    const QString meetPath = DataLocation::datedMeetPath(today());
    // Taken before reading: a writer busy with the file meanwhile shows up as a change.
    const FileStamp stamp = FileStamp::of(meetPath);
    setSheetFile(meetPath);
    MeetLoad loaded{checkHoldsText(meetPath)};
    if (loaded.ok)
        loaded = LoadMeet(m_sheet, meetPath);
    if (!loaded.notice.isEmpty())
        report(loaded.notice + QLatin1Char('.'));
    m_origins.forgetAll();
    const int regraded = regradeAfterLoad(meetPath);
    if (loaded.ok) {
        m_origins.onlyFrom(meetPath, stamp);
        m_rowsSavedIn = meetPath;
    } else {
        // Whatever was read stays; an unopened file leaves the empty sheet, sized.
        if (m_sheet.vaulterCount() == 0)
            m_sheet.ClearSheet();
        // No file for today is the usual first start of a day, not worth a word.
        // A file that is there but was not read whole is not where the sheet comes
        // from, so the automatic save keeps it before it saves.
        if (stamp.exists || QFileInfo(meetPath).isSymLink()) {
            report(loaded.error + tr(". The file stays as it is: the first automatic save "
                                     "keeps it under a numbered name before it saves."));
        }
    }
    // Regraded rows are due for the next save; the file itself stays as it was read.
    m_sheetChanged = regraded > 0;

    m_startedUp = true;
}

QString MeetSession::factorBoxText(int index) const
{
    return index >= 0 && index < FactorBoxCount ? m_factorBoxTexts.at(index) : QString();
}

void MeetSession::setFactorBoxText(int index, const QString &text)
{
    if (index < 0 || index >= FactorBoxCount || m_factorBoxTexts.at(index) == text)
        return;
    m_factorBoxTexts[index] = text;
    emit factorBoxChanged(index);
    takeFactorBoxText(index);
    // The entry row shows what Add would grade, with the factors in force.
    if (m_startedUp)
        m_entry.previewGrade();
    if (!m_holdFactorSave)
        emit factorsChanged();
}

void MeetSession::takeFactorBoxText(int index)
{
    // While start-up fills the boxes, their texts are neither stored nor saved.
    if (!m_startedUp)
        return;
    if (index < 0 || index >= FactorBoxCount)
        return;
    // Only a number above 0 is a factor: a name typed into the wrong box, or a box
    // emptied to type afresh, leaves the factor in force and the file as they are.
    // The hidden box past G25 is never typed into; a table may hold 0 for it.
    if (index < GradeFactors::GroupCount && !isFactorText(m_factorBoxTexts.at(index))) {
        if (!Text::trimBlanks(m_factorBoxTexts.at(index)).isEmpty())
            report(refusedFactorMessage(index));
        return;
    }
    if (!m_holdFactorSave) {
        FactorTyping &typing = m_factorTyping[index];
        if (typing.taken.isEmpty() || !m_factorBoxTexts.at(index).startsWith(typing.taken))
            typing.before = m_factors.at(index);
        typing.taken = m_factorBoxTexts.at(index);
    }
    m_factors.set(index, Text::textToNumber(m_factorBoxTexts.at(index)));
    if (m_holdFactorSave)
        return;
    // A failed factor save, the regrade and a failed meet save: all said at once.
    const ReportsTogether together(*this);
    const FactorFileSaved saved = saveGradeFactors();
    if (!saved.message.isEmpty())
        report(saved.message);
    const int regraded = regradeSheet(m_sheet, m_factors);
    if (regraded > 0) {
        report(tr("Regraded %1 with the %2 factor %3.")
                   .arg(vaulters(regraded), FactorTable::factorName(index),
                        m_factorBoxTexts.at(index)));
        saveTodaysMeetAutomatically();
    }
}

void MeetSession::loadGradeFactors()
{
    const QString path = DataLocation::gradeFactorsPath();
    const FactorFile::ReadResult read = FactorFile::read(path);
    for (int k = 0; k < read.values.size() && k < FactorBoxCount; ++k) {
        // A refused number leaves the built-in factor in force, as a refused box does.
        if (std::isnan(read.values.at(k)))
            continue;
        m_factors.set(k, read.values.at(k));
        setFactorBoxText(k, Text::numberToSignedText(read.values.at(k)));
    }
    if (!read.refusals.isEmpty()) {
        report(read.refusalSummary() + tr(". The first factor edit keeps the file as it is under a numbered "
                         "name before it saves."));
    }
    // A file of fewer numbers was read to its end and loses nothing when it is
    // written back; one whose reading stopped early, or with a number refused, holds
    // what a save would lose.
    m_factorFileUnread = read.stoppedAtLine > 0 || !read.refusals.isEmpty();
    if (read.stoppedAtLine > 0) {
        report(tr("Could not read line %1 of %2, so the factors from there on keep their "
                  "defaults (%3). The first factor edit keeps the file as it is under a "
                  "numbered name before it saves.")
                   .arg(QString::number(read.stoppedAtLine), shownPath(path), read.result.error));
    }
}

MeetSession::FactorFileSaved MeetSession::saveGradeFactors()
{
    const QString path = DataLocation::gradeFactorsPath();
    QString kept;
    if (m_factorFileUnread && !FileStamp::of(path).holdsNothing()) {
        const KeptCopy::Outcome copy = KeptCopy::keepUnderFreeName(path);
        if (!copy.result.ok)
            return {
                false,
                tr("Not saved: %1. %2 stays as it is.").arg(copy.result.error, shownPath(path))};
        kept = copy.keptPath;
    }
    m_factorFileUnread = false;
    const FileResult saved = FactorFile::write(path, m_factors);
    if (!saved.ok)
        return {false, saved.error};
    if (!kept.isEmpty())
        return {true, tr("Earlier factor file kept as %1").arg(QFileInfo(kept).fileName())};
    return {};
}

void MeetSession::addVaulter()
{
    if (m_sheet.vaulterCount() >= MeetSheet::MaxRows) {
        report(tr("The sheet is full: it holds at most %1 vaulters, so nobody was added.")
                   .arg(MeetSheet::MaxRows));
        return;
    }
    // Nobody is ranked on a text that does not read: such an entry waits to be mended.
    const EntryPreview::Refusal refusal = m_entry.refusal();
    if (refusal.field != EntryPreview::Field::None) {
        report(refusal.message);
        emit entryRefused(refusal.field);
        return;
    }
    // Taken, but the table in force grades nobody of that age: said once here, and
    // beside the vaulter in every result.
    const QString ungraded = noFactorReason(m_factors, ageCodeAsGraded(m_entry.ageText()));
    appendEntryRow();
    saveTodaysMeetAutomatically();
    if (!ungraded.isEmpty())
        report(tr("Added, %1.").arg(ungraded));
    emit nameFocusRequested();
}

void MeetSession::clickColumn(MeetSheet::Column column, int row)
{
    // A click in the empty strip below the last row selects nothing.
    if (row < 0 || row >= m_sheet.count(column))
        return;
    switch (column) {
    case MeetSheet::MakeColumn:
        RecordMake(row);
        break;
    case MeetSheet::MissColumn:
        RecordMiss(row);
        break;
    case MeetSheet::UndoColumn:
        UndoMark(row);
        break;
    case MeetSheet::DeleteColumn:
        RemoveVaulter(row);
        break;
    default:
        // The age column selects its row like its neighbours. Selecting derives
        // the row's centimetres again from its feet, which may change them.
        m_sheet.setCurrentItem(column, row);
        m_sheet.selectRow(column);
        regradeCurrentRow();
        saveTodaysMeetAutomatically();
        break;
    }
}

bool MeetSession::editHeight(const QString &text)
{
    // A confirmed text that is no height would be graded and saved as some other
    // height: it is refused, and the row keeps the one it has.
    const int row = m_sheet.currentRow();
    const VaulterRow &current = m_sheet.row(row);
    if (const TextReading bar = readBarHeight(text, m_sheet.heightUnit()); !bar.plain) {
        report(tr("%1. %2 keeps %3.").arg(bar.note, current.name, current.heightText));
        return false;
    }
    if (!readHeightText(text, m_sheet.heightUnit()).plain) {
        const QString forms = m_sheet.heightUnit() == HeightUnit::Metres
                                  ? tr("metres, such as 3.20")
                                  : tr("feet and inches, such as 10-6");
        report(tr("Height %1 not taken: type %2. %3 keeps %4.")
                   .arg(text, forms, current.name, current.heightText));
        return false;
    }
    // The height the row holds already is no edit.
    if (row >= 0 && text != current.heightText)
        m_sheet.applyHeight(row, text);
    regradeCurrentRow();
    saveTodaysMeetAutomatically();
    return true;
}

void MeetSession::GradeSelectedRow()
{
    const int row = m_sheet.currentRow();
    if (row < 0)
        return;
    const QString code = Text::trimBlanks(m_sheet.item(MeetSheet::AgeColumn, row));
    m_sheet.setItem(MeetSheet::AgeColumn, row, code);
    regradeSheetRow(m_sheet, m_factors, row);
}

void MeetSession::regradeCurrentRow()
{
    regradeSheetRow(m_sheet, m_factors, m_sheet.currentRow());
}

int MeetSession::regradeAfterLoad(const QString &path)
{
    int gradesChanged = 0;
    const int regraded = regradeSheet(m_sheet, m_factors, &gradesChanged);
    if (gradesChanged > 0)
        report(regradedNote(gradesChanged, path));
    return regraded;
}

QString MeetSession::regradedNote(int regraded, const QString &path) const
{
    return tr("Regraded %1 of %2 whose stored graded height did not match their jumps, age "
              "code and the factors in force; the next save keeps the new grades.")
        .arg(vaulters(regraded), QFileInfo(path).fileName());
}

void MeetSession::recordMark(QChar mark)
{
    const int current = m_sheet.currentRow();
    if (current < 0)
        return;
    const QString record = AttemptRecord::afterMark(
        m_sheet.item(MeetSheet::RecordColumn, current), mark,
        m_sheet.item(MeetSheet::CentimetresColumn, current), m_sheet.heightUnit());
    m_sheet.setItem(MeetSheet::RecordColumn, current, record);
    m_sheet.jumpOrder().noteMark(current);
}

void MeetSession::RecordMake(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::MakeColumn))
        return;
    m_sheet.setCurrentItem(MeetSheet::MakeColumn, row);
    m_sheet.selectRow(MeetSheet::MakeColumn);
    if (!markAllowedWhenOut(tr("make")) || !makeAllowedWhenCleared()) {
        regradeCurrentRow();
        saveTodaysMeetAutomatically();
        return;
    }
    // The mark first, so that the grade is taken at the bar it was made at.
    recordMark(QLatin1Char('O'));
    GradeSelectedRow();
    saveTodaysMeetAutomatically();
}

void MeetSession::RecordMiss(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::MissColumn))
        return;
    m_sheet.setCurrentItem(MeetSheet::MissColumn, row);
    m_sheet.selectRow(MeetSheet::MissColumn);
    if (markAllowedWhenOut(tr("miss")))
        recordMark(QLatin1Char('X'));
    regradeCurrentRow();
    saveTodaysMeetAutomatically();
}

void MeetSession::UndoMark(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::UndoColumn))
        return;
    m_sheet.setCurrentItem(MeetSheet::UndoColumn, row);
    m_sheet.selectRow(MeetSheet::UndoColumn);
    const int current = m_sheet.currentRow();
    if (current >= 0) {
        const std::optional<QString> record =
            AttemptRecord::afterUndo(m_sheet.item(MeetSheet::RecordColumn, current));
        if (record) {
            m_sheet.setItem(MeetSheet::RecordColumn, current, *record);
            m_sheet.jumpOrder().takeBackMark(current);
        } else {
            // A stray "~" beside the misses must not eat the opening height.
            report(tr("%1 has no mark to take back.")
                       .arg(m_sheet.item(MeetSheet::NameColumn, current)));
        }
        // An undone make takes its grade with it.
        regradeCurrentRow();
    }
    saveTodaysMeetAutomatically();
}

void MeetSession::RemoveVaulter(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::DeleteColumn))
        return;
    m_sheet.setCurrentItem(MeetSheet::DeleteColumn, row);
    m_sheet.selectRow(MeetSheet::DeleteColumn);

    const int current = m_sheet.currentRow();
    const QString name = m_sheet.item(MeetSheet::NameColumn, current);
    const QString prompt =
        QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?');
    // A No removes nothing, but selecting may have derived the centimetres anew.
    if (!m_confirm || !m_confirm(prompt, QStringLiteral("Remove vaulter?"))) {
        regradeCurrentRow();
        saveTodaysMeetAutomatically();
        return;
    }

    const int target = m_sheet.currentItem(MeetSheet::DeleteColumn);
    if (target < 0)
        return;
    {
        MeetSheet::Batch batch(m_sheet);
        m_sheet.removeRow(target);
        m_sheet.setVaulterCount(m_sheet.vaulterCount() - 1);
        // The numbers are written afresh, as plain numbers.
        m_sheet.renumberRows();
        m_sheet.SizeColumns();
    }
    saveTodaysMeetAutomatically();
}

bool MeetSession::selectForMark(MeetSheet::Column column, int row)
{
    if (row < 0 || row >= m_sheet.count(column))
        return false;
    m_sheet.setCurrentItem(column, row);
    m_sheet.selectRow(column);
    return m_sheet.currentRow() >= 0;
}

bool MeetSession::markAllowedWhenOut(const QString &markName)
{
    const int current = m_sheet.currentRow();
    if (current < 0)
        return false;
    const RecordReading::Status status =
        RecordReading::status(m_sheet.item(MeetSheet::RecordColumn, current));
    if (status == RecordReading::Status::In)
        return true;
    const QString prompt =
        RecordReading::outSentence(m_sheet.item(MeetSheet::NameColumn, current), status) +
        tr(" Record a %1 anyway?").arg(markName);
    return m_confirm && m_confirm(prompt, tr("Vaulter out"));
}

bool MeetSession::makeAllowedWhenCleared()
{
    // A second make at the bar just cleared is nearly always a click meant for
    // another vaulter, or a bar that was never raised.
    const int current = m_sheet.currentRow();
    const VaulterRow &row = m_sheet.row(current);
    const std::optional<double> cleared = AttemptRecord::lastClearedPart(row.record).centimetres();
    if (!cleared ||
        Text::roundHalfEven(*cleared) != Text::roundHalfEven(Text::textToNumber(row.centimetres)))
        return true;
    const QString prompt = tr("%1 already cleared %2. Record another make at %2?")
                               .arg(row.name, Text::trimBlanks(row.heightText));
    return m_confirm && m_confirm(prompt, tr("Bar already cleared"));
}

void MeetSession::RecordPass(int row)
{
    // The pass and retirement columns are the window's own; the row is selected as
    // a click on its name selects it.
    if (!selectForMark(MeetSheet::NameColumn, row))
        return;
    if (markAllowedWhenOut(tr("pass")))
        recordMark(AttemptRecord::PassMark);
    regradeCurrentRow();
    saveTodaysMeetAutomatically();
}

void MeetSession::RecordRetirement(int row)
{
    if (!selectForMark(MeetSheet::NameColumn, row))
        return;
    if (markAllowedWhenOut(tr("retirement")))
        recordMark(AttemptRecord::RetireMark);
    regradeCurrentRow();
    saveTodaysMeetAutomatically();
}

bool MeetSession::editName(int row, const QString &name)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::NameColumn))
        return false;
    if (name.contains(QLatin1Char('>')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r'))) {
        report(tr("A name cannot hold \">\" or a line break; the name stays %1.")
                   .arg(m_sheet.item(MeetSheet::NameColumn, row)));
        return false;
    }
    m_sheet.setItem(MeetSheet::NameColumn, row, name);
    regradeSheetRow(m_sheet, m_factors, row);
    saveTodaysMeetAutomatically();
    return true;
}

bool MeetSession::editAgeCode(int row, const QString &code)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::AgeColumn))
        return false;
    const QString trimmed = Text::trimBlanks(code);
    if (matchAgeCode(trimmed).isEmpty()) {
        report(tr("%1 matches no age group, so %2 keeps the age code %3.")
                   .arg(trimmed.isEmpty() ? tr("An empty age code") : trimmed,
                        m_sheet.item(MeetSheet::NameColumn, row),
                        m_sheet.item(MeetSheet::AgeColumn, row)));
        return false;
    }
    m_sheet.setItem(MeetSheet::AgeColumn, row, trimmed);
    regradeSheetRow(m_sheet, m_factors, row);
    saveTodaysMeetAutomatically();
    return true;
}

void MeetSession::arrangeJumpOrder()
{
    if (m_sheet.jumpOrder().isSheetOrder(m_sheet.vaulterCount()))
        return;
    {
        // The batch tells every view, and the save, that the order changed.
        MeetSheet::Batch batch(m_sheet);
        m_sheet.jumpOrder().reset(m_sheet.vaulterCount());
    }
    saveTodaysMeetAutomatically();
    report(tr("The sheet's order is now the jump order."));
}

void MeetSession::sortSheet(SortKey key)
{
    ::sortSheet(m_sheet, key);
    saveTodaysMeetAutomatically();
}

void MeetSession::newMeet(HeightUnit unit)
{
    m_sheet.ClearSheet();
    m_sheet.setHeightUnit(unit);
    m_sheet.setBarPlan(BarPlan(unit, 0, {}));
    m_sheet.setBarUp(0);
    // An empty sheet has nothing to save; the first row added saves.
    m_origins.forgetAll();
    m_sheetChanged = false;
    m_rowsSavedIn.clear();
    setSheetFile(QString());
}

namespace {

// A height or opening text of one unit written in the other, from its centimetres;
// a text that is no height stays as it is.
QString inOtherUnit(const QString &text, HeightUnit from, HeightUnit to)
{
    const std::optional<double> centimetres = heightTextToCentimetres(Text::trimBlanks(text), from);
    if (!centimetres)
        return text;
    return to == HeightUnit::Metres ? metresText(*centimetres) : barHeightText(*centimetres);
}

} // namespace

bool MeetSession::hasMarks() const
{
    // No height text of either unit holds a mark's letter or a group's "(".
    const auto isMark = [](QChar c) {
        return c == AttemptRecord::MakeMark || c == AttemptRecord::MissMark ||
               c == AttemptRecord::PassMark || c == AttemptRecord::RetireMark ||
               c == QLatin1Char('(');
    };
    for (int row = 0; row < m_sheet.vaulterCount(); ++row) {
        const QString &record = m_sheet.row(row).record;
        if (std::any_of(record.cbegin(), record.cend(), isMark))
            return true;
    }
    return false;
}

bool MeetSession::setHeightUnit(HeightUnit unit)
{
    const HeightUnit from = m_sheet.heightUnit();
    if (unit == from)
        return true;
    const QString name = unit == HeightUnit::Metres ? tr("metres") : tr("feet and inches");
    if (hasMarks()) {
        report(tr("The meet stays in %1: marks are recorded, and their bars were set in it.")
                   .arg(from == HeightUnit::Metres ? tr("metres") : tr("feet and inches")));
        return false;
    }
    {
        MeetSheet::Batch batch(m_sheet);
        m_sheet.setHeightUnit(unit);
        for (int row = 0; row < m_sheet.vaulterCount(); ++row) {
            VaulterRow vaulter = m_sheet.row(row);
            const QString height = inOtherUnit(vaulter.heightText, from, unit);
            vaulter.record =
                Text::trimBlanks(vaulter.record) == Text::trimBlanks(vaulter.heightText)
                    ? height
                    : inOtherUnit(vaulter.record, from, unit);
            vaulter.applyHeight(height, unit);
            vaulter.regrade(m_factors, unit);
            m_sheet.replaceRow(row, vaulter);
        }
    }
    report(tr("The meet's heights are now in %1.").arg(name));
    saveTodaysMeetAutomatically();
    return true;
}

void MeetSession::setBarPlan(const BarPlan &plan)
{
    if (plan.unit() != m_sheet.heightUnit())
        return;
    const BarPlan &before = m_sheet.barPlan();
    const int up = m_sheet.barUp();
    const bool keepsBar = up > 0 && plan.barAt(before.centimetres(up)).has_value();
    m_sheet.setBarPlan(plan);
    m_sheet.setBarUp(plan.isEmpty() ? 0
                     : keepsBar     ? *plan.barAt(before.centimetres(up))
                                    : plan.opening());
    if (plan.isEmpty()) {
        report(tr("The meet has no bar plan."));
    } else {
        // Told, not refused: the official may have a reason.
        const QStringList warnings = plan.warnings();
        report(
            tr("Bar plan: %1. The bar is at %2.")
                .arg(plan.description(), plan.barCaption(m_sheet.barUp())) +
            (warnings.isEmpty() ? QString() : QLatin1Char(' ') + warnings.join(QLatin1Char(' '))));
    }
    saveTodaysMeetAutomatically();
}

bool MeetSession::raiseBar()
{
    const BarPlan &plan = m_sheet.barPlan();
    const int up = m_sheet.barUp();
    if (plan.isEmpty() || up <= 0) {
        report(tr("The meet has no bar plan to raise the bar by: Meet > Bar Plan."));
        return false;
    }
    const std::optional<int> next = plan.nextBarAbove(plan.centimetres(up));
    if (!next) {
        report(tr("%1 is the last bar of the plan.").arg(plan.barCaption(up)));
        return false;
    }
    const QList<UpNext> left = whoIsUp(m_sheet);
    if (!left.isEmpty()) {
        QStringList names;
        for (const UpNext &call : left)
            names << call.name;
        const QString prompt =
            tr("%1 still to jump at %2. Raise the bar to %3 anyway?")
                .arg(names.join(QStringLiteral(", ")), plan.barCaption(up), plan.barCaption(*next));
        if (!m_confirm || !m_confirm(prompt, tr("Raise Bar")))
            return false;
    }
    const double bar = Text::roundHalfEven(plan.centimetres(up));
    const HeightUnit unit = m_sheet.heightUnit();
    // Every vaulter moved gets the same height, read once.
    VaulterRow nextBar;
    nextBar.applyHeight(plan.barText(*next), unit);
    // A vaulter with no clearance yet is graded at the new bar, by age code; one
    // with a clearance keeps the grade of the bar cleared.
    QHash<QString, GradedTexts> unplacedGrades;
    int moved = 0;
    {
        MeetSheet::Batch batch(m_sheet);
        for (int row = 0; row < m_sheet.vaulterCount(); ++row) {
            const VaulterRow &vaulter = m_sheet.row(row);
            if (Text::roundHalfEven(Text::textToNumber(vaulter.centimetres)) != bar ||
                RecordReading::isOut(vaulter.record))
                continue;
            VaulterRow raised = vaulter;
            raised.heightText = nextBar.heightText;
            raised.centimetres = nextBar.centimetres;
            if (!vaulter.record.contains(AttemptRecord::MakeMark)) {
                auto grade = unplacedGrades.constFind(vaulter.ageCode);
                if (grade == unplacedGrades.cend())
                    grade = unplacedGrades.insert(
                        vaulter.ageCode, gradedTexts(m_factors, vaulter.ageCode,
                                                     nextBar.centimetres, QString(), unit));
                raised.gradedCentimetres = grade->centimetres;
                raised.gradedHeightText = grade->heightText;
            }
            m_sheet.replaceRow(row, raised);
            ++moved;
        }
        m_sheet.setBarUp(*next);
    }
    report(tr("The bar is up to %1: %2 moved up.").arg(plan.barCaption(*next), vaulters(moved)));
    saveTodaysMeetAutomatically();
    return true;
}

void MeetSession::openMeet(const QString &name)
{
    if (name.isEmpty())
        return;
    // Checked before the sheet is touched: a refused file leaves it as it is.
    FileResult text = checkHoldsText(name);
    if (text.ok)
        text = checkMeetLines(name);
    if (!text.ok) {
        report(text.error + tr(". It was not opened: the sheet is as it was."));
        return;
    }
    const FileStamp stamp = FileStamp::of(name);
    const MeetLoad loaded = LoadMeet(m_sheet, name);
    // Not opened at all: the sheet on screen stays, and so does what it owes.
    if (loaded.sheetReplaced) {
        // A freshly opened sheet has nothing to save; the first change saves.
        m_sheetChanged = false;
        if (loaded.ok)
            m_origins.onlyFrom(name, stamp);
        else
            m_origins.forgetAll(); // part of a file comes from no file
    }
    // Whatever was read is graded afresh: no stored grade outlives its jumps.
    int regraded = 0;
    if (loaded.sheetReplaced)
        regradeSheet(m_sheet, m_factors, &regraded);
    if (!loaded.ok) {
        report(loaded.error);
        return;
    }
    setSheetFile(name);
    m_rowsSavedIn = name;
    QString status =
        tr("Opened %1: %n vaulter(s).", nullptr, m_sheet.vaulterCount()).arg(shownPath(name));
    if (regraded > 0)
        status += QLatin1Char(' ') + regradedNote(regraded, name);
    if (!loaded.notice.isEmpty())
        status += QLatin1Char(' ') + loaded.notice + QLatin1Char('.');
    report(status);
}

void MeetSession::saveMeetAs(const QString &name)
{
    if (name.isEmpty())
        return;
    // The file dialog asked before an existing file is replaced; a meet in it that
    // the sheet does not come from is kept all the same, as the automatic save does.
    QString kept;
    if (m_origins.mustKeepBeforeReplacing(name, FileStamp::of(name))) {
        const KeptCopy::Outcome copy = KeptCopy::keepUnderFreeName(name);
        if (!copy.result.ok) {
            report(tr("Not saved: %1. %2 stays as it is.").arg(copy.result.error, shownPath(name)));
            return;
        }
        kept = copy.keptPath;
    }
    const FileResult saved = SaveMeet(m_sheet, name, today());
    if (!saved.ok) {
        report(saved.error);
        return;
    }
    m_origins.add(name, FileStamp::of(name));
    setSheetFile(name);
    m_rowsSavedIn = name;
    if (kept.isEmpty())
        report(tr("Saved the meet as %1.").arg(shownPath(name)));
    else
        report(tr("Saved the meet as %1. The file it replaced is kept as %2.")
                   .arg(shownPath(name), QFileInfo(kept).fileName()));
}

void MeetSession::chooseFactorTable(const FactorTable &table)
{
    if (!m_startedUp)
        return;
    if (!table.error().isEmpty()) {
        report(tr("%1 cannot be used: %2. The factors are as they were.")
                   .arg(table.title(), table.error()));
        return;
    }
    QStringList changed;
    QStringList kept;
    // The question names age groups only: the factor past G25 changes the grades of
    // G25, so it counts as G25's.
    const auto groupName = [](int i) {
        return FactorTable::factorName(qMin(i, GradeFactors::GroupCount - 1));
    };
    for (int i = 0; i < FactorBoxCount; ++i) {
        QStringList &list = table.changes(m_factors, i) ? changed : kept;
        if ((table.changes(m_factors, i) || !table.hasValue(i)) && !list.contains(groupName(i)))
            list << groupName(i);
    }
    for (const QString &name : std::as_const(changed))
        kept.removeAll(name);
    if (changed.isEmpty()) {
        report(tr("%1: already in force, no factor changed.").arg(table.title()));
        return;
    }

    const QString count =
        changed.size() == 1 ? tr("1 factor changes") : tr("%1 factors change").arg(changed.size());
    QString prompt = tr("Put %1 in force?\n\n%2: %3.")
                         .arg(table.title(), count, changed.join(QStringLiteral(", ")));
    if (!kept.isEmpty())
        prompt += tr("\n\nThe table has no factor for %1, so they keep theirs.")
                      .arg(kept.join(QStringLiteral(", ")));
    prompt += QStringLiteral("\n\n") + factorTableNote(table);
    if (m_sheet.vaulterCount() > 0)
        prompt += tr("\n\nThe graded heights of the %1 on the sheet change with the factors.")
                      .arg(vaulters(m_sheet.vaulterCount()));
    if (!m_confirm || !m_confirm(prompt, tr("Change factors?")))
        return;

    m_holdFactorSave = true;
    for (int i = 0; i < FactorBoxCount; ++i) {
        if (table.hasValue(i))
            setFactorBoxText(i, Text::numberToText(table.value(i)));
    }
    m_holdFactorSave = false;

    // What the save has to tell stays in the status line beside the choice.
    const FactorFileSaved saved = saveGradeFactors();
    emit factorsChanged();

    QString status = changed.size() == 1 ? tr("%1 in force: 1 factor changed.").arg(table.title())
                                         : tr("%1 in force: %2 factors changed.")
                                               .arg(table.title(), QString::number(changed.size()));
    const int regraded = regradeSheet(m_sheet, m_factors);
    if (m_sheet.vaulterCount() > 0)
        status += QLatin1Char(' ') +
                  tr("Regraded %1 with the %2 factors.").arg(vaulters(regraded), table.name());
    if (!saved.message.isEmpty())
        status += QLatin1Char(' ') + saved.message;
    report(status);
    saveTodaysMeetAutomatically();
}

QString MeetSession::factorTableNote(const FactorTable &table)
{
    if (table.name() == FactorTable::worldMasters2023().name())
        return tr("It grades each vaulter by the factor for the year of age (M34 1.002, "
                  "W37 1.0263); the boxes show the factor at each group's first year. It has no "
                  "factor for boys under 12 or girls under 14: they are not graded, and the "
                  "results say so.");
    QString note = tr("It grades on a straight line between the boxes, from each group's "
                      "factor towards the next group's.");
    const QStringList outOfOrder = table.outOfOrder();
    if (!outOfOrder.isEmpty())
        note += QStringLiteral(" ") +
                tr("Out of order in this table: %1. Each breaks the order of its series (a "
                   "factor rises with age for men and women), so those vaulters are graded as "
                   "if far older or younger than they are: with W35 at 1.82 a W37 who clears "
                   "9-6 grades to 449 cm and wins against far better vaulters.")
                    .arg(outOfOrder.join(QStringLiteral(", ")));
    return note;
}

QString MeetSession::factorTableLabel() const
{
    return FactorTable::labelFor(m_factors);
}

void MeetSession::saveTodaysMeetAutomatically()
{
    if (!m_sheetChanged)
        return;
    const QString path = DataLocation::datedMeetPath(today());
    FileStamp before = FileStamp::of(path);
    QString kept;
    if (m_origins.mustKeepBeforeReplacing(path, before)) {
        const KeptCopy::Outcome copy = KeptCopy::keepUnderFreeName(path);
        if (!copy.result.ok) {
            report(tr("Not saved: %1. %2 stays as it is.").arg(copy.result.error, shownPath(path)));
            return;
        }
        kept = copy.keptPath;
        // The earlier meet is safe now, whatever becomes of this save.
        before = FileStamp::of(path);
        m_origins.add(path, before);
    }
    const FileResult saved = SaveMeet(m_sheet, path, today());
    const FileStamp after = FileStamp::of(path);
    // A save that failed only in syncing its folder has replaced the file all the same.
    if (saved.ok || after != before)
        m_origins.add(path, after);
    const QString keptMessage =
        kept.isEmpty() ? QString() : tr("Earlier meet kept as %1").arg(QFileInfo(kept).fileName());
    if (!saved.ok) {
        report(keptMessage.isEmpty() ? saved.error
                                     : keptMessage + QStringLiteral(". ") + saved.error);
        return;
    }
    m_sheetChanged = false;
    m_rowsSavedIn = path;
    if (!keptMessage.isEmpty())
        report(keptMessage);
}

bool MeetSession::isFactorText(const QString &text)
{
    return isWholeNumber(text) && GradeFactors::isFactor(Text::textToNumber(text));
}

QString MeetSession::refusedFactorMessage(int index) const
{
    const QString text = Text::trimBlanks(m_factorBoxTexts.at(index));
    if (text.isEmpty()) {
        return tr("%1 left empty: it keeps %2.")
            .arg(FactorTable::factorName(index), Text::numberToText(m_factors.at(index)));
    }
    return tr("Factor %1 not taken for %2: a factor is a number above 0 and at most 100, such "
              "as 1.05. %2 keeps %3.")
        .arg(text, FactorTable::factorName(index), Text::numberToText(m_factors.at(index)));
}

void MeetSession::confirmFactorBox(int index)
{
    if (!m_startedUp || index < 0 || index >= GradeFactors::GroupCount)
        return;
    const FactorTyping typing = m_factorTyping.take(index);
    const QString &text = m_factorBoxTexts.at(index);
    if (isFactorText(text))
        return;
    // Left empty or refused: the box shows the factor in force again. When that
    // factor came from the text on its way to the refused one (the 1 of 1,0168),
    // the factor from before the typing comes back into force, saved and graded as
    // any edit; otherwise the factor stays as it is, so the file is not written.
    const bool halfTyped =
        !typing.taken.isEmpty() && !text.isEmpty() && text.startsWith(typing.taken);
    const double before = halfTyped ? typing.before : m_factors.at(index);
    const bool halfTypedInForce = m_factors.at(index) != before;
    m_factors.set(index, before);
    const QString message = refusedFactorMessage(index);
    m_holdFactorSave = true;
    setFactorBoxText(index, Text::numberToText(before));
    m_holdFactorSave = false;
    if (!halfTypedInForce) {
        report(message);
        return;
    }
    const ReportsTogether together(*this);
    report(message);
    const FactorFileSaved saved = saveGradeFactors();
    if (!saved.message.isEmpty())
        report(saved.message);
    if (regradeSheet(m_sheet, m_factors) > 0)
        saveTodaysMeetAutomatically();
    emit factorsChanged();
}

QString MeetSession::autoSavePath() const
{
    return DataLocation::datedMeetPath(today());
}

void MeetSession::setSheetFile(const QString &path)
{
    m_sheetFile = path;
    emit sheetFileChanged();
}

void MeetSession::report(const QString &message)
{
    // Start-up, or one input, may have more than one thing to tell; the window shows
    // them together.
    const bool together = !m_startedUp || (m_reportsTogether > 0 && m_reportedTogether);
    if (together && !m_lastStatus.isEmpty())
        m_lastStatus += QLatin1Char(' ') + message;
    else
        m_lastStatus = message;
    m_reportedTogether = m_reportsTogether > 0;
    emit statusMessage(m_lastStatus);
}

MeetSession::ReportsTogether::ReportsTogether(MeetSession &session) : m_session(session)
{
    if (m_session.m_reportsTogether++ == 0)
        m_session.m_reportedTogether = false;
}

MeetSession::ReportsTogether::~ReportsTogether()
{
    --m_session.m_reportsTogether;
}

// The row Add makes from the entry row, without its save.
void MeetSession::appendEntryRow()
{
    const int count = m_sheet.vaulterCount() + 1;
    m_sheet.setVaulterCount(count);
    m_sheet.SizeColumns();
    // The record starts with the height the vaulter comes in at.
    VaulterRow row{m_entry.nameText(),   m_entry.ageText(),        m_entry.heightText(),
                   m_entry.metersText(), m_entry.gradedFeetText(), m_entry.gradedCentimetresText(),
                   m_entry.heightText()};
    row.regrade(m_factors, m_sheet.heightUnit());
    m_sheet.appendRow(row);
}

int MeetSession::addEntries(const QList<ImportedEntry> &entries)
{
    // The entry row is borrowed for each vaulter, so that each is added exactly as
    // Add adds it, and given back as it was.
    const QString name = m_entry.nameText();
    const QString age = m_entry.ageText();
    const QString height = m_entry.heightText();
    const QString meters = m_entry.metersText();
    int added = 0;
    for (const ImportedEntry &entry : entries) {
        if (m_sheet.vaulterCount() >= MeetSheet::MaxRows)
            break;
        m_entry.setHeightText(QString());
        m_entry.setAgeText(QString());
        m_entry.setNameText(entry.name);
        m_entry.setHeightText(entry.height);
        m_entry.setAgeText(entry.age);
        // The list's lines were checked as read; what Add would refuse stays out too.
        if (m_entry.refusal().field != EntryPreview::Field::None)
            continue;
        appendEntryRow();
        ++added;
    }
    m_entry.setNameText(name);
    m_entry.setHeightText(height);
    m_entry.setAgeText(age);
    m_entry.setMetersText(meters);
    if (m_sheet.vaulterCount() >= MeetSheet::MaxRows && added < entries.size()) {
        report(tr("The sheet is full: it holds at most %1 vaulters, so %2 of %3 were added.")
                   .arg(MeetSheet::MaxRows)
                   .arg(added)
                   .arg(entries.size()));
    } else {
        report(added == 1 ? tr("1 vaulter added from the list of entries.")
                          : tr("%1 vaulters added from the list of entries.").arg(added));
    }
    // Told after the count, so that a failed save is what the status line shows.
    saveTodaysMeetAutomatically();
    return added;
}
