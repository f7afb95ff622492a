// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/TextConventions.h"

#include <QString>

// What may follow a printed text on its line.
enum class PrintEnding {
    None,     // the next item continues right after it
    NextZone, // the next item starts at the next print zone
    EndOfLine,
};

// The few things the result printout asks of a printer. Every operation returns
// false on failure; errorString() then says why.
class PrinterOps
{
public:
    virtual ~PrinterOps() = default;

    // Print zones start this many average character widths apart.
    static constexpr int ZoneColumns = 14;

    // Begins a new document. Whatever an unfinished earlier document held is
    // dropped, so a printout that failed half-way can start again cleanly.
    virtual bool startDocument() = 0;

    virtual bool printText(const QString &text, PrintEnding ending) = 0;
    virtual bool printBlanks(int count) = 0;

    // Numbers go to the printer in their file form: " 12 ", "-3 ".
    virtual bool printNumber(double value)
    {
        return printText(Text::numberToFileText(value), PrintEnding::None);
    }

    // Ends the document and releases its pages to the printer.
    virtual bool endDocument() = 0;

    virtual QString errorString() const = 0;
};
