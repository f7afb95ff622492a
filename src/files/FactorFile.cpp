// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactorFile.h"

#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "grading/FactorTable.h"
#include "grading/GradeFactors.h"
#include "text/TextConventions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <limits>

namespace {

bool isSpace(char c)
{
    // These are the same six whitespace bytes that C's isspace accepts in the C locale, tested
    // here without any locale.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional sign, then a digit or a point followed by a digit.
bool beginsWithNumber(const QByteArray &token)
{
    // Only the start is checked: "+.5" and "1abc" pass, while "-", "." and ".x" do not. The rest
    // of the token is left to textToNumber.
    qsizetype i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    if (i < token.size() && isDigit(token[i]))
        return true;
    return i + 1 < token.size() && token[i] == '.' && isDigit(token[i + 1]);
}

} // namespace

namespace FactorFile {

QString ReadResult::refusalSummary() const
{
    if (refusals.isEmpty())
        return {};
    if (refusals.size() == 1)
        return refusals.first();
    // With three refusals this gives "<first>, and 2 more lines as well"; with two, "1 more line".
    return QStringLiteral("%1, and %2 more line%3 as well")
        .arg(refusals.first(), QString::number(refusals.size() - 1),
             refusals.size() > 2 ? QStringLiteral("s") : QString());
}

ReadResult read(const QString &path)
{
    ReadResult read;
    const QString shown = QDir::toNativeSeparators(path);

    QByteArray bytes;
    const PlainFileRead whole =
        readPlainFile(path, LargestFile, QStringLiteral("a factor file"), bytes);
    // When nothing could be read, no values are kept.
    if (!whole.ok && !whole.partial) {
        read.result = whole;
        // A file that is there but may not be read holds factors all the same.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            read.stoppedAtLine = 1;
        return read;
    }
    if (!whole.ok) {
        // After a partial read, the stopping line is one more than the newlines read, capped at
        // INT_MAX.
        read.stoppedAtLine = int(qMin<qsizetype>(bytes.count('\n') + 1, INT_MAX));
        // A number cut off by the error would read wrong; only whole ones count.
        qsizetype keep = bytes.size();
        // Bytes after the last whitespace are dropped: "1.5\n2.2" keeps only "1.5\n".
        while (keep > 0 && !isSpace(bytes[keep - 1]))
            --keep;
        bytes.truncate(keep);
    }

    // Editors may put a byte order mark in front of a file saved by hand.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype end = bytes.size();
    int line = 1;
    // Reading stops once Count values are held, and anything after them is ignored.
    while (read.values.size() < GradeFactors::Count) {
        while (i < end && isSpace(bytes[i])) {
            if (bytes[i] == '\n')
                ++line;
            ++i;
        }
        if (i == end)
            break;
        const qsizetype start = i;
        while (i < end && !isSpace(bytes[i]))
            ++i;
        const QByteArray token = bytes.mid(start, i - start);
        // A token that is not a number ends the read with an error, keeping the values read before
        // it.
        if (!beginsWithNumber(token)) {
            read.stoppedAtLine = line;
            read.result = FileResult::failure(
                QStringLiteral("%1: \"%2\" on line %3 is not a number; only %4 of the %5 "
                               "factors were read")
                    // One arg() for all: a "%1" in the token stays as it is.
                    .arg(shown, QString::fromLatin1(token.left(20)), QString::number(line),
                         QString::number(read.values.size()),
                         QString::number(GradeFactors::Count)));
            return read;
        }
        const int index = int(read.values.size());
        const double value = Text::textToNumber(QString::fromLatin1(token));
        // Values past the group factors are spares. A spare may be anything from 0 to MostFactor,
        // 0 included; a group factor must pass isFactor.
        const bool spare = index >= GradeFactors::GroupCount;
        if (spare ? value >= 0 && value <= GradeFactors::MostFactor
                  : GradeFactors::isFactor(value)) {
            read.values.append(value);
            continue;
        }
        // A NaN holds the refused value's place, so later values keep their indices and the
        // refused one can take its built-in value.
        read.values.append(std::numeric_limits<double>::quiet_NaN());
        read.refusals.append(
            QStringLiteral("Line %1 of %2 holds %3, which is no factor (a number above 0 and "
                           "at most %4): %5 keeps its built-in value")
                .arg(QString::number(line), shown, QString::fromLatin1(token.left(20)),
                     QString::number(GradeFactors::MostFactor),
                     spare ? QStringLiteral("the spare") : FactorTable::factorName(index)));
    }

    // A partial read reports its own error along with the count. A complete file that is short
    // reports the count alone.
    if (!whole.ok) {
        read.result = FileResult::failure(QStringLiteral("%1; only %2 of the %3 factors were read")
                                              .arg(whole.error, QString::number(read.values.size()),
                                                   QString::number(GradeFactors::Count)));
    } else if (read.values.size() < GradeFactors::Count) {
        read.result = FileResult::failure(QStringLiteral("%1 holds only %2 of the %3 factors")
                                              .arg(shown, QString::number(read.values.size()),
                                                   QString::number(GradeFactors::Count)));
    }
    return read;
}

QByteArray encode(const GradeFactors &factors)
{
    QByteArray bytes;
    for (int k = 0; k < GradeFactors::Count; ++k) {
        // Each factor goes on its own line with a CR LF line end, one line for each of the Count
        // factors.
        bytes += Text::numberToFileText(factors.at(k)).toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

FileResult write(const QString &path, const GradeFactors &factors)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is created when it is missing, so the file can be written there.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        return FileResult::failure(
            QStringLiteral("Could not save %1: the folder %2 could not be created")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
    }
    return writeFileAtomically(path, encode(factors));
}

} // namespace FactorFile
