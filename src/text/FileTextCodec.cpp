// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTextCodec.h"

#include "Utf8Check.h"
#include "Windows1252.h"

#include <QStringDecoder>

namespace Text {

namespace {

constexpr char16_t FileByteOrderMark = 0xFEFF;

} // namespace

QByteArray encodeFileText(const QString &text)
{
    const qsizetype length = text.size();
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    bool fits = true;
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        const int b = windows1252Byte(c);
        if (b < 0) {
            fits = false;
            break;
        }
        out[i] = char(b);
        ascii = false;
    }
    // Windows-1252 bytes that happen to form valid UTF-8 would read back as other
    // characters, so such a text goes out as UTF-8 too.
    if (fits && (ascii || !isValidUtf8(bytes)))
        return bytes;

    QByteArray utf8 = text.toUtf8();
    // The reader drops one byte order mark at the start; keep a leading one alive.
    if (text.startsWith(QChar(FileByteOrderMark)))
        utf8.prepend("\xEF\xBB\xBF");
    return utf8;
}

QString decodeFileText(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();
    if (asciiPrefixLength(data, n) == n)
        return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes)) {
        // One byte order mark at the start marks the file; any further one is text.
        // QString::fromUtf8 would drop one more, so the decoder is told to keep it.
        QByteArrayView body(bytes);
        if (body.startsWith("\xEF\xBB\xBF"))
            body = body.sliced(3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(body);
    }
    // Windows-1252 is Latin-1 apart from 0x80 to 0x9F.
    QString text = QString::fromLatin1(bytes);
    QChar *out = nullptr;
    for (qsizetype i = asciiPrefixLength(data, n); i < n; i += asciiPrefixLength(data + i, n - i)) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0xA0) {
            if (!out)
                out = text.data();
            out[i] = QChar(windows1252Character(b));
        }
        ++i;
    }
    return text;
}

} // namespace Text
