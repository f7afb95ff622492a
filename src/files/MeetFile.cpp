// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeetFile.h"

#include "files/AtomicFile.h"
#include "files/DataLocation.h"
#include "files/FileReading.h"
#include "sheet/MeetSheet.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr char16_t ByteOrderMark = 0xFEFF;

// Windows-1252 for the bytes 0x80 to 0x9F; the five bytes it leaves undefined map
// to the control characters of the same code, so every byte reads back as itself.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// The Windows-1252 byte of a character, or -1 when it has none.
int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// The length of the leading run of bytes below 0x80, taken eight at a time.
qsizetype asciiPrefix(const char *data, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080u)
            break;
    }
    while (i < n && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    return i;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            i += asciiPrefix(bytes.constData() + i, n - i);
            continue;
        }
        int length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

// The fields of a line, in their order.
constexpr QString VaulterRow::*SavedFields[] = {
    &VaulterRow::name,        &VaulterRow::ageCode,          &VaulterRow::heightText,
    &VaulterRow::centimetres, &VaulterRow::gradedHeightText, &VaulterRow::gradedCentimetres,
    &VaulterRow::record,
};
constexpr size_t SavedFieldCount = std::size(SavedFields);

// Every row as seven fields joined by ">" and ending in CR LF, in jump order. A
// row past the last one saves empty fields, as item() reads it.
QString sheetText(const MeetSheet &sheet)
{
    QString text;
    const int rows = sheet.vaulterCount();
    for (int row : sheet.jumpOrder().rowsInOrder(rows)) {
        const VaulterRow &vaulter = sheet.row(row);
        bool first = true;
        for (const auto field : SavedFields) {
            if (!first)
                text += QLatin1Char('>');
            first = false;
            text += vaulter.*field;
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

constexpr quint32 AsciiBlock = 1;
constexpr quint32 Utf8Block = 2; // the bytes also form valid UTF-8

// Rows first to first + count - 1 as Windows-1252 lines, with their flags; false when
// a character has no Windows-1252 byte.
bool encodeRows(const MeetSheet &sheet, int first, int count, MeetSheet::BlockMemo &memo)
{
    // A row past the last one saves its fields empty, as item() reads it.
    const int filled = qMin(first + count, sheet.rowCount());
    qsizetype length = qsizetype(count) * qsizetype(SavedFieldCount - 1 + 2);
    for (int row = first; row < filled; ++row) {
        const VaulterRow &vaulter = sheet.row(row);
        for (const auto field : SavedFields)
            length += (vaulter.*field).size();
    }
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    bool ascii = true;
    for (int row = first; row < first + count; ++row) {
        const VaulterRow &vaulter = sheet.row(row);
        for (size_t f = 0; f < SavedFieldCount; ++f) {
            if (f > 0)
                *out++ = '>';
            if (row >= filled)
                continue;
            const QString &cell = vaulter.*SavedFields[f];
            const auto *in = reinterpret_cast<const char16_t *>(cell.constData());
            const qsizetype size = cell.size();
            for (qsizetype i = 0; i < size; ++i) {
                const char16_t c = in[i];
                if (c < 0x80) {
                    out[i] = char(c);
                    continue;
                }
                const int b = windows1252Byte(c);
                if (b < 0)
                    return false;
                out[i] = char(b);
                ascii = false;
            }
            out += size;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    memo.flags = ascii ? AsciiBlock | Utf8Block : isValidUtf8(bytes) ? Utf8Block : 0;
    memo.bytes = std::move(bytes);
    memo.rows = count;
    return true;
}

// The number column's text for row number n, " 1", " 2" and so on, as the signed
// number form writes a whole positive number. Every load needs the same texts, so
// they are made once, in blocks as far as a load reaches, and kept for the life of
// the program; the strings refer to that storage and never allocate or count.
QString rowNumberText(int number)
{
    constexpr int BlockSize = 1024;
    constexpr int Blocks = (MeetSheet::MaxRows + BlockSize) / BlockSize;
    constexpr int TextSize = 8; // " 32767" and a terminating zero
    static std::once_flag made[Blocks];
    static char16_t *blocks[Blocks];

    const int block = number / BlockSize;
    if (number < 1 || block >= Blocks) {
        char digits[16];
        digits[0] = ' ';
        const auto end = std::to_chars(digits + 1, digits + sizeof digits, number).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    std::call_once(made[block], [block] {
        auto *texts = new char16_t[BlockSize * TextSize]();
        for (int i = 0; i < BlockSize; ++i) {
            char digits[TextSize];
            const auto end =
                std::to_chars(digits, digits + sizeof digits - 1, block * BlockSize + i).ptr;
            char16_t *text = texts + i * TextSize;
            text[0] = u' ';
            for (const char *d = digits; d != end; ++d)
                *++text = char16_t(*d);
        }
        blocks[block] = texts;
    });
    const char16_t *text = blocks[block] + (number % BlockSize) * TextSize;
    qsizetype size = 1;
    while (text[size] != 0)
        ++size;
    return QString::fromRawData(reinterpret_cast<const QChar *>(text), size);
}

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
    static constexpr qsizetype LongestText = 64;
    static constexpr qsizetype MostChars = qsizetype(1) << 19;
    static constexpr qsizetype MostTexts = qsizetype(1) << 15;

    // The first four characters of a text sit in its slot, so that a short text,
    // and most others that do not match, are told apart without reading the store.
    struct Slot
    {
        std::uint64_t head = 0;   // the first four characters, the rest zero
        std::uint32_t offset = 0; // where the text starts in the store
        std::uint32_t size = 0;   // 0: free
    };

    // Never destroyed, so that no cell outlives its text, not even at exit.
    static CellTextPool &program()
    {
        static CellTextPool *const pool = new CellTextPool;
        return *pool;
    }

    static std::uint32_t hashOf(const char16_t *chars, qsizetype size)
    {
        std::uint32_t hash = 2166136261u;
        for (qsizetype i = 0; i < size; ++i)
            hash = (hash ^ chars[i]) * 16777619u;
        return hash;
    }

    static std::uint64_t headOf(const char16_t *chars, qsizetype size)
    {
        std::uint64_t head = 0;
        for (qsizetype i = 0; i < size && i < 4; ++i)
            head |= std::uint64_t(chars[i]) << (16 * i);
        return head;
    }

    // The slots of all seven fields are asked for before any is read, so that the
    // memory fetches overlap rather than wait for one another.
    void cells(const std::array<QStringView, 7> &fields, std::array<QString, 7> &cells)
    {
        std::array<std::uint32_t, 7> hashes;
        for (size_t f = 0; f < fields.size(); ++f) {
            hashes[f] = hashOf(fields[f].utf16(), fields[f].size());
            prefetch(&m_slots[hashes[f] & m_mask]);
        }
        for (size_t f = 0; f < fields.size(); ++f)
            cells[f] = cell(fields[f], hashes[f]);
    }

    static void prefetch(const void *address)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(address);
#else
        Q_UNUSED(address);
#endif
    }

    QString cell(QStringView text, std::uint32_t hash)
    {
        const qsizetype size = text.size();
        if (size == 0)
            return QString();
        if (size > LongestText)
            return text.toString();
        const char16_t *chars = text.utf16();
        const std::uint64_t head = headOf(chars, size);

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
        if (m_texts == MostTexts || MostChars - m_used < size + 1)
            return text.toString();
        if (!m_store)
            m_store = new char16_t[MostChars];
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

    QString stored(const Slot &slot) const
    {
        return QString::fromRawData(reinterpret_cast<const QChar *>(m_store + slot.offset),
                                    qsizetype(slot.size));
    }

    void grow()
    {
        std::vector<Slot> larger(m_slots.size() * 2);
        const size_t mask = larger.size() - 1;
        for (const Slot &slot : m_slots) {
            if (slot.size == 0)
                continue;
            size_t index = hashOf(m_store + slot.offset, slot.size) & mask;
            while (larger[index].size != 0)
                index = (index + 1) & mask;
            larger[index] = slot;
        }
        m_slots = std::move(larger);
        m_mask = mask;
    }

    std::mutex m_mutex;
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    size_t m_mask = 1023;
    qsizetype m_texts = 0;
    // Made on first use and never moved, changed where cells refer to it, or freed.
    char16_t *m_store = nullptr;
    qsizetype m_used = 0;
};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace MeetFile {

QList<QByteArray> encodeSheetInParts(const MeetSheet &sheet)
{
    const int rows = sheet.vaulterCount();
    // The lines go in jump order, so that the file keeps it whatever order the
    // sheet shows. A sheet sorted to look at is written whole.
    if (!sheet.jumpOrder().isSheetOrder(rows))
        return {encodeText(sheetText(sheet))};
    constexpr int BlockRows = MeetSheet::MemoBlockRows;
    const int blocks = (rows + BlockRows - 1) / BlockRows;

    // A make changes one row and saves every row: only the blocks changed since the
    // last save are encoded again. Each block knows whether its bytes are plain
    // ASCII and whether they form valid UTF-8; a line ends in CR LF, so no UTF-8
    // sequence runs from one block into the next, and the whole file is valid UTF-8
    // exactly when every block is.
    bool ascii = true;
    bool validUtf8 = true;
    for (int block = 0; block < blocks; ++block) {
        const int first = block * BlockRows;
        const int count = qMin(BlockRows, rows - first);
        const MeetSheet::BlockMemo *memo = sheet.blockMemo(block);
        if (!memo || memo->rows != count) {
            MeetSheet::BlockMemo fresh;
            // A character beyond Windows-1252 makes the whole file UTF-8.
            if (!encodeRows(sheet, first, count, fresh))
                return {encodeText(sheetText(sheet))};
            sheet.setBlockMemo(block, std::move(fresh));
            memo = sheet.blockMemo(block);
        }
        ascii = ascii && (memo->flags & AsciiBlock);
        validUtf8 = validUtf8 && (memo->flags & Utf8Block);
    }
    // Windows-1252 bytes that happen to form valid UTF-8 would read back as other
    // characters, so such a sheet goes out as UTF-8, exactly as encodeText does it.
    if (!ascii && validUtf8)
        return {encodeText(sheetText(sheet))};

    // The kept blocks themselves, shared rather than copied.
    QList<QByteArray> parts;
    parts.reserve(blocks);
    for (int block = 0; block < blocks; ++block)
        parts.append(sheet.blockMemo(block)->bytes);
    return parts;
}

QByteArray encodeSheet(const MeetSheet &sheet)
{
    const QList<QByteArray> parts = encodeSheetInParts(sheet);
    if (parts.size() == 1)
        return parts.front();
    qsizetype length = 0;
    for (const QByteArray &part : parts)
        length += part.size();
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QByteArray &part : parts) {
        std::memcpy(out, part.constData(), size_t(part.size()));
        out += part.size();
    }
    return bytes;
}

QByteArray encodeText(const QString &text)
{
    const qsizetype length = text.size();
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    bool fits = true;
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        const int b = windows1252Byte(c);
        if (b < 0) {
            fits = false;
            break;
        }
        out[i] = char(b);
        ascii = false;
    }
    // Windows-1252 bytes that happen to form valid UTF-8 would read back as other
    // characters, so such a text goes out as UTF-8 too.
    if (fits && (ascii || !isValidUtf8(bytes)))
        return bytes;

    QByteArray utf8 = text.toUtf8();
    // The reader drops one byte order mark at the start; keep a leading one alive.
    if (text.startsWith(QChar(ByteOrderMark)))
        utf8.prepend("\xEF\xBB\xBF");
    return utf8;
}

QString decodeText(const QByteArray &bytes)
{
    if (asciiPrefix(bytes.constData(), bytes.size()) == bytes.size())
        return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes)) {
        // One byte order mark at the start marks the file; any further one is text.
        // QString::fromUtf8 would drop one more, so the decoder is told to keep it.
        QByteArrayView body(bytes);
        if (body.startsWith("\xEF\xBB\xBF"))
            body = body.sliced(3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(body);
    }
    // Windows-1252 is Latin-1 apart from 0x80 to 0x9F.
    QString text = QString::fromLatin1(bytes);
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();
    QChar *out = nullptr;
    for (qsizetype i = asciiPrefix(data, n); i < n; i += asciiPrefix(data + i, n - i)) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0xA0) {
            if (!out)
                out = text.data();
            out[i] = QChar(Windows1252High[b - 0x80]);
        }
        ++i;
    }
    return text;
}

std::array<QString, 7> splitLine(const QString &line)
{
    return splitLine(QStringView(line));
}

std::array<QString, 7> splitLine(QStringView line)
{
    const std::array<QStringView, 7> views = splitFields(line);
    std::array<QString, 7> fields;
    for (size_t i = 0; i < views.size(); ++i)
        fields[i] = views[i].toString();
    return fields;
}

std::array<QStringView, 7> splitFields(QStringView line)
{
    const qsizetype length = line.size();
    const char16_t *chars = line.utf16();
    // Positions count from 1. The first ">" at or after p; the last position when
    // none comes before it; p itself when p is already the last position or beyond.
    auto scan = [&](qsizetype p) {
        if (p >= length)
            return p;
        for (qsizetype k = p; k < length; ++k) {
            if (chars[k - 1] == u'>')
                return k;
        }
        return length;
    };
    // A character outside the BMP takes two positions; a field that ends where the
    // scan dropped the last character never keeps half of it.
    auto whole = [](QStringView text) {
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        return text;
    };
    // The characters strictly between two positions; empty past the end of the line.
    auto between = [&](qsizetype after, qsizetype before) {
        if (after >= length || before - after <= 1)
            return QStringView();
        return whole(line.sliced(after, before - after - 1));
    };

    std::array<QStringView, 7> fields;
    qsizetype separator = 0;
    for (int i = 0; i < 6; ++i) {
        const qsizetype next = scan(separator + 1);
        fields[i] = between(separator, next);
        separator = next;
    }
    // The whole record, however many heights it holds: cut short, it would lose the
    // last jumps of a long meet and grade the vaulter on an earlier bar.
    QStringView record;
    if (separator < length)
        record = line.sliced(separator);
    // Blanks at both ends go, and nothing else.
    while (!record.isEmpty() && record.front() == QLatin1Char(' '))
        record = record.sliced(1);
    while (!record.isEmpty() && record.back() == QLatin1Char(' '))
        record.chop(1);
    fields[6] = record;
    return fields;
}

} // namespace MeetFile

FileResult SaveMeet(const MeetSheet &sheet, const QString &name, const QDate &today)
{
    const QString path = name.isEmpty() ? DataLocation::datedMeetPath(today) : name;
    const QList<QByteArray> parts = MeetFile::encodeSheetInParts(sheet);

    if (writeFileAtomically(path, parts).ok)
        return FileResult::success();
    // Most often the data directory does not exist yet.
    QDir().mkpath(DataLocation::dataDirectory());
    return writeFileAtomically(path, parts);
}

namespace MeetFile {

MeetRows readRows(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    const qsizetype end = text.size();
    const QStringView all(text);

    qsizetype lines = 1;
    for (const char *p = bytes.constData(), *last = p + bytes.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', size_t(last - p)))) != nullptr; ++p)
        ++lines;
    MeetRows read;
    read.rows.reserve(qMin<qsizetype>(lines, MeetSheet::MaxRows));
    CellTextPool::Lease pool;
    std::array<QString, 7> cells;
    for (qsizetype start = 0; start < end;) {
        if (read.rows.size() == MeetSheet::MaxRows) {
            read.tooMany = true;
            break;
        }
        qsizetype stop = all.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = stop < 0 ? end : stop + 1;
        if (stop < 0)
            stop = end;
        // A CR before the LF, or a CR that ends the file, belongs to the line end.
        if (stop > start && all.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        pool.cells(splitFields(all.sliced(start, stop - start)), cells);
        read.rows.append(VaulterRow{std::move(cells[0]), std::move(cells[1]), std::move(cells[2]),
                                    std::move(cells[3]), std::move(cells[4]), std::move(cells[5]),
                                    std::move(cells[6])});
        start = next;
    }
    return read;
}

void fillSheet(MeetSheet &sheet, QList<VaulterRow> rows)
{
    const MeetSheet::Batch batch(sheet);
    sheet.ClearSheet();
    const int count = int(rows.size());
    QStringList numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers.append(rowNumberText(n));
    // The lines are in jump order.
    sheet.setRows(std::move(rows), std::move(numbers));
    sheet.setVaulterCount(count);
    sheet.SizeColumns();
}

} // namespace MeetFile

FileResult LoadMeet(MeetSheet &sheet, const QString &name)
{
    if (name.isEmpty())
        return FileResult::success();

    // A file that cannot be opened leaves the sheet as it is: the official keeps the
    // meet on screen and is told why.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::failure(
            QStringLiteral("Could not open %1: %2").arg(nativePath(name), file.errorString()));
    }

    QByteArray bytes;
    const FileResult read = readWholeFile(file, bytes);
    file.close();
    if (!read.ok) {
        // Only lines that arrived whole become rows.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    MeetFile::MeetRows meet = MeetFile::readRows(bytes);
    const int n = int(meet.rows.size());
    MeetFile::fillSheet(sheet, std::move(meet.rows));

    if (!read.ok) {
        return FileResult::failure(
            QStringLiteral("Could not read all of %1: %2; the first %3 rows were loaded")
                .arg(nativePath(name), read.error, QString::number(n)));
    }
    if (meet.tooMany) {
        return FileResult::failure(
            QStringLiteral("%1 holds more than %2 rows, the most the sheet can take; only "
                           "the first %2 were loaded")
                .arg(nativePath(name), QString::number(n)));
    }
    return FileResult::success();
}
