// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeetSheet.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

namespace {

constexpr MeetSheet::Column DataColumnsInSelectOrder[] = {
    MeetSheet::lstName,    MeetSheet::lstAge,   MeetSheet::lstFeet,    MeetSheet::lstMetric,
    MeetSheet::lstNumbers, MeetSheet::lstGFeet, MeetSheet::lstGMetric, MeetSheet::lstRecord,
};

constexpr MeetSheet::Column ColumnsInSizeOrder[] = {
    MeetSheet::lstDelete, MeetSheet::lstMake,   MeetSheet::lstMiss,    MeetSheet::lstUndo,
    MeetSheet::lstRecord, MeetSheet::lstName,   MeetSheet::lstNumbers, MeetSheet::lstAge,
    MeetSheet::lstFeet,   MeetSheet::lstMetric, MeetSheet::lstGFeet,   MeetSheet::lstGMetric,
};

} // namespace

MeetSheet::MeetSheet(QObject *parent) : QObject(parent)
{
    m_current.fill(-1);
    m_height.fill(MarkerDesignHeight);
}

QString MeetSheet::columnName(Column column)
{
    static const char *const names[ColumnCount] = {
        "lstDelete", "lstNumbers", "lstName", "lstAge",  "lstFeet", "lstMetric",
        "lstGFeet",  "lstGMetric", "lstMake", "lstMiss", "lstUndo", "lstRecord",
    };
    return QString::fromLatin1(names[column]);
}

bool MeetSheet::isMarkerColumn(Column column)
{
    return column == lstDelete || column == lstMake || column == lstMiss || column == lstUndo;
}

QString MeetSheet::markerText(Column column)
{
    switch (column) {
    case lstDelete:
        return QStringLiteral("Del");
    case lstMake:
        return QStringLiteral("O");
    case lstMiss:
        return QStringLiteral("X");
    case lstUndo:
        return QStringLiteral("~");
    default:
        return QString();
    }
}

void MeetSheet::setVaulterCount(int count)
{
    m_vaulterCount = count;
}

QString MeetSheet::item(Column column, int row) const
{
    const QStringList &list = m_items[column];
    if (row < 0 || row >= list.size())
        return QString();
    return list.at(row);
}

void MeetSheet::setItem(Column column, int row, const QString &text)
{
    QStringList &list = m_items[column];
    if (row < 0 || row >= list.size())
        return;
    if (list.at(row) == text)
        return;
    list[row] = text;
    dropMemo(row);
    if (m_batchDepth == 0)
        emit itemChanged(column, row);
}

void MeetSheet::appendItem(Column column, const QString &text)
{
    m_items[column].append(text);
    // The new row no longer saves this field empty.
    dropMemo(int(m_items[column].size()) - 1);
    if (m_batchDepth == 0)
        emit rowsChanged(column);
}

void MeetSheet::removeItem(Column column, int row)
{
    QStringList &list = m_items[column];
    if (row < 0 || row >= list.size())
        return;
    list.removeAt(row);
    dropMemosFrom(row);
    int &current = m_current[column];
    if (current == row)
        current = -1;
    else if (current > row)
        --current;
    if (m_batchDepth == 0) {
        emit rowsChanged(column);
        emit currentChanged(column, current);
    }
    if (column == lstFeet)
        hideEditorWhenNoRowIsCurrent();
}

void MeetSheet::clearColumn(Column column)
{
    m_items[column].clear();
    dropMemosFrom(0);
    m_current[column] = -1;
    if (m_batchDepth == 0) {
        emit rowsChanged(column);
        emit currentChanged(column, -1);
    }
    if (column == lstFeet)
        hideEditorWhenNoRowIsCurrent();
}

void MeetSheet::setCurrentItem(Column column, int row)
{
    if (row < -1 || row >= m_items[column].size())
        row = -1;
    if (m_current[column] == row)
        return;
    m_current[column] = row;
    if (m_batchDepth == 0)
        emit currentChanged(column, row);
}

void MeetSheet::setColumnHeight(Column column, int twips)
{
    if (m_height[column] == twips)
        return;
    m_height[column] = twips;
    if (m_batchDepth == 0)
        emit heightChanged(column);
}

int MeetSheet::currentRow() const
{
    const int row = m_current[lstFeet];
    return row >= 0 && row < m_items[lstFeet].size() ? row : -1;
}

void MeetSheet::SizeColumns()
{
    // Plain ints: the sheet holds far more rows than a 16-bit height would allow.
    const int height = m_vaulterCount * RowHeight + RowHeight;
    for (Column column : ColumnsInSizeOrder)
        setColumnHeight(column, height);
}

void MeetSheet::ClearSheet()
{
    for (Column column : ColumnsInSizeOrder)
        clearColumn(column);
    m_vaulterCount = 0;
    SizeColumns();
}

void MeetSheet::SelectRow(Column source)
{
    for (Column target : DataColumnsInSelectOrder)
        setCurrentItem(target, m_current[source]);

    const int row = m_current[lstFeet];
    if (row < 0)
        return;
    m_editorRow = row;
    m_editorTop = row * RowHeight + SheetTop - 10;
    m_editorVisible = true;
    emit editorChanged();
    // A click on O, X, ~ or Del leaves the keys where they were: a letter typed
    // next must not land in the height.
    if (!isMarkerColumn(source))
        emit editorFocusRequested();

    // Emptying the editor always counts as an edit, also when it was empty
    // already, so the editor follows every selection.
    m_editorText.clear();
    emit editorChanged();
    ApplyHeightEdit();
}

void MeetSheet::setEditorText(const QString &text)
{
    if (text == m_editorText)
        return;
    m_editorText = text;
    emit editorChanged();
    ApplyHeightEdit();
}

void MeetSheet::ApplyHeightEdit()
{
    const int row = currentRow();
    if (row < 0)
        return;

    const QString feet = Text::trimBlanks(item(lstFeet, row));
    setItem(lstFeet, row, feet);
    if (!feet.isEmpty() && m_editorText.isEmpty()) {
        setEditorText(feet); // runs this handler once more, nested
        return;
    }

    const QString edited = m_editorText;
    setItem(lstFeet, row, edited);
    if (const auto centimetres = HeightTextToCentimetres(edited))
        setItem(lstMetric, row, Text::numberToText(*centimetres));
}

void MeetSheet::followCurrentRowInEditor()
{
    const int row = currentRow();
    if (!m_editorVisible || row < 0)
        return;
    const QString feet = item(lstFeet, row);
    if (feet == m_editorText)
        return;
    m_editorText = feet;
    emit editorChanged();
}

void MeetSheet::SwapRows(int i, int j)
{
    for (Column column : RowDataColumns) {
        const QString kept = item(column, i);
        setItem(column, i, item(column, j));
        setItem(column, j, kept);
    }
}

void MeetSheet::beginBatch()
{
    ++m_batchDepth;
}

void MeetSheet::endBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0) {
        // Raw access may have changed anything up to here.
        dropMemosFrom(0);
        emit sheetReset();
    }
}

QStringList &MeetSheet::mutableItems(Column column)
{
    dropMemosFrom(0);
    return m_items[column];
}

const MeetSheet::BlockMemo *MeetSheet::blockMemo(int block) const
{
    if (block < 0 || size_t(block) >= m_memos.size() || m_memos[size_t(block)].rows == 0)
        return nullptr;
    return &m_memos[size_t(block)];
}

void MeetSheet::setBlockMemo(int block, BlockMemo memo) const
{
    if (block < 0 || block > MaxRows / MemoBlockRows)
        return;
    if (size_t(block) >= m_memos.size())
        m_memos.resize(size_t(block) + 1);
    m_memos[size_t(block)] = std::move(memo);
}

void MeetSheet::dropMemo(int row)
{
    const size_t block = size_t(row / MemoBlockRows);
    if (row >= 0 && block < m_memos.size())
        m_memos[block] = BlockMemo();
}

void MeetSheet::dropMemosFrom(int row)
{
    const size_t block = size_t(qMax(0, row) / MemoBlockRows);
    if (block < m_memos.size())
        m_memos.resize(block);
}

void MeetSheet::hideEditorWhenNoRowIsCurrent()
{
    // With no row current, typing into the editor must not touch any row.
    if (currentRow() < 0 && m_editorVisible) {
        m_editorVisible = false;
        emit editorChanged();
    }
}
