// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultPrintout.h"

#include "files/DataLocation.h"
#include "results/PrinterOps.h"
#include "results/RecordCountBack.h"
#include "sheet/MeetSheet.h"
#include "sheet/RecordReading.h"

#include <QDir>

namespace {

// The record and the blanks after it fill this many character places.
constexpr int RecordPlaces = 60;

QString ruleLine()
{
    return QString(116, QLatin1Char('='));
}

// The words stand at columns 0, 41, 57, 77 and 165.
QString headerLine()
{
    return QStringLiteral("Name") + QString(37, QLatin1Char(' ')) + QStringLiteral("Age") +
           QString(13, QLatin1Char(' ')) + QStringLiteral("Height") +
           QString(14, QLatin1Char(' ')) + QStringLiteral("record") +
           QString(82, QLatin1Char(' ')) + QStringLiteral("Age Graded");
}

bool printRow(const MeetSheet &sheet, int row, PrinterOps &printer)
{
    // Passes, retirements and the bars of the height groups as the field card shows
    // them, empty groups left out.
    const QString record = recordWithBars(
        RecordReading::publishedText(sheet.item(MeetSheet::RecordColumn, row)), sheet.heightUnit());
    return printer.printNumber(row) && printer.printText(QStringLiteral(". "), PrintEnding::None) &&
           printer.printText(sheet.item(MeetSheet::NameColumn, row), PrintEnding::NextZone) &&
           printer.printText(sheet.item(MeetSheet::AgeColumn, row), PrintEnding::NextZone) &&
           printer.printText(sheet.item(MeetSheet::HeightColumn, row), PrintEnding::NextZone) &&
           printer.printText(record, PrintEnding::None) &&
           printer.printBlanks(qMax(0, RecordPlaces - int(record.size()))) &&
           printer.printText(sheet.item(MeetSheet::GradedHeightColumn, row),
                             PrintEnding::EndOfLine);
}

bool printOnce(const MeetSheet &sheet, const QDate &today, PrinterOps &printer)
{
    if (!printer.startDocument())
        return false;

    const QString rule = ruleLine();
    if (!printer.printText(DataLocation::datedMeetFileName(today), PrintEnding::EndOfLine) ||
        !printer.printText(rule, PrintEnding::EndOfLine) ||
        !printer.printText(headerLine(), PrintEnding::EndOfLine) ||
        !printer.printText(rule, PrintEnding::EndOfLine))
        return false;

    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        if (!printRow(sheet, row, printer))
            return false;
    }
    return printer.endDocument();
}

} // namespace

FileResult printResultSheet(const MeetSheet &sheet, const QDate &today, PrinterOps &printer)
{
    if (printOnce(sheet, today, printer))
        return FileResult::success();

    // The directory is where a printout without a printer lands, so a missing one
    // is the usual cause of a first failure.
    const QString directory = DataLocation::dataDirectory();
    const bool directoryMade = QDir().mkpath(directory);

    if (printOnce(sheet, today, printer))
        return FileResult::success();

    QString error = printer.errorString();
    if (error.isEmpty())
        error = QStringLiteral("The printer reported an error.");
    if (!directoryMade)
        error += QStringLiteral(" The folder %1 could not be created.")
                     .arg(QDir::toNativeSeparators(directory));
    return FileResult::failure(error);
}
