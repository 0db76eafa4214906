/*
 * Checks that TextCodec::decode reports both the text and the encoding it found, and that encode
 * with that encoding gives back the original bytes exactly. A second test runs the Windows-1252
 * pair of functions over every byte value.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using TextCodec::Encoding;

TEST(TextCodec, DecodesUtf8AndFallsBackToWindows1252)
{
    // Each case pairs raw bytes with the text and encoding decode must report. Bytes that are not
    // valid UTF-8 are read as Windows-1252, and empty input counts as UTF-8.
    struct Case {
        QByteArray bytes;
        QString text;
        Encoding encoding;
    } cases[] = {
        {"plain", QStringLiteral("plain"), Encoding::Utf8},
        {"caf\xC3\xA9", QString::fromUtf8("café"), Encoding::Utf8},
        {"\xEF\xBB\xBFwith bom", QStringLiteral("with bom"), Encoding::Utf8WithBom},
        {"caf\xE9", QString::fromUtf8("café"), Encoding::Windows1252},
        {"\x80 \x93quote\x94 \x9F", QString::fromUtf8("€ “quote” Ÿ"), Encoding::Windows1252},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"), Encoding::Windows1252},
        {"", QStringLiteral(""), Encoding::Utf8},
    };
    for (const Case &c : cases) {
        const auto decoded = TextCodec::decode(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(decoded.encoding, c.encoding) << c.bytes.toHex().constData();
        // The bytes must come back exactly. For Utf8WithBom, encode must restore the byte order
        // mark that decode left out of the text.
        EXPECT_EQ(TextCodec::encode(decoded.text, decoded.encoding), c.bytes) << c.bytes.toHex().constData();
    }
}

TEST(TextCodec, Windows1252CoversEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values must survive the trip in and out, so reading as Windows-1252 never loses
    // a byte.
    EXPECT_EQ(TextCodec::toWindows1252(TextCodec::fromWindows1252(all)), all);
    // A character with no Windows-1252 byte is written as '?', while the others keep their own
    // byte.
    EXPECT_EQ(TextCodec::toWindows1252(QString::fromUtf8("東€")), QByteArray("?\x80"));
}

} // namespace
