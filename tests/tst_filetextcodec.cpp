// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/FileTextCodec.h"
#include "text/Utf8Check.h"
#include "text/Windows1252.h"

#include <QTest>

class TestFileTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void strictUtf8_data();
    void strictUtf8();
    void everyByteReadsBackAsItself();
};

void TestFileTextCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ASCII") << QStringLiteral("Ann>M37\r\n") << QByteArray("Ann>M37\r\n");
    // Every character here has a Windows-1252 byte, so each is written as that single byte.
    QTest::newRow("Latin-1 letters in Windows-1252")
        << QStringLiteral("José Müller") << QByteArray("Jos\xE9 M\xFCller");
    QTest::newRow("characters of 0x80 to 0x9F")
        << QStringLiteral("€„Œ“Ÿ™") << QByteArray("\x80\x84\x8C\x93\x9F\x99");
    // C9 AE in Windows-1252 is valid UTF-8 for another character.
    QTest::newRow("Windows-1252 bytes that would read as UTF-8")
        << QStringLiteral("É®") << QByteArray("\xC3\x89\xC2\xAE");
    // A single character with no Windows-1252 byte makes the whole text UTF-8, the é included.
    QTest::newRow("character outside Windows-1252 makes all UTF-8")
        << QStringLiteral("é Ł") << QByteArray("\xC3\xA9 \xC5\x81");
    // A character outside the BMP is a surrogate pair in QString and becomes four UTF-8 bytes.
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    // The reader drops the file's mark; the text's own one is written after it.
    QTest::newRow("text that begins with a byte order mark")
        << QString(QChar(0xFEFF)) + QStringLiteral("A")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "A");
}

// Each row has to hold both ways: the text encodes to the bytes, and the bytes decode back to the
// same text.
void TestFileTextCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(Text::encodeFileText(text), bytes);
    QCOMPARE(Text::decodeFileText(bytes), text);
}

void TestFileTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Lengths past eight and sixteen bytes put the choice of encoding after a long ASCII run, and
    // that choice must still be correct.
    QTest::newRow("ASCII past eight bytes")
        << QByteArray("0123456789abcdef>") << QStringLiteral("0123456789abcdef>");
    QTest::newRow("UTF-8") << QByteArray("Jos\xC3\xA9") << QStringLiteral("José");
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBFJos\xC3\xA9") << QStringLiteral("José");
    QTest::newRow("Windows-1252 after a long ASCII run")
        << QByteArray("abcdefghijklmnop\x80q\xE9") << QStringLiteral("abcdefghijklmnop€qé");
    // Bytes that Windows-1252 leaves undefined decode to the code point of the same value, so they
    // can still be written back as themselves.
    QTest::newRow("bytes Windows-1252 leaves undefined")
        << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QString::fromUtf16(u"\x81\x8D\x8F\x90\x9D");
    // Each is close to UTF-8 but not valid, so the whole text is Windows-1252.
    QTest::newRow("overlong form")
        << QByteArray("\xC0\x80") << QString::fromUtf16(u"\xC0\x20AC");
    QTest::newRow("surrogate")
        << QByteArray("\xED\xA0\x80") << QString::fromUtf16(u"\xED\xA0\x20AC");
    QTest::newRow("above U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80")
        << QString::fromUtf16(u"\xF4\x90\x20AC\x20AC");
    QTest::newRow("sequence cut short at the end")
        << QByteArray("a\xE2\x82") << QString::fromUtf16(u"a\xE2\x201A");
    // A lone A9 is not valid UTF-8, so it reads as the Windows-1252 character with that value.
    QTest::newRow("lone continuation byte") << QByteArray("\xA9") << QString(QChar(0xA9));
}

void TestFileTextCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(Text::decodeFileText(bytes), text);
}

void TestFileTextCodec::strictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // The valid rows sit on the edges of each sequence length, and each invalid row steps just
    // past one of those edges.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("two bytes, lowest") << QByteArray("\xC2\x80") << true;
    QTest::newRow("three bytes, lowest") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("last before the surrogates") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("highest character") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("overlong two bytes") << QByteArray("\xC1\xBF") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("first surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead byte") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("cut short") << QByteArray("\xF0\x9F\x98") << false;
    QTest::newRow("ASCII where a continuation belongs") << QByteArray("\xE2\x82" "A") << false;
    // The invalid byte comes after seventeen ASCII bytes, so the check must not stop after the
    // ASCII run.
    QTest::newRow("bad byte after a long ASCII run")
        << QByteArray("abcdefghijklmnopq\xFF") << false;
}

void TestFileTextCodec::strictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    QCOMPARE(Text::isValidUtf8(bytes), valid);
}

// A file of an older program may hold any byte; each must be written back as it was.
void TestFileTextCodec::everyByteReadsBackAsItself()
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // Every byte from 0 to 255 maps to a character that maps back to the same number, and
        // decoding then encoding a lone byte returns that byte.
        QCOMPARE(Text::windows1252Byte(Text::windows1252Character(byte)), b);
        const QByteArray bytes(1, char(byte));
        QCOMPARE(Text::encodeFileText(Text::decodeFileText(bytes)), bytes);
    }
    // A character with no Windows-1252 byte gives -1, and the euro sign maps to 0x80 rather than
    // to its own code point.
    QCOMPARE(Text::windows1252Byte(u'Ł'), -1);
    QCOMPARE(Text::windows1252Byte(u'\u20AC'), 0x80);
}

QTEST_APPLESS_MAIN(TestFileTextCodec)
#include "tst_filetextcodec.moc"
