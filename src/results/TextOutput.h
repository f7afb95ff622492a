#pragma once

#include <QString>
#include <QStringView>

// Helpers the results writers share to build one large text without a temporary
// text per field.
namespace TextOutput {

// value as Text::numberToText writes it (381, 365.76, 0); whole numbers go
// straight to digits.
void appendNumber(QString &out, double value);

// text with every character for which needsEscape() is true replaced by what
// escape() appends; runs of plain characters are copied in one piece.
template <typename NeedsEscape, typename Escape>
void appendEscaped(QString &out, QStringView text, NeedsEscape needsEscape, Escape escape)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!needsEscape(c))
            continue;
        out.append(text.sliced(runStart, i - runStart));
        escape(out, c);
        runStart = i + 1;
    }
    out.append(text.sliced(runStart));
}

} // namespace TextOutput
