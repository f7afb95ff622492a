// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellTextPool.h"

#include <cstring>

namespace {

constexpr qsizetype LongestPooledText = 64;
constexpr qsizetype MostPooledChars = qsizetype(1) << 19;
constexpr qsizetype MostPooledTexts = qsizetype(1) << 15;

std::uint32_t hashOfText(const char16_t *chars, qsizetype size)
{
    std::uint32_t hash = 2166136261u;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ chars[i]) * 16777619u;
    return hash;
}

std::uint64_t headOfText(const char16_t *chars, qsizetype size)
{
    std::uint64_t head = 0;
    for (qsizetype i = 0; i < size && i < 4; ++i)
        head |= std::uint64_t(chars[i]) << (16 * i);
    return head;
}

void prefetch(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

// Never destroyed, so that no cell outlives its text, not even at exit.
CellTextPool &CellTextPool::program()
{
    static CellTextPool *const pool = new CellTextPool;
    return *pool;
}

// The slots of all seven fields are asked for before any is read, so that the
// memory fetches overlap rather than wait for one another.
void CellTextPool::cells(const std::array<QStringView, 7> &fields, std::array<QString, 7> &cells)
{
    std::array<std::uint32_t, 7> hashes;
    for (size_t f = 0; f < fields.size(); ++f) {
        hashes[f] = hashOfText(fields[f].utf16(), fields[f].size());
        prefetch(&m_slots[hashes[f] & m_mask]);
    }
    for (size_t f = 0; f < fields.size(); ++f)
        cells[f] = cell(fields[f], hashes[f]);
}

QString CellTextPool::cell(QStringView text, std::uint32_t hash)
{
    const qsizetype size = text.size();
    if (size == 0)
        return QString();
    if (size > LongestPooledText)
        return text.toString();
    const char16_t *chars = text.utf16();
    const std::uint64_t head = headOfText(chars, size);

    size_t index = hash & m_mask;
    for (; m_slots[index].size != 0; index = (index + 1) & m_mask) {
        const Slot &slot = m_slots[index];
        if (slot.head == head && slot.size == size &&
            (size <= 4 || std::memcmp(m_store + slot.offset + 4, chars + 4,
                                      size_t(size - 4) * sizeof(char16_t)) == 0)) {
            return stored(slot);
        }
    }
    // A lasting copy of the text and a terminating zero, while there is room.
    if (m_texts == MostPooledTexts || MostPooledChars - m_used < size + 1)
        return text.toString();
    if (!m_store)
        m_store = new char16_t[MostPooledChars];
    std::memcpy(m_store + m_used, chars, size_t(size) * sizeof(char16_t));
    m_store[m_used + size] = 0;
    Slot &slot = m_slots[index];
    slot = Slot{head, std::uint32_t(m_used), std::uint32_t(size)};
    m_used += size + 1;
    ++m_texts;
    QString cell = stored(slot);
    // At most half the slots in use keeps the probes short.
    if (m_texts * 2 > qsizetype(m_slots.size()))
        grow();
    return cell;
}

QString CellTextPool::stored(const Slot &slot) const
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(m_store + slot.offset),
                                qsizetype(slot.size));
}

void CellTextPool::grow()
{
    std::vector<Slot> larger(m_slots.size() * 2);
    const size_t mask = larger.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.size == 0)
            continue;
        size_t index = hashOfText(m_store + slot.offset, slot.size) & mask;
        while (larger[index].size != 0)
            index = (index + 1) & mask;
        larger[index] = slot;
    }
    m_slots = std::move(larger);
    m_mask = mask;
}
