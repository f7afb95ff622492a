#include "MeetFile.h"

#include "files/AtomicFile.h"
#include "files/DataLocation.h"
#include "files/FileReading.h"
#include "sheet/MeetSheet.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <charconv>

namespace {

constexpr char16_t ByteOrderMark = 0xFEFF;
constexpr int RecordLength = 60;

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

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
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

constexpr MeetSheet::Column SavedColumns[] = {
    MeetSheet::lstName,  MeetSheet::lstAge,     MeetSheet::lstFeet,   MeetSheet::lstMetric,
    MeetSheet::lstGFeet, MeetSheet::lstGMetric, MeetSheet::lstRecord,
};

// A row past the end of a column saves that field empty, as item() reads it.
QStringView savedCell(const MeetSheet &sheet, MeetSheet::Column column, int row)
{
    const QStringList &items = sheet.items(column);
    return row < items.size() ? QStringView(items.at(row)) : QStringView();
}

// Every row as seven fields joined by ">" and ending in CR LF; length is the
// number of characters that makes.
QString sheetText(const MeetSheet &sheet, qsizetype length)
{
    QString text;
    text.reserve(length);
    const int rows = sheet.vaulterCount();
    for (int row = 0; row < rows; ++row) {
        bool first = true;
        for (MeetSheet::Column column : SavedColumns) {
            if (!first)
                text += QLatin1Char('>');
            first = false;
            text += savedCell(sheet, column, row);
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

// The number column's text for a row, " 1", " 2" and so on, as the signed number
// form writes a whole positive number; built in one piece, for every row of a load.
QString rowNumberText(int number)
{
    char digits[16];
    digits[0] = ' ';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, number).ptr;
    return QString::fromLatin1(digits, end - digits);
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace MeetFile {

QByteArray encodeSheet(const MeetSheet &sheet)
{
    const int rows = sheet.vaulterCount();
    qsizetype length = qsizetype(rows) * (std::size(SavedColumns) - 1 + 2);
    for (MeetSheet::Column column : SavedColumns) {
        for (int row = 0; row < rows; ++row)
            length += savedCell(sheet, column, row).size();
    }

    // A make saves every row, so the usual case goes straight from the columns to
    // Windows-1252 bytes in one pass. Only a sheet whose text needs UTF-8 (a
    // character beyond Windows-1252, or bytes that would read back as UTF-8) is
    // encoded again from its whole text, exactly as encodeText does it.
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    bool ascii = true;
    auto put = [&](QStringView field) {
        for (const QChar ch : field) {
            const char16_t c = ch.unicode();
            if (c < 0x80) {
                *out++ = char(c);
                continue;
            }
            const int b = windows1252Byte(c);
            if (b < 0)
                return false;
            *out++ = char(b);
            ascii = false;
        }
        return true;
    };
    for (int row = 0; row < rows; ++row) {
        bool first = true;
        for (MeetSheet::Column column : SavedColumns) {
            if (!first)
                *out++ = '>';
            first = false;
            if (!put(savedCell(sheet, column, row)))
                return encodeText(sheetText(sheet, length));
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    if (ascii || !isValidUtf8(bytes))
        return bytes;
    return encodeText(sheetText(sheet, length));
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
    if (isValidUtf8(bytes)) {
        // One byte order mark at the start marks the file; any further one is text.
        // QString::fromUtf8 would drop one more, so the decoder is told to keep it.
        QByteArrayView body(bytes);
        if (body.startsWith("\xEF\xBB\xBF"))
            body = body.sliced(3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(body);
    }
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

std::array<QString, 7> splitLine(const QString &line)
{
    return splitLine(QStringView(line));
}

std::array<QString, 7> splitLine(QStringView line)
{
    const qsizetype length = line.size();
    // Positions count from 1. The first ">" at or after p; the last position when
    // none comes before it; p itself when p is already the last position or beyond.
    auto scan = [&](qsizetype p) {
        if (p >= length)
            return p;
        for (qsizetype k = p; k < length; ++k) {
            if (line.at(k - 1) == QLatin1Char('>'))
                return k;
        }
        return length;
    };
    // A character outside the BMP takes two positions; a field that ends where the
    // scan dropped the last character, or the cut at 60, never keeps half of it.
    auto whole = [](QStringView text) {
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        return text;
    };
    // The characters strictly between two positions; empty past the end of the line.
    auto between = [&](qsizetype after, qsizetype before) {
        if (after >= length || before - after <= 1)
            return QString();
        return whole(line.sliced(after, before - after - 1)).toString();
    };

    std::array<QString, 7> fields;
    qsizetype separator = 0;
    for (int i = 0; i < 6; ++i) {
        const qsizetype next = scan(separator + 1);
        fields[i] = between(separator, next);
        separator = next;
    }
    QStringView record;
    if (separator < length)
        record = whole(line.sliced(separator, qMin<qsizetype>(RecordLength, length - separator)));
    // Blanks at both ends go, and nothing else.
    while (!record.isEmpty() && record.front() == QLatin1Char(' '))
        record = record.sliced(1);
    while (!record.isEmpty() && record.back() == QLatin1Char(' '))
        record.chop(1);
    fields[6] = record.toString();
    return fields;
}

} // namespace MeetFile

FileResult SaveMeet(const MeetSheet &sheet, const QString &name, const QDate &today)
{
    const QString path = name.isEmpty() ? DataLocation::datedMeetPath(today) : name;
    const QByteArray bytes = MeetFile::encodeSheet(sheet);

    if (writeFileAtomically(path, bytes).ok)
        return FileResult::success();
    // Most often the data directory does not exist yet.
    QDir().mkpath(DataLocation::dataDirectory());
    return writeFileAtomically(path, bytes);
}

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

    MeetSheet::Batch batch(sheet);
    sheet.ClearSheet();

    QByteArray bytes;
    const FileResult read = readWholeFile(file, bytes);
    file.close();
    if (!read.ok) {
        // Only lines that arrived whole become rows.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }

    const QString text = MeetFile::decodeText(bytes);
    const qsizetype end = text.size();
    const QStringView all(text);
    qsizetype start = 0;
    int n = 0;
    bool tooMany = false;
    while (start < end) {
        if (n == MeetSheet::MaxRows) {
            tooMany = true;
            break;
        }
        qsizetype stop = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = stop < 0 ? end : stop + 1;
        if (stop < 0)
            stop = end;
        // A CR before the LF, or a CR that ends the file, belongs to the line end.
        if (stop > start && text.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        auto fields = MeetFile::splitLine(all.sliced(start, stop - start));

        // Inside the batch nobody watches single items, so the texts move straight
        // into their columns.
        auto append = [&sheet](MeetSheet::Column column, QString &&text) {
            sheet.mutableItems(column).append(std::move(text));
        };
        append(MeetSheet::lstName, std::move(fields[0]));
        append(MeetSheet::lstNumbers, rowNumberText(n + 1));
        append(MeetSheet::lstAge, std::move(fields[1]));
        append(MeetSheet::lstFeet, std::move(fields[2]));
        append(MeetSheet::lstMetric, std::move(fields[3]));
        append(MeetSheet::lstGFeet, std::move(fields[4]));
        append(MeetSheet::lstGMetric, std::move(fields[5]));
        append(MeetSheet::lstRecord, std::move(fields[6]));
        append(MeetSheet::lstDelete, MeetSheet::markerText(MeetSheet::lstDelete));
        append(MeetSheet::lstMake, MeetSheet::markerText(MeetSheet::lstMake));
        append(MeetSheet::lstMiss, MeetSheet::markerText(MeetSheet::lstMiss));
        append(MeetSheet::lstUndo, MeetSheet::markerText(MeetSheet::lstUndo));
        ++n;
        start = next;
    }

    sheet.setVaulterCount(n);
    sheet.SizeColumns();

    if (!read.ok) {
        return FileResult::failure(
            QStringLiteral("Could not read all of %1: %2; the first %3 rows were loaded")
                .arg(nativePath(name), read.error, QString::number(n)));
    }
    if (tooMany) {
        return FileResult::failure(
            QStringLiteral("%1 holds more than %2 rows, the most the sheet can take; only "
                           "the first %2 were loaded")
                .arg(nativePath(name), QString::number(n)));
    }
    return FileResult::success();
}
