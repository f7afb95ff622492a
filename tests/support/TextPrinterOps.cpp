// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextPrinterOps.h"

bool TextPrinterOps::startDocument()
{
    m_lines.clear();
    m_line.clear();
    ++m_started;
    return true;
}

bool TextPrinterOps::printText(const QString &text, PrintEnding ending)
{
    m_line += text;
    switch (ending) {
    case PrintEnding::None:
        break;
    case PrintEnding::NextZone: {
        // Always onward: a line standing on a zone start moves to the next one.
        const qsizetype zone = (m_line.size() / ZoneColumns + 1) * ZoneColumns;
        m_line += QString(zone - m_line.size(), QLatin1Char(' '));
        break;
    }
    case PrintEnding::EndOfLine:
        m_lines.append(m_line);
        m_line.clear();
        break;
    }
    return true;
}

bool TextPrinterOps::printBlanks(int count)
{
    if (count > 0)
        m_line += QString(count, QLatin1Char(' '));
    return true;
}

bool TextPrinterOps::endDocument()
{
    // A line left open still reaches the page.
    if (!m_line.isEmpty()) {
        m_lines.append(m_line);
        m_line.clear();
    }
    ++m_ended;
    return true;
}
