// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultHeight.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <cstring>
#include <span>

// What the results writers share to build one large UTF-8 text without a
// temporary text per field or a second copy of the whole.
namespace TextOutput {

// A growing UTF-8 text. Lone surrogates are written as U+FFFD, as Qt writes them.
class Utf8Text
{
public:
    explicit Utf8Text(qsizetype expectedBytes)
    {
        m_bytes.resize(qMax<qsizetype>(expectedBytes, 64));
    }

    Utf8Text &operator+=(QLatin1String ascii)
    {
        // An empty QLatin1String may hold no data at all, which memcpy must not see.
        if (ascii.isEmpty())
            return *this;
        std::memcpy(room(ascii.size()), ascii.data(), size_t(ascii.size()));
        m_size += ascii.size();
        return *this;
    }
    Utf8Text &operator+=(QLatin1Char ascii)
    {
        *room(1) = ascii.toLatin1();
        ++m_size;
        return *this;
    }
    Utf8Text &operator+=(QStringView text);
    Utf8Text &operator+=(const QString &text) { return *this += QStringView(text); }

    // The text made so far; the builder is empty afterwards.
    QByteArray take();

private:
    char *room(qsizetype bytes);

    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// value as Text::numberToText writes it (381, 365.76, 0); whole numbers go
// straight to digits.
void appendNumber(Utf8Text &out, double value);

// text with every character for which needsEscape() is true replaced by what
// escape() appends; runs of plain characters are copied in one piece.
template <typename NeedsEscape, typename Escape>
void appendEscaped(Utf8Text &out, QStringView text, NeedsEscape needsEscape, Escape escape)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!needsEscape(c))
            continue;
        out += text.sliced(runStart, i - runStart);
        escape(out, c);
        runStart = i + 1;
    }
    out += text.sliced(runStart);
}

// A character and the text a format writes in its place.
struct Replacement
{
    char16_t character;
    QLatin1String text;
};

// The replacement of c among replacements; nullptr when it has none.
inline const Replacement *replacementFor(std::span<const Replacement> replacements, QChar c)
{
    for (const Replacement &replacement : replacements) {
        if (replacement.character == c.unicode())
            return &replacement;
    }
    return nullptr;
}

// How one format writes a height: its text, then its centimetres where it has them.
struct HeightFormat
{
    QLatin1String missing; // in place of a height that is not there
    QLatin1String open;    // before the text
    void (*appendText)(Utf8Text &out, QStringView text);
    QLatin1String beforeCentimetres; // before the number of centimetres
    QLatin1String afterCentimetres;
    QLatin1String noCentimetres; // in place of centimetres the height lacks
    QLatin1String close;
};

// height in format; mark (written as it is) stands right after the height's text.
void appendHeight(Utf8Text &out, const std::optional<ResultHeight> &height,
                  const HeightFormat &format, QLatin1String mark = QLatin1String());

} // namespace TextOutput
