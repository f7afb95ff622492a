// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetSorter.h"

#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Ranks that order rows exactly as `before` does: row a gets a smaller rank than
// row b when a goes before b, and equal ranks when neither does.
template <typename Key, typename Before>
std::vector<quint32> ranksOf(const std::vector<Key> &keys, Before before)
{
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return before(keys[size_t(a)], keys[size_t(b)]); });
    std::vector<quint32> ranks(keys.size());
    quint32 rank = 0;
    for (size_t k = 0; k < byKey.size(); ++k) {
        if (k > 0 && before(keys[size_t(byKey[k - 1])], keys[size_t(byKey[k])]))
            ++rank;
        ranks[size_t(byKey[k])] = rank;
    }
    return ranks;
}

// Each row's key read once per sort.
std::vector<quint32> ranksOf(const MeetSheet &sheet, int n, SortKey key)
{
    if (key == SortKey::Height || key == SortKey::GradedHeight) {
        const auto field =
            key == SortKey::Height ? &VaulterRow::centimetres : &VaulterRow::gradedCentimetres;
        std::vector<double> heights(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            heights[size_t(r)] = Text::textToNumber(sheet.row(r).*field);
        return ranksOf(heights, [](double a, double b) { return a > b; });
    }
    const auto field = key == SortKey::Name ? &VaulterRow::name : &VaulterRow::ageCode;
    std::vector<QString> texts(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        texts[size_t(r)] = Text::upperCase(sheet.row(r).*field);
    return ranksOf(texts,
                   [](const QString &a, const QString &b) { return Text::compareText(a, b) < 0; });
}

} // namespace

std::optional<SortKey> sortKeyNamed(const QString &word)
{
    static const std::pair<const char *, SortKey> words[] = {
        {"name", SortKey::Name},      {"age", SortKey::AgeCode},
        {"height", SortKey::Height},  {"graded", SortKey::GradedHeight},
        {"jump", SortKey::JumpOrder},
    };
    for (const auto &[name, key] : words) {
        if (word == QLatin1String(name))
            return key;
    }
    return std::nullopt;
}

void sortSheet(MeetSheet &sheet, SortKey key)
{
    // VaulterCount rows, but never past the last row.
    const int n = std::min(sheet.vaulterCount(), sheet.rowCount());
    if (n < 2)
        return;

    // Each position holds its row's rank in the upper half and the row's original
    // index in the lower half, so that an exchange of two rows is an exchange of
    // two integers. An entry is below another's rank part (its lower half
    // cleared) exactly when its rank is lower.
    std::vector<quint32> ranks;
    if (key == SortKey::JumpOrder) {
        for (int rank : sheet.jumpOrder().ranks(n))
            ranks.push_back(quint32(rank));
    } else {
        ranks = ranksOf(sheet, n, key);
    }
    std::vector<quint64> entries(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        entries[size_t(r)] = quint64(ranks[size_t(r)]) << 32 | quint32(r);
    constexpr quint64 RankPart = ~quint64(0xffffffffu);

    // The exchange sort itself; position i's entry and its rank stay in registers
    // for the pass. How often a pass exchanges depends on the keys: with the many
    // ties of a real meet (heights on three-inch steps, repeated age codes) only a
    // row that beats the best so far is exchanged, a few per pass, and a branch
    // costs next to nothing. With mostly distinct keys some four comparisons in ten
    // exchange, no branch predictor can guess which, and the exchange is better
    // done with a mask. Each pass counts its exchanges and the next pass takes the
    // way that suits that rate; both ways do exactly the same exchanges.
    quint64 *entry = entries.data();
    bool masked = false;
    for (int i = 0; i < n - 1; ++i) {
        quint64 best = entry[i];
        quint64 bestRank = best & RankPart;
        quint64 exchanges = 0;
        if (masked) {
            for (int j = i + 1; j < n; ++j) {
                const quint64 candidate = entry[j];
                const quint64 goesBefore = -quint64(candidate < bestRank);
                entry[j] = (best & goesBefore) | (candidate & ~goesBefore);
                best = (candidate & goesBefore) | (best & ~goesBefore);
                bestRank = std::min(bestRank, candidate & RankPart);
                exchanges -= goesBefore;
            }
        } else {
            for (int j = i + 1; j < n; ++j) {
                const quint64 candidate = entry[j];
                if (candidate < bestRank) [[unlikely]] {
                    entry[j] = best;
                    best = candidate;
                    bestRank = candidate & RankPart;
                    ++exchanges;
                }
            }
        }
        entry[i] = best;
        // More than one exchange in eight comparisons: mispredicted branches would
        // cost more than the mask.
        masked = exchanges * 8 > quint64(n - 1 - i);
    }

    std::vector<int> rowAt(static_cast<size_t>(n));
    bool moved = false;
    for (int k = 0; k < n; ++k) {
        rowAt[size_t(k)] = int(quint32(entries[size_t(k)]));
        moved = moved || rowAt[size_t(k)] != k;
    }
    if (!moved)
        return;

    // One reorder with no signal per cell; the current items, and so the height
    // editor, stay where they are, now over another vaulter.
    sheet.reorderRows(rowAt);
}
