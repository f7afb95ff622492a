// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsFile.h"

#include "results/ResultsExport.h"
#include "resultspdf/ResultsPdf.h"

#include <QDir>
#include <QFileInfo>

namespace ResultsFile {

FileResult write(const ResultsDocument &document, const QString &path)
{
    // Every format but PDF goes to ResultsExport; here only the PDF path is checked for being a
    // folder, before any drawing.
    if (ResultsExport::formatForPath(path) != ResultsExport::Format::Pdf)
        return ResultsExport::exportResults(document, path);
    if (QFileInfo(path).isDir())
        return FileResult::failure(QStringLiteral("Could not export %1: it is a folder")
                                       .arg(QDir::toNativeSeparators(path)));
    return ResultsPdf::write(document, path);
}

} // namespace ResultsFile
