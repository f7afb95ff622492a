// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// The order in which the vaulters jump, kept beside the sheet's rows so that sorting
// the sheet to look at it does not lose it: each row carries a rank that moves with
// it. New rows jump last; a meet read from a file jumps in the order of its lines.
// Also remembers whom the last marks were for, so that the next vaulter up follows
// the one marked last.
class JumpOrder
{
public:
    // Row operations, as the sheet makes them.
    void append();
    void remove(int row);
    void clear();
    void swap(int i, int j);
    // After a sort: row k now holds what row rowAt[k] held.
    void reorder(const std::vector<int> &rowAt);
    // The rows as they stand become the jump order (a meet just read, or the sheet
    // arranged by the official).
    void reset(int rows);

    // The sheet's rows in jump order. Rows the order does not know of (added behind
    // its back) jump after the others in sheet order.
    std::vector<int> rowsInOrder(int rows) const;
    // Each row's rank: lower jumps earlier.
    std::vector<int> ranks(int rows) const;
    // True when the sheet shows the rows in jump order.
    bool isSheetOrder(int rows) const;

    // A mark was recorded for row, or the last one taken back.
    void noteMark(int row);
    void takeBackMark(int row);
    // The row marked last, or -1 when none is known (a meet just read).
    int lastMarkedRow() const;

private:
    std::vector<int> m_ranks; // per sheet row
    int m_nextRank = 0;
    // The ranks of the vaulters marked, the latest last; kept short.
    std::vector<int> m_marked;
};
