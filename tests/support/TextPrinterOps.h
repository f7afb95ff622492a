// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/PrinterOps.h"

#include <QString>
#include <QStringList>

// A printer whose pages are plain text: every character one column wide, print
// zones every 14 characters. It shows exactly what each printed line holds.
class TextPrinterOps : public PrinterOps
{
public:
    bool startDocument() override;
    bool printText(const QString &text, PrintEnding ending) override;
    bool printBlanks(int count) override;
    bool endDocument() override;
    QString errorString() const override { return m_error; }

    // The lines of the document begun last, finished or not.
    QStringList lines() const { return m_lines; }
    // The line still being printed, without its end.
    QString pendingLine() const { return m_line; }

    int documentsStarted() const { return m_started; }
    int documentsEnded() const { return m_ended; }

protected:
    void setErrorString(const QString &error) { m_error = error; }

private:
    QStringList m_lines;
    QString m_line;
    QString m_error;
    int m_started = 0;
    int m_ended = 0;
};
