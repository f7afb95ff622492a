// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a meet file. LoadMeet must give one row per line with the fields
// the splitting rule gives, keep every column at VaulterCount items, and whatever
// it read must come back unchanged when it is written and read again.
#include "FuzzCheck.h"

#include "files/MeetFile.h"
#include "sheet/MeetSheet.h"
#include "text/FileTextCodec.h"
#include "text/TextConventions.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <cstdint>

namespace {

constexpr MeetSheet::Column Fields[7] = {
    MeetSheet::NameColumn,        MeetSheet::AgeColumn,          MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn, MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
    MeetSheet::RecordColumn,
};

// The splitting rule, position by position as it is stated, counting from 1.
std::array<QString, 7> expectedFields(const QString &line)
{
    const qsizetype len = line.size();
    auto at = [&](qsizetype k) { return line.at(k - 1); };
    auto scan = [&](qsizetype p) {
        if (p >= len)
            return p;
        for (qsizetype k = p;; ++k) {
            if (at(k) == QLatin1Char('>') || k == len)
                return k;
        }
    };
    auto mid = [&](qsizetype start, qsizetype count) {
        return start > len ? QString() : line.mid(start - 1, count);
    };
    // A cut never keeps half of a character outside the BMP.
    auto whole = [](QString text) {
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        return text;
    };
    std::array<QString, 7> fields;
    qsizetype s = scan(1);
    fields[0] = whole(line.left(s - 1));
    for (int i = 1; i < 6; ++i) {
        const qsizetype next = scan(s + 1);
        fields[i] = whole(mid(s + 1, next - s - 1));
        s = next;
    }
    // The record is the rest of the line, however long.
    fields[6] = Text::trimBlanks(mid(s + 1, -1));
    return fields;
}

// Lines end at CR LF, LF or a lone CR.
QStringList expectedLines(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark dropped), else
// one character per byte, the same below 0x80 and from 0xA0 on.
void checkDecoding(const QByteArray &bytes, const QString &text)
{
    // Qt's own decoder, told to keep a byte order mark, as the judge of valid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString utf8 = decoder.decode(bytes);
    if (!decoder.hasError() && utf8.toUtf8() == bytes) {
        QString expected = utf8;
        if (expected.startsWith(QChar(0xFEFF)))
            expected.remove(0, 1);
        FUZZ_CHECK(text == expected,
                   fuzzShow(bytes) + QStringLiteral(" read as ") + fuzzShow(text));
        return;
    }
    FUZZ_CHECK(text.size() == bytes.size(),
               fuzzShow(bytes) + QStringLiteral(" read as ") + fuzzShow(text));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t c = text[i].unicode();
        FUZZ_CHECK(b >= 0x80 && b < 0xA0 ? c >= 0x80 : c == b,
                   fuzzShow(bytes) + QStringLiteral(" read as ") + fuzzShow(text));
    }
}

void checkShape(const MeetSheet &sheet, const QByteArray &bytes)
{
    const int n = sheet.vaulterCount();
    for (int c = 0; c < MeetSheet::ColumnCount; ++c) {
        const auto column = MeetSheet::Column(c);
        FUZZ_CHECK(sheet.count(column) == n, QStringLiteral("%1 holds %2 items for %3 rows in %4")
                                                 .arg(MeetSheet::columnName(column))
                                                 .arg(sheet.count(column))
                                                 .arg(n)
                                                 .arg(fuzzShow(bytes)));
        FUZZ_CHECK(sheet.columnHeight(column) == n * MeetSheet::RowHeight + MeetSheet::RowHeight,
                   MeetSheet::columnName(column));
    }
    for (int row = 0; row < n; ++row) {
        FUZZ_CHECK(sheet.item(MeetSheet::NumberColumn, row) == Text::numberToSignedText(row + 1),
                   sheet.item(MeetSheet::NumberColumn, row));
        for (auto marker : {MeetSheet::DeleteColumn, MeetSheet::MakeColumn, MeetSheet::MissColumn,
                            MeetSheet::UndoColumn}) {
            FUZZ_CHECK(sheet.item(marker, row) == MeetSheet::markerText(marker),
                       MeetSheet::columnName(marker));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString inputPath = fuzzScratchPath(QStringLiteral("input.meet"));
    const QString againPath = fuzzScratchPath(QStringLiteral("again.meet"));

    fuzzWriteRaw(inputPath, bytes);
    MeetSheet first;
    const FileResult loaded = LoadMeet(first, inputPath);
    const QString text = Text::decodeFileText(bytes);
    checkDecoding(bytes, text);
    const QStringList lines = expectedLines(text);
    // A line of more than seven fields refuses the file, naming the first one.
    for (int row = 0; row < lines.size(); ++row) {
        if (lines[row].count(QLatin1Char('>')) <= 6)
            continue;
        FUZZ_CHECK(!loaded.ok && loaded.error.contains(QStringLiteral("line %1 ").arg(row + 1)),
                   fuzzShow(bytes) + QStringLiteral(": ") + loaded.error);
        FUZZ_CHECK(first.vaulterCount() == 0, fuzzShow(bytes));
        return 0;
    }
    FUZZ_CHECK(loaded.ok, loaded.error);
    checkShape(first, bytes);

    FUZZ_CHECK(first.vaulterCount() == lines.size(), QStringLiteral("%1 rows for %2 lines in %3")
                                                         .arg(first.vaulterCount())
                                                         .arg(lines.size())
                                                         .arg(fuzzShow(bytes)));
    for (int row = 0; row < lines.size(); ++row) {
        const auto fields = expectedFields(lines[row]);
        for (int f = 0; f < 7; ++f) {
            FUZZ_CHECK(first.item(Fields[f], row) == fields[f],
                       QStringLiteral("line %1 field %2: %3, expected %4, line %5")
                           .arg(row + 1)
                           .arg(f + 1)
                           .arg(fuzzShow(first.item(Fields[f], row)), fuzzShow(fields[f]),
                                fuzzShow(lines[row])));
        }
    }

    // What was read, written as SaveMeet writes it and read again, is the same sheet.
    const QByteArray written = MeetFile::encodeSheet(first);
    QString lineText;
    for (int row = 0; row < first.vaulterCount(); ++row) {
        QStringList row7;
        for (MeetSheet::Column column : Fields)
            row7 << first.item(column, row);
        lineText += row7.join(QLatin1Char('>')) + QLatin1String("\r\n");
    }
    FUZZ_CHECK(Text::decodeFileText(written) == lineText,
               fuzzShow(lineText) + QStringLiteral(" written as ") + fuzzShow(written));
    fuzzWriteRaw(againPath, written);
    MeetSheet second;
    const FileResult reloaded = LoadMeet(second, againPath);
    FUZZ_CHECK(reloaded.ok, reloaded.error);
    FUZZ_CHECK(second.vaulterCount() == first.vaulterCount(),
               QStringLiteral("%1 rows came back as %2 from %3")
                   .arg(first.vaulterCount())
                   .arg(second.vaulterCount())
                   .arg(fuzzShow(written)));
    for (int row = 0; row < first.vaulterCount(); ++row) {
        for (MeetSheet::Column column : Fields) {
            FUZZ_CHECK(second.item(column, row) == first.item(column, row),
                       QStringLiteral("row %1 %2: %3 came back as %4")
                           .arg(row + 1)
                           .arg(MeetSheet::columnName(column), fuzzShow(first.item(column, row)),
                                fuzzShow(second.item(column, row))));
        }
    }
    FUZZ_CHECK(MeetFile::encodeSheet(second) == written, fuzzShow(written));
    return 0;
}
