// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryCsv.h"

#include "files/FileReading.h"
#include "grading/AgeGroups.h"
#include "grading/TextReading.h"
#include "text/FileTextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// A whole registration list is a few hundred lines; anything far larger is not one.
constexpr qint64 LargestFile = 16 * 1024 * 1024;

// Line is the line the record begins on, counted from 1. A quoted field may span lines, so this
// can differ from its place in the list.
struct Record
{
    int line = 0;
    QStringList fields;
};

// The separator the header line holds most of outside quotes; a comma when none.
QChar guessSeparator(const QString &text)
{
    // Counting stops at the first line end outside quotes, so only the header line is weighed. For
    // "Name;Age;Height" there are 2 semicolons and no commas, which gives ';'.
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n'))
            break;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    // Tabs must outnumber both of the others, and semicolons must outnumber commas; any tie falls
    // to the comma.
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    if (semicolons > commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

// Records as spreadsheets write them: a quoted field may hold separators, line
// breaks and doubled quotes. Line ends are CR LF, LF or CR.
QList<Record> splitRecords(const QString &text, QChar separator)
{
    QList<Record> records;
    Record record;
    QString field;
    bool quoted = false;
    int line = 1;
    record.line = 1;
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        records.append(record);
        record = Record();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one quote character, and a single quote
                // closes the field's quoting.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A CR followed by LF counts once, at the LF, so CR LF, LF and a lone CR each
                // advance the line by one.
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') &&
                     !(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only when the field so far is blank, and those blanks are dropped.
        // A quote later in a field is kept as text.
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            // The next record begins one line past the line end just passed.
            record.line = ++line;
        } else {
            field += c;
        }
    }
    // A last line with no line end is still kept. Text ending in a line end adds no empty record;
    // a trailing separator still adds an empty last field.
    if (!field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return records;
}

bool isBlank(const Record &record)
{
    for (const QString &field : record.fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Header words compared without case, blanks, hyphens or underscores.
QString headerKey(const QString &text)
{
    QString key;
    for (QChar c : text.toLower()) {
        // Only letters and digits survive, so "First_name" and "First Name" both become
        // "firstname".
        if (c.isLetterOrNumber())
            key += c;
    }
    return key;
}

int findColumn(const QStringList &keys, std::initializer_list<const char *> names)
{
    // Names are tried in the order given, so "name" wins over "fullname". Among repeated headers,
    // the leftmost column wins.
    for (const char *name : names) {
        const int index = int(keys.indexOf(QLatin1String(name)));
        if (index >= 0)
            return index;
    }
    return -1;
}

struct Columns
{
    int name = -1;
    int first = -1;
    int last = -1;
    int age = -1;
    int height = -1;
};

QString describeLine(const Record &record, QChar separator)
{
    return record.fields.join(separator == QLatin1Char('\t') ? QStringLiteral(" | ")
                                                             : QString(separator));
}

void readRecord(const Record &record, const Columns &columns, QChar separator, HeightUnit unit,
                EntryImport &out)
{
    auto field = [&record](int index) {
        // A short record yields an empty field for a column it does not reach; value() gives an
        // empty string past the end.
        return index >= 0 ? record.fields.value(index).trimmed() : QString();
    };
    QString name = field(columns.name);
    // A name column takes precedence; otherwise first and last are joined with a blank. The result
    // is trimmed, so a missing part leaves no stray blank.
    if (columns.name < 0)
        name = (field(columns.first) + QLatin1Char(' ') + field(columns.last)).trimmed();
    const QString age = field(columns.age);
    const QString height = field(columns.height);

    QString reason;
    // Checks run in this order and only the first that fails is reported. A line with no name and
    // no age gives only "No name.".
    if (name.isEmpty())
        reason = QStringLiteral("No name.");
    else if (name.contains(QLatin1Char('>')))
        reason = QStringLiteral("The name holds \">\", which a meet file cannot keep.");
    else if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        reason = QStringLiteral("The name holds a line break, which a meet file cannot keep.");
    else if (age.isEmpty())
        reason = QStringLiteral("No age code.");
    else if (matchAgeCode(age).isEmpty())
        reason = QStringLiteral("The age code %1 matches no age group.").arg(age);
    else if (height.isEmpty())
        reason = QStringLiteral("No height.");
    else if (const TextReading bar = readBarHeight(height, unit); !bar.plain)
        reason = bar.note + QLatin1Char('.');
    else if (!readHeightText(height, unit).plain)
        reason = unit == HeightUnit::Metres
                     ? QStringLiteral("The height %1 does not read as metres (3.20).").arg(height)
                     : QStringLiteral("The height %1 does not read as feet and inches (12-6).")
                           .arg(height);

    if (!reason.isEmpty()) {
        // The refused line is shown as its fields joined again, with " | " in place of a tab.
        out.refused.append({record.line, describeLine(record, separator), reason});
        return;
    }
    out.entries.append({record.line, name, age, height});
}

} // namespace

namespace EntryCsv {

EntryImport read(const QByteArray &bytes, HeightUnit unit)
{
    EntryImport result;
    QString text = Text::decodeFileText(bytes);
    // UTF-8 is reported when the file starts with the UTF-8 byte order mark, or when the decoded
    // text encodes back to exactly the same bytes (so plain ASCII counts as UTF-8). Anything else
    // is reported as Windows-1252.
    result.encoding = bytes.startsWith("\xEF\xBB\xBF") || text.toUtf8() == bytes
                          ? QStringLiteral("UTF-8")
                          : QStringLiteral("Windows-1252");
    // The byte order mark is removed so it does not become part of the first header title.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // The header is the first line that is not blank.
    qsizetype start = 0;
    // Leading whitespace is skipped so the separator is guessed from the header line rather than
    // from a blank line ahead of it.
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    result.separator = guessSeparator(text.mid(start));
    QList<Record> records = splitRecords(text, result.separator);
    // Blank records before the header are dropped, so the first remaining record is the header.
    while (!records.isEmpty() && isBlank(records.first()))
        records.removeFirst();
    if (records.isEmpty()) {
        result.error = QStringLiteral("The file holds no lines.");
        return result;
    }

    QStringList keys;
    for (const QString &title : records.first().fields)
        keys.append(headerKey(title));
    Columns columns;
    columns.name = findColumn(keys, {"name", "fullname", "vaulter", "athlete", "athletename"});
    columns.first = findColumn(keys, {"firstname", "first", "givenname", "forename"});
    columns.last = findColumn(keys, {"lastname", "last", "surname", "familyname"});
    columns.age = findColumn(keys, {"agecode", "age", "category", "agegroup", "division"});
    columns.height = findColumn(keys, {"height", "openingheight", "startingheight", "startheight",
                                       "opening", "entryheight"});
    QStringList missing;
    // The name is missing only when there is no name column and no complete pair of first and last
    // columns.
    if (columns.name < 0 && (columns.first < 0 || columns.last < 0))
        missing << QStringLiteral("the name (Name, or First name and Last name)");
    if (columns.age < 0)
        missing << QStringLiteral("the age code (Age code)");
    if (columns.height < 0)
        missing << QStringLiteral("the height (Height)");
    if (!missing.isEmpty()) {
        result.error = QStringLiteral("The first line names no column for %1; it should name "
                                      "the name, age code and height columns.")
                           .arg(missing.join(QStringLiteral(", nor for ")));
        return result;
    }

    // Reading starts at 1 to pass over the header. Blank lines add nothing, not even a refusal.
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (!isBlank(records.at(i)))
            readRecord(records.at(i), columns, result.separator, unit, result);
    }
    return result;
}

EntryImport readFile(const QString &path, HeightUnit unit)
{
    QByteArray bytes;
    const FileResult loaded =
        readPlainFile(path, LargestFile, QStringLiteral("a list of entries"), bytes);
    if (!loaded.ok) {
        EntryImport result;
        // The reading error gains a full stop so it reads as a sentence, like the other errors.
        result.error = loaded.error + QLatin1Char('.');
        return result;
    }
    return read(bytes, unit);
}

} // namespace EntryCsv
