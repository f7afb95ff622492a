// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeetSheet.h"

#include "grading/HeightConversion.h"
#include "text/TextConventions.h"

#include <algorithm>

namespace {

// These are the columns selectRow makes current, in the order it does so; Del and the marker
// columns are not among them.
constexpr MeetSheet::Column DataColumnsInSelectOrder[] = {
    MeetSheet::NameColumn,
    MeetSheet::AgeColumn,
    MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn,
    MeetSheet::NumberColumn,
    MeetSheet::GradedHeightColumn,
    MeetSheet::GradedCentimetresColumn,
    MeetSheet::RecordColumn,
};

// SizeColumns gives each of these columns the same height, in this order, and each change sends
// its own heightChanged.
constexpr MeetSheet::Column ColumnsInSizeOrder[] = {
    MeetSheet::DeleteColumn,      MeetSheet::MakeColumn,         MeetSheet::MissColumn,
    MeetSheet::UndoColumn,        MeetSheet::RecordColumn,       MeetSheet::NameColumn,
    MeetSheet::NumberColumn,      MeetSheet::AgeColumn,          MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn, MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
};

} // namespace

MeetSheet::MeetSheet(QObject *parent) : QObject(parent)
{
    // -1 means no current item in a column, and every column starts at the design height of the
    // marker columns.
    m_current.fill(-1);
    m_height.fill(MarkerDesignHeight);
}

QString MeetSheet::columnName(Column column)
{
    // The names are indexed by Column, so their order must follow the enum.
    static const char *const names[ColumnCount] = {
        "lstDelete", "lstNumbers", "lstName", "lstAge",  "lstFeet", "lstMetric",
        "lstGFeet",  "lstGMetric", "lstMake", "lstMiss", "lstUndo", "lstRecord",
    };
    return QString::fromLatin1(names[column]);
}

bool MeetSheet::isMarkerColumn(Column column)
{
    return column == DeleteColumn || column == MakeColumn || column == MissColumn ||
           column == UndoColumn;
}

QString MeetSheet::markerText(Column column)
{
    switch (column) {
    case DeleteColumn:
        return QStringLiteral("Del");
    case MakeColumn:
        return QStringLiteral("O");
    case MissColumn:
        return QStringLiteral("X");
    case UndoColumn:
        return QStringLiteral("~");
    default:
        return QString();
    }
}

void MeetSheet::setVaulterCount(int count)
{
    m_vaulterCount = count;
}

const VaulterRow &MeetSheet::row(int row) const
{
    static const VaulterRow none;
    if (row < 0 || row >= m_rowCount)
        return none;
    // Row k sits at place k % RowBlockSize of block k / RowBlockSize, so row 130 is item 2 of
    // block 2.
    return m_blocks.at(row / RowBlockSize).at(row % RowBlockSize);
}

VaulterRow &MeetSheet::mutableRow(int row)
{
    return m_blocks[row / RowBlockSize][row % RowBlockSize];
}

void MeetSheet::appendRow(const VaulterRow &row)
{
    insertRow(rowCount(), row);
}

void MeetSheet::insertRow(int before, const VaulterRow &row)
{
    before = qBound(0, before, rowCount());
    // When the last block is exactly full (0, 64, 128 rows, ...), one more block is added first,
    // so the cascade below always has a block to pass a row into.
    if (m_rowCount % RowBlockSize == 0)
        m_blocks.append(QList<VaulterRow>());
    // Into its block; each later block passes its last row on to the next.
    qsizetype block = before / RowBlockSize;
    m_blocks[block].insert(before % RowBlockSize, row);
    // For example, with 64 rows and an insert before row 10, block 0 holds 65 rows; its last row
    // moves to the front of the new block 1 and the loop stops.
    for (; m_blocks.at(block).size() > RowBlockSize; ++block)
        m_blocks[block + 1].prepend(m_blocks[block].takeLast());
    ++m_rowCount;
    // The numbers do not move with the rows: the new number goes at the end and counts the rows.
    m_numbers.append(Text::numberToSignedText(rowCount()));
    m_jumpOrder.append();
    // The jump order put the new rank in the last place. When the row went in earlier, rowAt moves
    // that rank to `before` and shifts the later rows down: 4 rows after an insert before 1 give
    // rowAt [0,3,1,2], so the new vaulter still jumps last.
    if (before < rowCount() - 1) {
        std::vector<int> rowAt;
        for (int k = 0; k < rowCount(); ++k)
            rowAt.push_back(k < before ? k : k == before ? rowCount() - 1 : k - 1);
        m_jumpOrder.reorder(rowAt);
        // Highlights at or after the new row move down one, so they stay on their vaulters.
        for (int &current : m_current) {
            if (current >= before)
                ++current;
        }
    }
    // All rows from `before` on have moved, so every memo from that row's block onward is dropped.
    dropMemosFrom(before);
    if (m_batchDepth == 0) {
        for (int c = 0; c < ColumnCount; ++c)
            emit rowsChanged(c);
    }
}

void MeetSheet::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Out of its block; each later block passes its first row back.
    qsizetype block = row / RowBlockSize;
    m_blocks[block].removeAt(row % RowBlockSize);
    // Each later block hands its first row to the block before it, which keeps every block full
    // except the last; a last block left empty is removed.
    for (; block + 1 < m_blocks.size(); ++block)
        m_blocks[block].append(m_blocks[block + 1].takeFirst());
    if (m_blocks.constLast().isEmpty())
        m_blocks.removeLast();
    --m_rowCount;
    m_numbers.removeAt(row);
    m_jumpOrder.remove(row);
    dropMemosFrom(row);
    // A highlight on the removed row is cleared, and those below it move up one.
    for (int &current : m_current) {
        if (current == row)
            current = -1;
        else if (current > row)
            --current;
    }
    if (m_batchDepth == 0) {
        for (int c = 0; c < ColumnCount; ++c) {
            emit rowsChanged(c);
            emit currentChanged(c, m_current[c]);
        }
    }
}

void MeetSheet::replaceRow(int row, const VaulterRow &replacement)
{
    // A replacement equal to the row changes nothing and sends no signal.
    if (row < 0 || row >= rowCount() || this->row(row) == replacement)
        return;
    VaulterRow &held = mutableRow(row);
    // Only fields that differ are written; each one drops the block's memo and sends itemChanged
    // for its own column only.
    for (Column column : RowDataColumns) {
        const auto field = fieldOf(column);
        if (held.*field == replacement.*field)
            continue;
        held.*field = replacement.*field;
        dropMemo(row);
        if (m_batchDepth == 0)
            emit itemChanged(column, row);
    }
}

namespace {

MeetSheet::RowBlocks blocksOf(QList<VaulterRow> rows)
{
    constexpr int RowBlockSize = MeetSheet::RowBlockSize;
    MeetSheet::RowBlocks blocks;
    // The rows are cut into blocks of RowBlockSize and each row is moved in, so 130 rows give
    // blocks of 64, 64 and 2.
    blocks.reserve((rows.size() + RowBlockSize - 1) / RowBlockSize);
    for (qsizetype first = 0; first < rows.size(); first += RowBlockSize) {
        QList<VaulterRow> &block = blocks.emplace_back();
        const qsizetype end = qMin(first + RowBlockSize, rows.size());
        block.reserve(end - first);
        for (qsizetype k = first; k < end; ++k)
            block.append(std::move(rows[k]));
    }
    return blocks;
}

} // namespace

void MeetSheet::setRows(QList<VaulterRow> rows, QStringList numbers)
{
    setRows(blocksOf(std::move(rows)), std::move(numbers));
}

void MeetSheet::setRows(RowBlocks blocks, QStringList numbers)
{
    // The batch keeps clearRows and the load silent; sheetReset comes once when the batch ends,
    // after every memo is dropped.
    const Batch batch(*this);
    clearRows();
    m_blocks = std::move(blocks);
    for (const QList<VaulterRow> &block : std::as_const(m_blocks))
        m_rowCount += int(block.size());
    m_numbers = std::move(numbers);
    // Missing numbers are filled in as 1-based positions and extra numbers are cut off, leaving
    // exactly one number per row.
    while (m_numbers.size() < m_rowCount)
        m_numbers.append(Text::numberToSignedText(int(m_numbers.size()) + 1));
    m_numbers.resize(m_rowCount);
    // The rows as loaded become the jump order.
    m_jumpOrder.reset(rowCount());
}

void MeetSheet::reorderRows(const std::vector<int> &rowAt)
{
    const Batch batch(*this);
    QList<VaulterRow> reordered;
    reordered.reserve(rowCount());
    for (int from : rowAt)
        reordered.append(row(from));
    // Rows beyond the length of rowAt keep their places after the reordered ones.
    for (int k = int(rowAt.size()); k < rowCount(); ++k)
        reordered.append(row(k));
    m_blocks = blocksOf(std::move(reordered));
    m_jumpOrder.reorder(rowAt);
    // The highlight stays on its vaulter: on the same line it would mark another.
    for (int &current : m_current) {
        // Each highlight goes to the place its old row moved to; a highlight whose row rowAt does
        // not name stays where it was.
        const auto to = std::find(rowAt.begin(), rowAt.end(), current);
        if (current >= 0 && to != rowAt.end())
            current = int(to - rowAt.begin());
    }
}

void MeetSheet::renumberRows()
{
    // Every place gets its plain number, replacing any other text the numbers held.
    for (int k = 0; k < m_numbers.size(); ++k)
        m_numbers[k] = QString::number(k + 1);
    if (m_batchDepth == 0)
        emit rowsChanged(NumberColumn);
}

void MeetSheet::clearRows()
{
    m_blocks.clear();
    m_rowCount = 0;
    m_numbers.clear();
    m_jumpOrder.clear();
    dropMemosFrom(0);
    m_current.fill(-1);
    if (m_batchDepth == 0) {
        for (int c = 0; c < ColumnCount; ++c) {
            emit rowsChanged(c);
            emit currentChanged(c, -1);
        }
    }
}

// Only the seven data columns map to fields. Del, the number and the marker columns get null,
// which item, items and setItem use to tell them apart.
QString VaulterRow::*MeetSheet::fieldOf(Column column)
{
    switch (column) {
    case NameColumn:
        return &VaulterRow::name;
    case AgeColumn:
        return &VaulterRow::ageCode;
    case HeightColumn:
        return &VaulterRow::heightText;
    case CentimetresColumn:
        return &VaulterRow::centimetres;
    case GradedHeightColumn:
        return &VaulterRow::gradedHeightText;
    case GradedCentimetresColumn:
        return &VaulterRow::gradedCentimetres;
    case RecordColumn:
        return &VaulterRow::record;
    default:
        return nullptr;
    }
}

QString MeetSheet::item(Column column, int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    if (column == NumberColumn)
        return m_numbers.at(row);
    if (const auto field = fieldOf(column))
        return this->row(row).*field;
    // Only marker columns reach this point, and they show their marker on every row.
    return markerText(column);
}

QStringList MeetSheet::items(Column column) const
{
    if (column == NumberColumn)
        return m_numbers;
    const auto field = fieldOf(column);
    QStringList texts;
    texts.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        texts.append(field ? this->row(row).*field : markerText(column));
    return texts;
}

void MeetSheet::setItem(Column column, int row, const QString &text)
{
    if (row < 0 || row >= rowCount())
        return;
    const auto field = fieldOf(column);
    // Marker columns hold no text of their own, so writing to one does nothing.
    if (column != NumberColumn && !field)
        return;
    // The number column writes into m_numbers, and a data column writes into the row itself.
    QString *held = field ? &(mutableRow(row).*field) : &m_numbers[row];
    if (*held == text)
        return;
    *held = text;
    dropMemo(row);
    if (m_batchDepth == 0)
        emit itemChanged(column, row);
}

void MeetSheet::setCurrentItem(Column column, int row)
{
    // Any row outside the sheet means no current item, so m_current holds either -1 or a row that
    // was valid when it was set.
    if (row < -1 || row >= rowCount())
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
    // The height column stands for the data columns, and a row left past the end counts as none.
    const int row = m_current[HeightColumn];
    return row >= 0 && row < rowCount() ? row : -1;
}

void MeetSheet::SizeColumns()
{
    // Plain ints: the sheet holds far more rows than a 16-bit height would allow.
    const int height = m_vaulterCount * RowHeight + RowHeight;
    // The height is one row per vaulter plus one more, so 10 vaulters give 11 × 200 = 2200 twips.
    for (Column column : ColumnsInSizeOrder)
        setColumnHeight(column, height);
}

void MeetSheet::ClearSheet()
{
    clearRows();
    m_vaulterCount = 0;
    SizeColumns();
}

void MeetSheet::selectRow(Column source)
{
    // Every data column takes the source column's current row, the height column included, so the
    // row read next is the source's own.
    for (Column target : DataColumnsInSelectOrder)
        setCurrentItem(target, m_current[source]);
    const int row = m_current[HeightColumn];
    if (row < 0)
        return;
    // Empty text puts the row's own height in force again, after the row has already been made
    // current in every data column.
    applyHeight(row, QString());
    emit rowSelected(source, row);
}

QString MeetSheet::applyHeight(int row, const QString &text)
{
    // The method works on a copy and goes through replaceRow, so only the fields that changed send
    // itemChanged and drop the memo.
    VaulterRow edited = this->row(row);
    const QString height = edited.applyHeight(text, heightUnit());
    replaceRow(row, edited);
    return height;
}

void MeetSheet::setHeightUnit(HeightUnit unit)
{
    if (unit == heightUnit())
        return;
    // The plan starts empty in the new unit, and without a plan no bar can be up.
    m_plan = BarPlan(unit, 0, {});
    m_barUp = 0;
    emit barChanged();
}

void MeetSheet::setBarPlan(const BarPlan &plan)
{
    // A rejected or unchanged plan leaves m_plan as it is and sends no signal.
    if (plan.unit() != heightUnit() || plan == m_plan)
        return;
    m_plan = plan;
    emit barChanged();
}

void MeetSheet::setBarUp(int bar)
{
    if (bar == m_barUp)
        return;
    m_barUp = bar;
    emit barChanged();
}

void MeetSheet::beginBatch()
{
    ++m_batchDepth;
}

void MeetSheet::endBatch()
{
    // Nested batches count down. Only the end of the outermost batch drops all memos and sends
    // sheetReset, and an end without a begin does nothing.
    if (m_batchDepth > 0 && --m_batchDepth == 0) {
        // Raw access may have changed anything up to here.
        dropMemosFrom(0);
        emit sheetReset();
    }
}

const MeetSheet::BlockMemo *MeetSheet::blockMemo(int block) const
{
    // A memo with rows 0 counts as none; the pointer stays valid only until the memos change.
    if (block < 0 || size_t(block) >= m_memos.size() || m_memos[size_t(block)].rows == 0)
        return nullptr;
    return &m_memos[size_t(block)];
}

void MeetSheet::setBlockMemo(int block, BlockMemo memo) const
{
    // Blocks past the one holding row MaxRows are refused (32767 / 64 = 511), so the vector never
    // holds more than 512 memos.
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
    // The memo list is cut at the row's block: row 130 keeps only the memos of blocks 0 and 1, and
    // a negative row drops them all.
    const size_t block = size_t(qMax(0, row) / MemoBlockRows);
    if (block < m_memos.size())
        m_memos.resize(block);
}
