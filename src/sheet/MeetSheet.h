// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/JumpOrder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The roster: twelve parallel columns of text in which row k is item k of every
// column. Each column has its own current item. The height editor that SelectRow
// lays over the current row's feet cell lives here too: what it shows and what a
// confirmed edit does to the row, the same with or without a window. The text
// being typed belongs to the window until the edit is confirmed.
class MeetSheet : public QObject
{
    Q_OBJECT

public:
    enum Column {
        lstDelete,
        lstNumbers,
        lstName,
        lstAge,
        lstFeet,
        lstMetric,
        lstGFeet,
        lstGMetric,
        lstMake,
        lstMiss,
        lstUndo,
        lstRecord,
    };
    static constexpr int ColumnCount = 12;

    // The seven columns that hold a vaulter's data and move with the row when the
    // sheet sorts: the number, the marker columns and Del stay where they are.
    static constexpr std::array<Column, 7> RowDataColumns = {
        lstName, lstAge, lstRecord, lstFeet, lstMetric, lstGMetric, lstGFeet};
    // The same seven in the order of the fields of a meet file line.
    static constexpr std::array<Column, 7> FileColumns = {
        lstName, lstAge, lstFeet, lstMetric, lstGFeet, lstGMetric, lstRecord};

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

    // Column operations.
    int count(Column column) const { return int(m_items[column].size()); }
    QString item(Column column, int row) const;
    const QStringList &items(Column column) const { return m_items[column]; }
    void setItem(Column column, int row, const QString &text);
    void appendItem(Column column, const QString &text);
    void removeItem(Column column, int row);
    void clearColumn(Column column);
    int currentItem(Column column) const { return m_current[column]; }
    void setCurrentItem(Column column, int row);
    int columnHeight(Column column) const { return m_height[column]; }
    void setColumnHeight(Column column, int twips);

    // The row current in the data columns, or -1.
    int currentRow() const;

    // Sheet procedures.
    void SizeColumns();
    void ClearSheet();
    void SelectRow(Column source);

    // Exchanges items i and j of the seven columns that move with their row.
    void SwapRows(int i, int j);

    // The order in which the vaulters jump, whatever order the sheet shows. It
    // follows the rows as lstName gains, loses and swaps them; whoever moves rows by
    // raw access (a sort, a load) tells it.
    const JumpOrder &jumpOrder() const { return m_jumpOrder; }
    JumpOrder &jumpOrder() { return m_jumpOrder; }

    // The height editor (txtChangeHeight).
    bool editorVisible() const { return m_editorVisible; }
    int editorTop() const { return m_editorTop; }
    // The row the editor was last laid over.
    int editorRow() const { return m_editorRow; }
    // The height the editor shows: the current row's, or the last confirmed edit.
    QString editorText() const { return m_editorText; }
    // A confirmed edit of the height (Enter, or leaving the editor): runs
    // ApplyHeightEdit when the text differs from what the editor holds. Nothing
    // calls it per keystroke.
    void setEditorText(const QString &text);
    void ApplyHeightEdit();
    // Shows the current row's height in the editor without counting as an edit:
    // once rows have moved under it, the editor must not carry the height of the
    // vaulter who was there before into the one who is there now.
    void followCurrentRowInEditor();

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

    // Raw access for whole-sheet algorithms that run inside a Batch.
    QStringList &mutableItems(Column column);

    // Data worked out from whole blocks of rows can be kept here by whoever works it
    // out: the meet file writer keeps each block's saved bytes, so that a save after
    // a make encodes one block rather than the whole sheet. A change to any row of a
    // block drops that block's memo; a change that can move rows, raw access and the
    // end of a batch drop them all.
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
    void editorChanged();
    void editorFocusRequested();

private:
    void hideEditorWhenNoRowIsCurrent();
    void dropMemo(int row);
    void dropMemosFrom(int row);

    std::array<QStringList, ColumnCount> m_items;
    std::array<int, ColumnCount> m_current;
    std::array<int, ColumnCount> m_height;
    int m_vaulterCount = 0;
    bool m_editorVisible = false;
    int m_editorTop = EditorDesignTop;
    int m_editorRow = -1;
    QString m_editorText = QStringLiteral("Text1");
    int m_batchDepth = 0;
    mutable std::vector<BlockMemo> m_memos;
    JumpOrder m_jumpOrder;
};
