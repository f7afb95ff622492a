// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultPrinting.h"

#include "QtPrinterOps.h"
#include "files/AtomicFile.h"
#include "files/DataLocation.h"
#include "platform/Platform.h"
#include "results/ResultPrintout.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Every failure below goes through here, so the status line always opens the same way and ok stays
// false.
PrintOutcome failed(const QString &reason)
{
    return {false, QStringLiteral("Printing failed: %1").arg(reason)};
}

} // namespace

// Drops as many characters as ".meet" has from the end of the dated name, so "N.meet" becomes
// "N.pdf" in the data directory.
QString resultsPdfPath(const QDate &today)
{
    QString name = DataLocation::datedMeetFileName(today);
    name.chop(int(qstrlen(".meet")));
    return DataLocation::dataDirectory() + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

PrintOutcome printResults(const MeetSheet &sheet, const QDate &today)
{
    // With no default printer the results go to the PDF instead; only a success message is
    // reworded to say where the file went, while a failure keeps the PDF's own message.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        PrintOutcome outcome = printResultsToPdf(sheet, today, resultsPdfPath(today));
        if (outcome.ok)
            outcome.message = QStringLiteral("No printer found; results saved as %1")
                                  .arg(QDir::toNativeSeparators(resultsPdfPath(today)));
        return outcome;
    }

    // The ops gather the lines and put them on paper only when printResultSheet ends the document.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(DataLocation::datedMeetFileName(today));
    QtPrinterOps ops(printer);
    const FileResult result = printResultSheet(sheet, today, ops);
    if (!result.ok)
        return failed(result.error);
    return {true, QStringLiteral("Results printed to %1").arg(info.printerName())};
}

PrintOutcome printResultsToPdf(const MeetSheet &sheet, const QDate &today, const QString &path)
{
    // The printer writes a file of its own beside the target; it takes the target's
    // place only when the printout is complete.
    const QString partial =
        path + QLatin1String(Platform::TemporaryNameMark) + QStringLiteral("prints");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial);
    printer.setDocName(DataLocation::datedMeetFileName(today));
    printer.setCreator(QStringLiteral("Vaultrix"));

    QtPrinterOps ops(printer);
    const FileResult printed = printResultSheet(sheet, today, ops);
    // A failed printout leaves no partial file behind, and the file at path is not touched.
    if (!printed.ok) {
        QFile::remove(partial);
        return failed(printed.error);
    }

    // The finished partial is read back into memory and then written to path in one step; a failed
    // open still removes the partial.
    QFile file(partial);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString reason = file.errorString();
        QFile::remove(partial);
        return failed(QStringLiteral("Could not read back %1: %2")
                          .arg(QDir::toNativeSeparators(partial), reason));
    }
    const QByteArray pdf = file.readAll();
    // A read that ends early or with an error is caught by comparing the bytes read with the
    // file's size; the error text is taken before the file is closed and removed.
    const bool readWhole = file.error() == QFileDevice::NoError && pdf.size() == file.size();
    const QString readError = file.errorString();
    file.close();
    QFile::remove(partial);
    if (!readWhole)
        return failed(QStringLiteral("Could not read back %1: %2")
                          .arg(QDir::toNativeSeparators(partial), readError));

    // Only here is path replaced, so an older PDF survives every failure above.
    const FileResult saved = writeFileAtomically(path, pdf);
    if (!saved.ok)
        return failed(saved.error);
    return {true, QStringLiteral("Results saved as %1").arg(QDir::toNativeSeparators(path))};
}
