// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordReading.h"

#include "grading/HeightConversion.h"
#include "sheet/AttemptRecord.h"
#include "text/TextConventions.h"

#include <QRegularExpression>

namespace RecordReading {

namespace {

// These four attempt marks are what lastPart strips from the end of a record.
bool isMark(QChar c)
{
    return c == AttemptRecord::MakeMark || c == AttemptRecord::MissMark ||
           c == AttemptRecord::PassMark || c == AttemptRecord::RetireMark;
}

} // namespace

bool isHeaderHeight(QStringView text)
{
    // One leading minus is allowed; the rest must be digits or dots, and at least one character is
    // needed, so "-" alone fails.
    if (text.startsWith(QLatin1Char('-')))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

QStringView trimmedView(QStringView text)
{
    // Only spaces count as blanks here.
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

Status status(QStringView record)
{
    int misses = 0;
    // The walk goes from the end back to the last make; passes and other characters leave the miss
    // count as it is, so "X-XX" after the last make counts 3 misses and gives OutAfterMisses.
    for (qsizetype i = record.size() - 1; i >= 0; --i) {
        const QChar c = record.at(i);
        if (c == AttemptRecord::MakeMark)
            break;
        if (c == AttemptRecord::RetireMark)
            return Status::Retired;
        if (c == AttemptRecord::MissMark)
            ++misses;
    }
    return misses >= 3 ? Status::OutAfterMisses : Status::In;
}

QString shownText(const QString &record)
{
    // A record with no pass and no retirement is returned unchanged.
    if (!record.contains(AttemptRecord::PassMark) && !record.contains(AttemptRecord::RetireMark))
        return record;
    QString shown = record;
    shown.replace(AttemptRecord::PassMark, QLatin1Char('-'));
    shown.replace(AttemptRecord::RetireMark, QLatin1Char('r'));
    return shown;
}

QString publishedText(const QString &record)
{
    QString published = Text::trimBlanks(record);
    if (published.contains(QLatin1Char('('))) {
        // A header followed by the next header or by the end holds no mark.
        static const QRegularExpression emptyGroup(
            QStringLiteral(" *\\(-?[0-9][0-9.]*\\) *(?=\\(|$)"));
        // Each header followed only by another header or the end becomes one space, so "(300) O
        // (310)" becomes "(300) O" after trimming.
        published.replace(emptyGroup, QStringLiteral(" "));
        published = Text::trimBlanks(published);
    }
    return shownText(published);
}

QString outSentence(const QString &name, Status status)
{
    switch (status) {
    case Status::OutAfterMisses:
        return QStringLiteral("%1 is out after three misses.").arg(name);
    case Status::Retired:
        return QStringLiteral("%1 has retired.").arg(name);
    case Status::In:
        break;
    }
    return QString();
}

namespace {

// The record's last part: its bar in whole centimetres (none when it is no height)
// and its marks.
struct LastPart
{
    std::optional<double> bar;
    QStringView marks;
};

LastPart lastPart(QStringView record, HeightUnit unit)
{
    const QStringView text = trimmedView(record);
    qsizetype marksFrom = text.size();
    // The marks are the run of mark characters at the end of the trimmed record, so "(310) XX"
    // gives the marks "XX".
    while (marksFrom > 0 && isMark(text.at(marksFrom - 1)))
        --marksFrom;
    LastPart part{std::nullopt, text.sliced(marksFrom)};
    const QStringView before = trimmedView(text.first(marksFrom));
    // A part ending in ")" takes its bar from the text between the last "(" and that ")". Anything
    // else before the marks is read as a height in the meet's unit, rounded half to even to whole
    // centimetres.
    if (before.endsWith(QLatin1Char(')'))) {
        const qsizetype open = before.lastIndexOf(QLatin1Char('('));
        const QStringView height =
            open >= 0 ? before.sliced(open + 1, before.size() - open - 2) : QStringView();
        if (isHeaderHeight(height))
            part.bar = Text::textToNumber(height.toString());
    } else if (const auto opening = heightTextToCentimetres(before.toString(), unit)) {
        part.bar = Text::roundHalfEven(*opening);
    }
    return part;
}

} // namespace

bool isDoneAt(QStringView record, const QString &metricText, HeightUnit unit)
{
    const LastPart part = lastPart(record, unit);
    // metricText is rounded the same way, so "310.4" matches a bar of 310.
    if (!part.bar || *part.bar != Text::roundHalfEven(Text::textToNumber(metricText)))
        return false;
    return part.marks.contains(AttemptRecord::MakeMark) ||
           part.marks.contains(AttemptRecord::PassMark);
}

int nextAttempt(QStringView record, const QString &metricText, HeightUnit unit)
{
    const LastPart part = lastPart(record, unit);
    // No bar, a part closed by a make or a pass, or a different bar each give a first attempt;
    // only open misses at this bar count, so "(310) XX" at "310" gives 3.
    if (!part.bar)
        return 1;
    if (part.marks.contains(AttemptRecord::MakeMark) ||
        part.marks.contains(AttemptRecord::PassMark))
        return 1;
    if (*part.bar != Text::roundHalfEven(Text::textToNumber(metricText)))
        return 1;
    return int(part.marks.count(AttemptRecord::MissMark)) + 1;
}

QString ordinal(int number)
{
    // A number whose last two digits are 11, 12 or 13 takes "th" whatever its last digit, so 112
    // gives "112th" and 122 gives "122nd".
    const int lastTwo = number % 100;
    const int last = number % 10;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return QString::number(number) + QLatin1String(suffix);
}

} // namespace RecordReading
