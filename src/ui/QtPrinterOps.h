// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/PrinterOps.h"

#include <QFont>
#include <QList>
#include <QString>

class QFontMetricsF;
class QPrinter;

// Prints on a QPrinter in its default font. Print zones are 14 average character
// widths apart. The lines are gathered first and put on paper when the document
// ends: only then is the widest line known, and with it whether the page has to
// turn to landscape or the text be scaled down so that nothing is cut off at the
// right edge. Rows that do not fit on a page continue on the next one.
class QtPrinterOps : public PrinterOps
{
public:
    explicit QtPrinterOps(QPrinter &printer);

    bool startDocument() override;
    bool printText(const QString &text, PrintEnding ending) override;
    bool printBlanks(int count) override;
    bool endDocument() override;
    QString errorString() const override { return m_error; }

    // How much the text was shrunk to fit the last document (1 when it fitted).
    qreal lastScale() const { return m_scale; }

private:
    struct Run
    {
        qreal x = 0;
        QString text;
    };
    struct Line
    {
        QList<Run> runs;
        qreal width = 0; // right end of the last printed text
    };

    QFontMetricsF metrics() const;
    void finishLine();
    qreal fitToPage(qreal widest);
    bool paint();
    bool fail(const QString &error);

    QPrinter &m_printer;
    QFont m_font;
    QList<Line> m_lines;
    Line m_line;
    qreal m_x = 0;
    qreal m_scale = 1;
    QString m_error;
};
