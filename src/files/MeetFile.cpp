// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeetFile.h"

#include "files/AtomicFile.h"
#include "files/CellTextPool.h"
#include "files/DataLocation.h"
#include "files/FileReading.h"
#include "files/RowNumberText.h"
#include "sheet/MeetSheet.h"
#include "text/FileTextCodec.h"
#include "text/Utf8Check.h"
#include "text/Windows1252.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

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
                const int b = Text::windows1252Byte(c);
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
    memo.flags = ascii ? AsciiBlock | Utf8Block : Text::isValidUtf8(bytes) ? Utf8Block : 0;
    memo.bytes = std::move(bytes);
    memo.rows = count;
    return true;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace MeetFile {

// The rows alone, without the settings line.
QList<QByteArray> encodeRowsInParts(const MeetSheet &sheet);

QByteArray settingsLine(const MeetSheet &sheet)
{
    const BarPlan &plan = sheet.barPlan();
    if (sheet.heightUnit() == HeightUnit::FeetInches && plan.isEmpty())
        return {};
    QString settings = QStringLiteral("unit=") + heightUnitKey(sheet.heightUnit());
    if (!plan.isEmpty())
        settings += QStringLiteral("; plan=") + plan.toText();
    if (sheet.barUp() > 0)
        settings += QStringLiteral("; bar=") + plan.barText(sheet.barUp());
    return (SettingsName + QLatin1Char('>') + SettingsAgeCode + QStringLiteral(">>>>>") + settings +
            QStringLiteral("\r\n"))
        .toLatin1();
}

QList<QByteArray> encodeSheetInParts(const MeetSheet &sheet)
{
    QList<QByteArray> parts = encodeRowsInParts(sheet);
    const QByteArray settings = settingsLine(sheet);
    if (!settings.isEmpty())
        parts.append(settings);
    return parts;
}

QList<QByteArray> encodeRowsInParts(const MeetSheet &sheet)
{
    const int rows = sheet.vaulterCount();
    // The lines go in jump order, so that the file keeps it whatever order the
    // sheet shows. A sheet sorted to look at is written whole.
    if (!sheet.jumpOrder().isSheetOrder(rows))
        return {Text::encodeFileText(sheetText(sheet))};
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
                return {Text::encodeFileText(sheetText(sheet))};
            sheet.setBlockMemo(block, std::move(fresh));
            memo = sheet.blockMemo(block);
        }
        ascii = ascii && (memo->flags & AsciiBlock);
        validUtf8 = validUtf8 && (memo->flags & Utf8Block);
    }
    // Windows-1252 bytes that happen to form valid UTF-8 would read back as other
    // characters, so such a sheet goes out as UTF-8, exactly as encodeText does it.
    if (!ascii && validUtf8)
        return {Text::encodeFileText(sheetText(sheet))};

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

namespace {

// The settings a settings line's last field holds: "unit=m; plan=...; bar=...".
// Anything it does not know is left as the defaults.
void readSettings(QStringView field, MeetRows &read)
{
    QString plan;
    QString bar;
    for (QStringView item : field.split(QLatin1Char(';'))) {
        item = item.trimmed();
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringView key = item.first(equals);
        const QStringView value = item.sliced(equals + 1);
        if (key == u"unit")
            read.unit = heightUnitFromKey(value).value_or(HeightUnit::FeetInches);
        else if (key == u"plan")
            plan = value.toString();
        else if (key == u"bar")
            bar = value.toString();
    }
    read.plan = BarPlan::fromText(plan, read.unit).value_or(BarPlan(read.unit, 0, {}));
    read.barUp = read.plan.stepsOf(bar).value_or(0);
}

} // namespace

void applySettings(MeetSheet &sheet, const MeetRows &read)
{
    sheet.setHeightUnit(read.unit);
    sheet.setBarPlan(read.plan);
    sheet.setBarUp(read.barUp);
}

MeetRows readRows(const QByteArray &bytes)
{
    const QString text = Text::decodeFileText(bytes);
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
    const char16_t *chars = all.utf16();
    int lineNumber = 0;
    for (qsizetype start = 0; start < end;) {
        ++lineNumber;
        qsizetype stop = start;
        int separators = 0;
        while (stop < end && chars[stop] != u'\n' && chars[stop] != u'\r') {
            separators += chars[stop] == u'>';
            ++stop;
        }
        // CR LF, LF or a lone CR ends the line.
        qsizetype next = stop + 1;
        if (stop < end && chars[stop] == u'\r' && next < end && chars[next] == u'\n')
            ++next;
        if (separators > 6) {
            read.crowdedLine = lineNumber;
            break;
        }
        std::array<QStringView, 7> fields = splitFields(all.sliced(start, stop - start));
        if (fields[1] == SettingsAgeCode) {
            readSettings(fields[6], read);
            start = qMin(next, end);
            continue;
        }
        if (read.rows.size() == MeetSheet::MaxRows) {
            read.tooMany = true;
            break;
        }
        for (QStringView &field : fields) {
            if (field.size() <= LongestField)
                continue;
            field.truncate(field.at(LongestField - 1).isHighSurrogate() ? LongestField - 1
                                                                        : LongestField);
            if (read.cutLine == 0)
                read.cutLine = lineNumber;
        }
        pool.cells(fields, cells);
        read.rows.append(VaulterRow{std::move(cells[0]), std::move(cells[1]), std::move(cells[2]),
                                    std::move(cells[3]), std::move(cells[4]), std::move(cells[5]),
                                    std::move(cells[6])});
        start = qMin(next, end);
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

MeetLoad LoadMeet(MeetSheet &sheet, const QString &name)
{
    if (name.isEmpty())
        return {};

    // A file that cannot be opened leaves the sheet as it is: the official keeps the
    // meet on screen and is told why. So does a pipe, a device or a file larger than
    // any meet, which are never read at all.
    QByteArray bytes;
    const PlainFileRead read =
        readPlainFile(name, MeetFile::LargestFile, QStringLiteral("a meet file"), bytes);
    if (!read.ok && !read.partial)
        return {read};
    if (!read.ok) {
        // Only lines that arrived whole become rows.
        bytes.truncate(qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    }
    MeetFile::MeetRows meet = MeetFile::readRows(bytes);
    if (meet.crowdedLine > 0) {
        return {FileResult::failure(
            QStringLiteral("%1 is not a meet file as Vaultrix writes it: line %2 holds more than "
                           "seven fields separated by \">\"")
                .arg(nativePath(name), QString::number(meet.crowdedLine)))};
    }
    const int n = int(meet.rows.size());
    MeetFile::fillSheet(sheet, std::move(meet.rows));
    MeetFile::applySettings(sheet, meet);

    if (!read.ok) {
        return {FileResult::failure(QStringLiteral("%1; the first %2 rows were loaded")
                                        .arg(read.error, QString::number(n))),
                true};
    }
    if (meet.tooMany) {
        return {FileResult::failure(
                    QStringLiteral("%1 holds more than %2 rows, the most the sheet can take; "
                                   "only the first %2 were loaded")
                        .arg(nativePath(name), QString::number(n))),
                true};
    }
    MeetLoad loaded{FileResult::success(), true};
    if (meet.cutLine > 0) {
        loaded.notice = QStringLiteral("Line %1 of %2 holds a field longer than %3 characters, "
                                       "more than a box takes: it was cut to that length")
                            .arg(QString::number(meet.cutLine), nativePath(name),
                                 QString::number(MeetFile::LongestField));
    }
    return loaded;
}
