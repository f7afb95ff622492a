// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// The texts of loaded cells, kept for the life of the program. A meet repeats its
// texts a great deal (a few dozen heights, a few hundred age codes, names entered
// again for each event) and the same meet is opened again and again, so each distinct
// text is stored once and a cell is a string that refers to it (QString::fromRawData).
// The store is never moved, freed or written over, so such a cell stays valid however
// long it is kept, past its sheet and every later load; making and dropping it neither
// allocates nor counts references, and writing to it copies it out first, as with any
// string. The pool is bounded: at most 32,768 texts in 1 MB, with a table of at most
// 1 MB. A longer text, and any new text once the pool is full, becomes a string of
// its own.
class CellTextPool
{
public:
    // The program's pool, held by one load at a time, whatever its thread.
    class Lease
    {
    public:
        Lease() : m_pool(program()), m_lock(m_pool.m_mutex) {}
        // The cells for the seven fields of one line.
        void cells(const std::array<QStringView, 7> &fields, std::array<QString, 7> &cells)
        {
            m_pool.cells(fields, cells);
        }

    private:
        CellTextPool &m_pool;
        std::lock_guard<std::mutex> m_lock;
    };

private:
    // The first four characters of a text sit in its slot, so that a short text,
    // and most others that do not match, are told apart without reading the store.
    struct Slot
    {
        std::uint64_t head = 0;   // the first four characters, the rest zero
        std::uint32_t offset = 0; // where the text starts in the store
        std::uint32_t size = 0;   // 0: free
    };

    static CellTextPool &program();

    void cells(const std::array<QStringView, 7> &fields, std::array<QString, 7> &cells);
    QString cell(QStringView text, std::uint32_t hash);
    QString stored(const Slot &slot) const;
    void grow();

    std::mutex m_mutex;
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    size_t m_mask = 1023;
    qsizetype m_texts = 0;
    // Made on first use and never moved, changed where cells refer to it, or freed.
    char16_t *m_store = nullptr;
    qsizetype m_used = 0;
};
