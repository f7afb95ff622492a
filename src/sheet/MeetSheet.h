// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/BarPlan.h"
#include "sheet/JumpOrder.h"
#include "sheet/VaulterRow.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The roster: one VaulterRow per vaulter, with the row numbers beside them, shown
// as twelve columns of text in which row k is item k of every column. Each column
// has its own current item. What a confirmed height edit does to a row is here too
// (applyHeight), the same with or without a window.
class MeetSheet : public QObject
{
    Q_OBJECT

public:
    enum Column {
        DeleteColumn,
        NumberColumn,
        NameColumn,
        AgeColumn,
        HeightColumn,
        CentimetresColumn,
        GradedHeightColumn,
        GradedCentimetresColumn,
        MakeColumn,
        MissColumn,
        UndoColumn,
        RecordColumn,
    };
    static constexpr int ColumnCount = 12;

    // The seven columns that hold a vaulter's data and move with the row when the
    // sheet sorts: the number, the marker columns and Del stay where they are.
    static constexpr std::array<Column, 7> RowDataColumns = {
        NameColumn,        AgeColumn,         RecordColumn,
        HeightColumn,      CentimetresColumn, GradedCentimetresColumn,
        GradedHeightColumn};

    // Sizes and places in twips.
    static constexpr int RowHeight = 200;
    static constexpr int SheetTop = 840;
    static constexpr int EditorLeft = 4680;
    static constexpr int EditorWidth = 615;
    static constexpr int EditorHeight = 285;
    static constexpr int EditorDesignTop = 1200;
    static constexpr int MarkerDesignHeight = 255;

    // As many rows as the sheet holds: the largest 16-bit count, which meet files keep to.
    static constexpr int MaxRows = 32767;

    explicit MeetSheet(QObject *parent = nullptr);

    static QString columnName(Column column);
    static bool isMarkerColumn(Column column);
    static QString markerText(Column column);

    // VaulterCount.
    int vaulterCount() const { return m_vaulterCount; }
    void setVaulterCount(int count);

    // The rows, held in blocks: a copy of the blocks shares them with the sheet
    // until one side changes a row, and then only that row's block is copied, so
    // that handing the rows to another thread costs next to nothing.
    static constexpr int RowBlockSize = 64;
    using RowBlocks = QList<QList<VaulterRow>>;
    int rowCount() const { return m_rowCount; }
    // An empty row past the end.
    const VaulterRow &row(int row) const;
    const RowBlocks &rowBlocks() const { return m_blocks; }
    const QStringList &numbers() const { return m_numbers; }
    // A new row at the end, numbered after the last; it jumps last.
    void appendRow(const VaulterRow &row);
    // A new row before row `before`; the numbers stay where they are, one more at
    // the end, and it jumps last.
    void insertRow(int before, const VaulterRow &row);
    void removeRow(int row);
    void replaceRow(int row, const VaulterRow &replacement);
    // Every row at once, with their numbers, in jump order (a load, a copy).
    void setRows(QList<VaulterRow> rows, QStringList numbers);
    void setRows(RowBlocks blocks, QStringList numbers);
    // The rows put in a new order: row k becomes the row that was at rowAt[k]. The
    // numbers and the markers stay in place; every current item moves with its row.
    void reorderRows(const std::vector<int> &rowAt);
    // The numbers 1, 2, ... written afresh as plain numbers.
    void renumberRows();
    // No rows, no current items.
    void clearRows();

    // The columns: views of the rows for the window. A marker column shows its
    // marker on every row.
    int count(Column) const { return rowCount(); }
    QString item(Column column, int row) const;
    // A copy of the column's texts.
    QStringList items(Column column) const;
    void setItem(Column column, int row, const QString &text);
    int currentItem(Column column) const { return m_current[column]; }
    void setCurrentItem(Column column, int row);
    int columnHeight(Column column) const { return m_height[column]; }
    void setColumnHeight(Column column, int twips);

    // The row current in the data columns, or -1.
    int currentRow() const;

    // Sheet procedures.
    void SizeColumns();
    void ClearSheet();
    // Makes the source column's current row current in every data column and puts
    // its own height in force again (applyHeight with no text), so that its
    // centimetres follow its feet; then tells rowSelected.
    void selectRow(Column source);
    // Puts a confirmed height in force on a row as VaulterRow::applyHeight does;
    // returns the height the row now holds.
    QString applyHeight(int row, const QString &text);

    // The meet's unit, its bar plan (in that unit) and the bar that is up now, in
    // the plan's steps (0: none). A meet file keeps them beside the rows; emptying
    // the rows keeps them.
    HeightUnit heightUnit() const { return m_plan.unit(); }
    // A new unit starts with no plan.
    void setHeightUnit(HeightUnit unit);
    const BarPlan &barPlan() const { return m_plan; }
    // A plan in another unit than the meet's is not taken.
    void setBarPlan(const BarPlan &plan);
    int barUp() const { return m_barUp; }
    void setBarUp(int bar);

    // The order in which the vaulters jump, whatever order the sheet shows. It
    // follows the rows as they come, go and move.
    const JumpOrder &jumpOrder() const { return m_jumpOrder; }
    JumpOrder &jumpOrder() { return m_jumpOrder; }

    // Many changes at once (a load, a sort): no signal per item, one
    // sheetReset() at the end of the outermost batch.
    void beginBatch();
    void endBatch();

    class Batch
    {
    public:
        explicit Batch(MeetSheet &sheet) : m_sheet(sheet) { m_sheet.beginBatch(); }
        ~Batch() { m_sheet.endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        MeetSheet &m_sheet;
    };

    // Data worked out from whole blocks of rows can be kept here by whoever works it
    // out: the meet file writer keeps each block's saved bytes, so that a save after
    // a make encodes one block rather than the whole sheet. A change to any row of a
    // block drops that block's memo; a change that can move rows and the end of a
    // batch drop them all.
    static constexpr int MemoBlockRows = 64;
    struct BlockMemo
    {
        QByteArray bytes;
        int rows = 0; // the rows of the block it was worked out from; 0: no memo
        quint32 flags = 0;
    };
    const BlockMemo *blockMemo(int block) const;
    void setBlockMemo(int block, BlockMemo memo) const;

signals:
    void itemChanged(int column, int row);
    void rowsChanged(int column);
    void currentChanged(int column, int row);
    void heightChanged(int column);
    void sheetReset();
    // A click selected the row (selectRow).
    void rowSelected(int column, int row);
    // The unit, the plan or the bar that is up changed.
    void barChanged();

private:
    // The row's text that a data column shows; null for the others.
    static QString VaulterRow::*fieldOf(Column column);
    void dropMemo(int row);
    void dropMemosFrom(int row);

    VaulterRow &mutableRow(int row);

    RowBlocks m_blocks; // every block full but the last, none empty
    int m_rowCount = 0;
    QStringList m_numbers; // one per row, where the rows go
    std::array<int, ColumnCount> m_current;
    std::array<int, ColumnCount> m_height;
    int m_vaulterCount = 0;
    int m_batchDepth = 0;
    mutable std::vector<BlockMemo> m_memos;
    JumpOrder m_jumpOrder;
    BarPlan m_plan;
    int m_barUp = 0;
};
