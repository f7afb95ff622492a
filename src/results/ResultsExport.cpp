// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsExport.h"

#include "files/AtomicFile.h"
#include "results/ResultsCsv.h"
#include "results/ResultsDocument.h"
#include "results/ResultsHtml.h"
#include "results/ResultsJson.h"

#include <QDir>
#include <QFileInfo>

namespace ResultsExport {

Format formatForPath(const QString &path)
{
    // Only the text after the last dot counts, and its case is ignored: "Meet.Results.CSV" is Csv,
    // while "results.csv.bak" is Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Format::Html;
    if (suffix == QLatin1String("json"))
        return Format::Json;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::Unknown;
}

QString extension(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Json:
        return QStringLiteral("json");
    case Format::Pdf:
        return QStringLiteral("pdf");
    // Unknown falls out of the switch to an empty extension.
    case Format::Unknown:
        break;
    }
    return QString();
}

QByteArray encode(const ResultsDocument &document, Format format)
{
    // Pdf and Unknown both leave the switch and give empty bytes; ResultsCsv, ResultsHtml and
    // ResultsJson make the text formats.
    switch (format) {
    case Format::Csv:
        return ResultsCsv::encode(document);
    case Format::Html:
        return ResultsHtml::encode(document);
    case Format::Json:
        return ResultsJson::encode(document);
    case Format::Pdf:
    case Format::Unknown:
        break;
    }
    return QByteArray();
}

FileResult exportResults(const ResultsDocument &document, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Format format = formatForPath(path);
    // Pdf is checked before Unknown, so its message sends the caller to the PDF renderer instead
    // of listing the extensions.
    if (format == Format::Pdf) {
        return FileResult::failure(
            QStringLiteral("Could not export %1: a PDF needs the PDF renderer").arg(shown));
    }
    if (format == Format::Unknown) {
        // The suffix is shown as typed, not lowered: "out.TXT" gives unknown extension ".TXT", and
        // a name without a dot gives the no-extension reason.
        const QString suffix = QFileInfo(path).suffix();
        return FileResult::failure(
            QStringLiteral("Could not export %1: %2; use .csv, .html, .json or .pdf")
                .arg(shown, suffix.isEmpty()
                                ? QStringLiteral("the name has no extension")
                                : QStringLiteral("unknown extension \".%1\"").arg(suffix)));
    }
    // This is checked after the extension, since a folder can be named "out.csv"; without it the
    // folder would reach the atomic write.
    if (QFileInfo(path).isDir())
        return FileResult::failure(
            QStringLiteral("Could not export %1: it is a folder").arg(shown));
    // Only Csv, Html and Json get here, so encode never gives its empty result at this point.
    return writeFileAtomically(path, encode(document, format));
}

} // namespace ResultsExport
