#include "MeetSession.h"

#include "files/DataLocation.h"
#include "files/FactorFile.h"
#include "files/MeetFile.h"
#include "files/TextFileCheck.h"
#include "grading/AgeGroups.h"
#include "sheet/AttemptRecord.h"
#include "sheet/SheetSorter.h"
#include "text/TextConventions.h"

#include <QDir>
#include <QFileInfo>

MeetSession::MeetSession(Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_entry(m_factors)
{
    for (int i = 0; i < FactorBoxCount; ++i)
        m_factorBoxTexts.append(QString());
}

QDate MeetSession::today() const
{
    return m_clock ? m_clock() : QDate::currentDate();
}

void MeetSession::startUp()
{
    m_formReady = false;

    static constexpr MeetSheet::Column emptyOrder[] = {
        MeetSheet::lstDelete, MeetSheet::lstMake,    MeetSheet::lstMiss,  MeetSheet::lstUndo,
        MeetSheet::lstRecord, MeetSheet::lstNumbers, MeetSheet::lstName,  MeetSheet::lstAge,
        MeetSheet::lstFeet,   MeetSheet::lstMetric,  MeetSheet::lstGFeet, MeetSheet::lstGMetric,
    };
    for (MeetSheet::Column column : emptyOrder)
        m_sheet.clearColumn(column);
    m_sheet.setVaulterCount(0);
    static constexpr MeetSheet::Column dataColumns[] = {
        MeetSheet::lstNumbers, MeetSheet::lstName,  MeetSheet::lstAge,     MeetSheet::lstFeet,
        MeetSheet::lstMetric,  MeetSheet::lstGFeet, MeetSheet::lstGMetric,
    };
    for (MeetSheet::Column column : dataColumns)
        m_sheet.setColumnHeight(column, MeetSheet::RowHeight);

    m_factors.fillDefaults();
    for (int i = 0; i < FactorBoxCount; ++i)
        setFactorBoxText(i, Text::numberToText(m_factors.at(i)));

    LoadGradeFactors();

    const QString meetPath = DataLocation::datedMeetPath(today());
    setSheetFile(meetPath);
    FileResult loaded = checkHoldsText(meetPath);
    if (loaded.ok)
        loaded = LoadMeet(m_sheet, meetPath);
    if (!loaded.ok) {
        // Whatever was read stays; an unopened file leaves the empty sheet, sized.
        if (m_sheet.vaulterCount() == 0)
            m_sheet.ClearSheet();
        // No file for today is the usual first start of a day, not worth a word.
        // A file that is there but was not read whole must not be overwritten by
        // the next automatic save: the rows not read would be lost.
        if (QFileInfo::exists(meetPath)) {
            m_unreadMeetPath = QFileInfo(meetPath).absoluteFilePath();
            report(loaded.error +
                   tr(". It is kept as it is: the automatic save will not overwrite it."));
        }
    }

    m_formReady = true;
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
    txtAgeValue_Change(index);
}

void MeetSession::txtAgeValue_Change(int index)
{
    // While start-up fills the boxes, their texts are neither stored nor saved.
    if (!m_formReady)
        return;
    if (index < 0 || index >= FactorBoxCount)
        return;
    m_factors.set(index, Text::textToNumber(m_factorBoxTexts.at(index)));
    SaveGradeFactors();
}

void MeetSession::LoadGradeFactors()
{
    const FactorFile::ReadResult read = FactorFile::read(DataLocation::gradeFactorsPath());
    for (int k = 0; k < read.values.size() && k < FactorBoxCount; ++k) {
        m_factors.set(k, read.values.at(k));
        setFactorBoxText(k, Text::numberToSignedText(read.values.at(k)));
    }
}

void MeetSession::SaveGradeFactors()
{
    const FileResult saved = FactorFile::write(DataLocation::gradeFactorsPath(), m_factors);
    if (!saved.ok)
        report(saved.error);
}

void MeetSession::cmdAdd_Click()
{
    if (m_sheet.vaulterCount() >= MeetSheet::MaxRows) {
        report(tr("The sheet is full: it holds at most %1 vaulters, so nobody was added.")
                   .arg(MeetSheet::MaxRows));
        return;
    }
    const int count = m_sheet.vaulterCount() + 1;
    m_sheet.setVaulterCount(count);
    m_sheet.appendItem(MeetSheet::lstDelete, QStringLiteral("Del"));
    m_sheet.appendItem(MeetSheet::lstMake, QStringLiteral("O"));
    m_sheet.appendItem(MeetSheet::lstMiss, QStringLiteral("X"));
    m_sheet.appendItem(MeetSheet::lstUndo, QStringLiteral("~"));
    m_sheet.SizeColumns();
    m_sheet.appendItem(MeetSheet::lstNumbers, Text::numberToSignedText(count));
    m_sheet.appendItem(MeetSheet::lstName, m_entry.nameText());
    m_sheet.appendItem(MeetSheet::lstAge, m_entry.ageText());
    m_sheet.appendItem(MeetSheet::lstFeet, m_entry.heightText());
    m_sheet.appendItem(MeetSheet::lstMetric, m_entry.metersText());
    m_sheet.appendItem(MeetSheet::lstGFeet, m_entry.gradedFeetText());
    m_sheet.appendItem(MeetSheet::lstGMetric, m_entry.gradedCentimetresText());
    m_sheet.appendItem(MeetSheet::lstRecord, m_entry.heightText());
    emit nameFocusRequested();
}

void MeetSession::clickColumn(MeetSheet::Column column, int row)
{
    // A click in the empty strip below the last row selects nothing.
    if (row < 0 || row >= m_sheet.count(column))
        return;
    switch (column) {
    case MeetSheet::lstMake:
        RecordMake(row);
        break;
    case MeetSheet::lstMiss:
        RecordMiss(row);
        break;
    case MeetSheet::lstUndo:
        UndoMark(row);
        break;
    case MeetSheet::lstDelete:
        RemoveVaulter(row);
        break;
    default:
        // The age column selects its row like its neighbours.
        m_sheet.setCurrentItem(column, row);
        m_sheet.SelectRow(column);
        break;
    }
}

void MeetSession::GradeSelectedRow()
{
    const int row = m_sheet.currentRow();
    if (row >= 0) {
        const QString code = Text::trimBlanks(m_sheet.item(MeetSheet::lstAge, row));
        m_sheet.setItem(MeetSheet::lstAge, row, code);
        for (int index : matchAgeCode(code))
            ApplyGrade(index);
    }
    const QString path = DataLocation::datedMeetPath(today());
    if (isUnreadMeet(path)) {
        report(tr("Not saved: %1 could not be read at start-up and is kept as it is. Use Save "
                  "As to save this meet.")
                   .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const FileResult saved = SaveMeet(m_sheet, path, today());
    if (!saved.ok)
        report(saved.error);
}

bool MeetSession::isUnreadMeet(const QString &path) const
{
    return !m_unreadMeetPath.isEmpty() && QFileInfo(path).absoluteFilePath() == m_unreadMeetPath;
}

void MeetSession::ApplyGrade(int index)
{
    const int row = m_sheet.currentRow();
    if (row < 0)
        return;
    const GradedHeight graded = gradeHeight(m_factors, index, m_sheet.item(MeetSheet::lstAge, row),
                                            m_sheet.item(MeetSheet::lstMetric, row));
    // The feet come from the whole centimetres, never from the unrounded product.
    m_sheet.setItem(MeetSheet::lstGMetric, row, graded.centimetres);
    m_sheet.setItem(MeetSheet::lstGFeet, row, graded.heightText);
}

void MeetSession::recordMark(QChar mark)
{
    const int current = m_sheet.currentRow();
    if (current < 0)
        return;
    const QString record =
        AttemptRecord::afterMark(m_sheet.item(MeetSheet::lstRecord, current), mark,
                                 m_sheet.item(MeetSheet::lstMetric, current));
    m_sheet.setItem(MeetSheet::lstRecord, current, record);
}

void MeetSession::RecordMake(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::lstMake))
        return;
    m_sheet.setCurrentItem(MeetSheet::lstMake, row);
    m_sheet.SelectRow(MeetSheet::lstMake);
    // Graded and saved before the mark, so the file holds the record without it.
    GradeSelectedRow();
    recordMark(QLatin1Char('O'));
}

void MeetSession::RecordMiss(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::lstMiss))
        return;
    m_sheet.setCurrentItem(MeetSheet::lstMiss, row);
    m_sheet.SelectRow(MeetSheet::lstMiss);
    recordMark(QLatin1Char('X'));
}

void MeetSession::UndoMark(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::lstUndo))
        return;
    m_sheet.setCurrentItem(MeetSheet::lstUndo, row);
    m_sheet.SelectRow(MeetSheet::lstUndo);
    const int current = m_sheet.currentRow();
    if (current < 0)
        return;
    m_sheet.setItem(MeetSheet::lstRecord, current,
                    AttemptRecord::afterUndo(m_sheet.item(MeetSheet::lstRecord, current)));
}

void MeetSession::RemoveVaulter(int row)
{
    if (row < 0 || row >= m_sheet.count(MeetSheet::lstDelete))
        return;
    m_sheet.setCurrentItem(MeetSheet::lstDelete, row);
    m_sheet.SelectRow(MeetSheet::lstDelete);

    const int current = m_sheet.currentRow();
    const QString name = m_sheet.item(MeetSheet::lstName, current);
    const QString prompt =
        QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?');
    if (!m_confirm || !m_confirm(prompt, QStringLiteral("Remove vaulter?")))
        return;

    const int target = m_sheet.currentItem(MeetSheet::lstDelete);
    if (target < 0)
        return;
    {
        MeetSheet::Batch batch(m_sheet);
        static constexpr MeetSheet::Column removed[] = {
            MeetSheet::lstName,  MeetSheet::lstAge,     MeetSheet::lstFeet,   MeetSheet::lstMetric,
            MeetSheet::lstGFeet, MeetSheet::lstGMetric, MeetSheet::lstRecord, MeetSheet::lstDelete,
            MeetSheet::lstMake,  MeetSheet::lstMiss,    MeetSheet::lstUndo,
        };
        for (MeetSheet::Column column : removed)
            m_sheet.removeItem(column, target);

        m_sheet.clearColumn(MeetSheet::lstNumbers);
        const int count = m_sheet.vaulterCount() - 1;
        m_sheet.setVaulterCount(count);
        for (int n = 1; n <= count; ++n)
            m_sheet.appendItem(MeetSheet::lstNumbers, QString::number(n));
        m_sheet.SizeColumns();
    }
}

void MeetSession::sortSheet(const QString &key)
{
    SortSheet(m_sheet, key);
}

void MeetSession::cmdNew_Click()
{
    m_sheet.ClearSheet();
    setSheetFile(QString());
}

void MeetSession::openMeet(const QString &name)
{
    if (name.isEmpty())
        return;
    // Checked before the sheet is touched: a refused file leaves it as it is.
    const FileResult text = checkHoldsText(name);
    if (!text.ok) {
        report(text.error + tr(". It was not opened: the sheet is as it was."));
        return;
    }
    const FileResult loaded = LoadMeet(m_sheet, name);
    if (!loaded.ok) {
        report(loaded.error);
        return;
    }
    // Read whole after all: the automatic save may write it again.
    if (isUnreadMeet(name))
        m_unreadMeetPath.clear();
    setSheetFile(name);
    report(tr("Opened %1: %n vaulter(s).", nullptr, m_sheet.vaulterCount()).arg(name));
}

void MeetSession::saveMeetAs(const QString &name)
{
    if (name.isEmpty())
        return;
    const FileResult saved = SaveMeet(m_sheet, name, today());
    if (!saved.ok) {
        report(saved.error);
        return;
    }
    // The official chose to replace it.
    if (isUnreadMeet(name))
        m_unreadMeetPath.clear();
    setSheetFile(name);
    report(tr("Saved the meet as %1.").arg(name));
}

QString MeetSession::autoSavePath() const
{
    const QString path = DataLocation::datedMeetPath(today());
    return isUnreadMeet(path) ? QString() : path;
}

void MeetSession::setSheetFile(const QString &path)
{
    m_sheetFile = path;
    emit sheetFileChanged();
}

void MeetSession::report(const QString &message)
{
    m_lastStatus = message;
    emit statusMessage(message);
}
