/*
 * Converts text to and from Base64 for the FTP account password field. Base64Encode takes the
 * text's Windows-1252 bytes three at a time and writes four alphabet characters per group, padding
 * a short last group with '='. Base64Decode strips blanks and line breaks and returns an empty
 * string for malformed input. It then rebuilds the bytes group by group and reads them back
 * through the same code page.
 */
#include "ftp/modEncrypt.h"

#include "platform/TextCodec.h"

namespace Dalvex {

namespace {

// A character's index in this string is the 6-bit value it stands for; sextet() maps the other
// way.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the 6-bit value of an alphabet character, or -1 for anything else, '=' included.
int sextet(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}

} // namespace

QString Base64Encode(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QByteArray bytes = TextCodec::toWindows1252(text);
    QString out;
    // Four characters for every started group of three bytes: 2 bytes give (2+2)/3*4 = 4.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype left = bytes.size() - i;
        const uint b0 = uchar(bytes[i]);
        const uint b1 = left > 1 ? uchar(bytes[i + 1]) : 0;
        const uint b2 = left > 2 ? uchar(bytes[i + 2]) : 0;
        // Example: "Ma" is 0x4D 0x61, so group is 0x4D6100; its sextets 19, 22 and 4 give "TWE",
        // then one '=' because the third byte is missing.
        const uint group = (b0 << 16) | (b1 << 8) | b2;
        out += QLatin1Char(kAlphabet[(group >> 18) & 63]);
        out += QLatin1Char(kAlphabet[(group >> 12) & 63]);
        out += left > 1 ? QLatin1Char(kAlphabet[(group >> 6) & 63]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(kAlphabet[group & 63]) : QLatin1Char('=');
    }
    return out;
}

QString Base64Decode(const QString &encoded)
{
    QString text;
    text.reserve(encoded.size());
    for (const QChar c : encoded) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            text += c;
    }
    if (text.isEmpty() || text.size() % 4 != 0)
        return QString();
    for (const QChar c : text) {
        if (c != QLatin1Char('=') && sextet(c) < 0)
            return QString();
    }
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const QChar c2 = text.at(i + 2);
        const QChar c3 = text.at(i + 3);
        if (text.at(i) == QLatin1Char('=') || text.at(i + 1) == QLatin1Char('='))
            return QString();
        // Example: "TWE=" gives sextets 19, 22, 4 and 0, so group is 0x4D6100; only bytes 0x4D and
        // 0x61 are kept because the fourth place is '='.
        const uint s0 = uint(sextet(text.at(i)));
        const uint s1 = uint(sextet(text.at(i + 1)));
        const uint s2 = c2 == QLatin1Char('=') ? 0u : uint(sextet(c2));
        const uint s3 = c3 == QLatin1Char('=') ? 0u : uint(sextet(c3));
        const uint group = (s0 << 18) | (s1 << 12) | (s2 << 6) | s3;
        bytes += char((group >> 16) & 0xFF);
        if (c2 != QLatin1Char('='))
            bytes += char((group >> 8) & 0xFF);
        if (c3 != QLatin1Char('='))
            bytes += char(group & 0xFF);
    }
    return TextCodec::fromWindows1252(bytes);
}

} // namespace Dalvex
