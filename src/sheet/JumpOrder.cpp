// SPDX-License-Identifier: GPL-3.0-or-later
#include "JumpOrder.h"

#include <algorithm>
#include <numeric>

namespace {

// Enough to take back a run of marks one by one.
constexpr size_t MarksKept = 256;

} // namespace

// Ranks come from a counter that only rises until clear or reset, so a new row ranks after every
// row already known and no two known rows share a rank.
void JumpOrder::append()
{
    m_ranks.push_back(m_nextRank++);
}

void JumpOrder::remove(int row)
{
    if (row < 0 || size_t(row) >= m_ranks.size())
        return;
    const int rank = m_ranks[size_t(row)];
    m_ranks.erase(m_ranks.begin() + row);
    // The vaulter leaves, so every mark held for its rank goes too; the other rows keep their
    // ranks, and their order among themselves does not change.
    std::erase(m_marked, rank);
}

void JumpOrder::clear()
{
    m_ranks.clear();
    m_marked.clear();
    m_nextRank = 0;
}

void JumpOrder::swap(int i, int j)
{
    if (i < 0 || j < 0 || size_t(i) >= m_ranks.size() || size_t(j) >= m_ranks.size())
        return;
    std::swap(m_ranks[size_t(i)], m_ranks[size_t(j)]);
}

void JumpOrder::reorder(const std::vector<int> &rowAt)
{
    if (rowAt.size() > m_ranks.size())
        return;
    // Starting from a copy keeps the rows past the end of rowAt at their own ranks; each of the
    // first rowAt.size() rows takes the rank of the row it came from. For example, ranks [5,6,7]
    // with rowAt [2,0,1] give [7,5,6].
    std::vector<int> moved(m_ranks);
    for (size_t k = 0; k < rowAt.size(); ++k)
        moved[k] = m_ranks[size_t(rowAt[k])];
    m_ranks = std::move(moved);
}

void JumpOrder::reset(int rows)
{
    // The marks keep pointing at the same vaulters under their new ranks.
    const std::vector<int> old = m_ranks;
    m_ranks.resize(size_t(std::max(rows, 0)));
    // The rows get ranks 0 to rows-1 in sheet order, so 3 rows give [0,1,2] and the next new row
    // gets rank 3.
    std::iota(m_ranks.begin(), m_ranks.end(), 0);
    m_nextRank = int(m_ranks.size());
    std::vector<int> marked;
    // A mark held for the rank at old row r becomes rank r, which now belongs to that same row;
    // marks for vaulters no longer within the first rows rows are dropped.
    for (int rank : m_marked) {
        const auto at = std::find(old.begin(), old.end(), rank);
        if (at != old.end() && size_t(at - old.begin()) < m_ranks.size())
            marked.push_back(int(at - old.begin()));
    }
    m_marked = std::move(marked);
}

std::vector<int> JumpOrder::ranks(int rows) const
{
    std::vector<int> result(size_t(std::max(rows, 0)));
    for (size_t r = 0; r < result.size(); ++r)
        result[r] = r < m_ranks.size() ? m_ranks[r] : m_nextRank + int(r);
    return result;
}

std::vector<int> JumpOrder::rowsInOrder(int rows) const
{
    const std::vector<int> rank = ranks(rows);
    std::vector<int> order(rank.size());
    std::iota(order.begin(), order.end(), 0);
    // Unsorted, the sheet is in jump order already: nothing to sort.
    if (std::is_sorted(rank.begin(), rank.end()))
        return order;
    // The sort is stable and orders row indices by rank, so ranks [2,0,1] give the order [1,2,0].
    std::stable_sort(order.begin(), order.end(),
                     [&rank](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
    return order;
}

bool JumpOrder::isSheetOrder(int rows) const
{
    const std::vector<int> rank = ranks(rows);
    return std::is_sorted(rank.begin(), rank.end());
}

void JumpOrder::noteMark(int row)
{
    if (row < 0 || size_t(row) >= m_ranks.size())
        return;
    m_marked.push_back(m_ranks[size_t(row)]);
    // Only the latest MarksKept ranks are kept, and the oldest are dropped first.
    if (m_marked.size() > MarksKept)
        m_marked.erase(m_marked.begin(), m_marked.begin() + (m_marked.size() - MarksKept));
}

void JumpOrder::takeBackMark(int row)
{
    // Only the latest mark is taken back, and only when it was for this row's vaulter; otherwise
    // nothing changes.
    if (row >= 0 && size_t(row) < m_ranks.size() && !m_marked.empty() &&
        m_marked.back() == m_ranks[size_t(row)])
        m_marked.pop_back();
}

int JumpOrder::lastMarkedRow() const
{
    if (m_marked.empty())
        return -1;
    // A mark names a rank, so the row is looked up where that rank sits now; the result is -1 when
    // no row holds it.
    const auto at = std::find(m_ranks.begin(), m_ranks.end(), m_marked.back());
    return at == m_ranks.end() ? -1 : int(at - m_ranks.begin());
}
