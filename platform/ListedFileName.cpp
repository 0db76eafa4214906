/*
 * Codes paths as lines of the program's lists and as flat file names, and reads them back. `coded`
 * walks the name's UTF-16 units, hands each run of kept characters whole to
 * NativeFileName::encode, and writes each character that `codedByte` picks as "%" and two
 * upper-case hex digits. `uncoded` turns such text back into bytes, and NativeFileName::decode
 * makes them a name again, with its bytes that are not UTF-8 back as escapes.
 */
#include "platform/ListedFileName.h"

#include "platform/NativeFileName.h"

namespace ListedFileName {

namespace {

// The first and last of the surrogate escapes that stand for bytes 80 to FF
// (NativeFileName.h).
constexpr char16_t kFirstByteEscape = 0xDC80;
constexpr char16_t kLastByteEscape = 0xDCFF;

enum class Coding { List, Flat };

// The byte a character is coded as, or -1 for a character kept as it is.
int codedByte(char16_t unit, Coding coding)
{
    // Both codings code "%" and "/", and the flat one stops here. As a line, "/a%b" becomes
    // "%2Fa%25b".
    if (unit == u'%' || unit == u'/')
        return int(unit);
    if (coding == Coding::Flat)
        return -1;
    if (unit < 0x20 || unit == 0x7F)
        return int(unit);
    // An escape stands for one byte: U+DCE9 is byte E9, written "%E9".
    if (unit >= kFirstByteEscape && unit <= kLastByteEscape)
        return int(unit - kFirstByteEscape + 0x80);
    return -1;
}

QByteArray coded(QStringView name, Coding coding)
{
    QByteArray out;
    out.reserve(name.size() + 8);
    qsizetype plainFrom = 0;
    const auto keepPlain = [&](qsizetype to) {
        if (to > plainFrom)
            out += NativeFileName::encode(name.mid(plainFrom, to - plainFrom));
    };
    for (qsizetype at = 0; at < name.size(); ++at) {
        const int byte = codedByte(name.at(at).unicode(), coding);
        if (byte < 0)
            continue;
        keepPlain(at);
        out += '%';
        // Byte 10 gives "a", then "A", then "0A".
        out += QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        plainFrom = at + 1;
    }
    keepPlain(name.size());
    return out;
}

int hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// The bytes of a coded name, each "%" and its two digits made its byte again.
std::optional<QByteArray> uncoded(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != '%') {
            bytes += text.at(at);
            continue;
        }
        // Both digits must lie inside the text, so a "%" among the last two characters gives
        // nothing.
        const int high = at + 2 < text.size() ? hexDigit(text.at(at + 1)) : -1;
        const int low = at + 2 < text.size() ? hexDigit(text.at(at + 2)) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += char(high * 16 + low);
        at += 2;
    }
    return bytes;
}

} // namespace

QByteArray line(QStringView path)
{
    return coded(path, Coding::List);
}

std::optional<QString> path(QByteArrayView line)
{
    if (line.startsWith('/'))
        return NativeFileName::decode(line);
    // Only a line coded from a path that begins with "/" begins with "%2F".
    if (!line.startsWith("%2F") && !line.startsWith("%2f"))
        return std::nullopt;
    const std::optional<QByteArray> bytes = uncoded(line);
    if (!bytes)
        return std::nullopt;
    return NativeFileName::decode(*bytes);
}

QString flattened(QStringView path)
{
    return NativeFileName::decode(coded(path, Coding::Flat));
}

std::optional<QString> unflattened(QStringView name)
{
    // The name goes back to bytes first, so each "%XX" is read over the name's bytes and an escape
    // stays a byte.
    const std::optional<QByteArray> bytes = uncoded(NativeFileName::encode(name));
    if (!bytes)
        return std::nullopt;
    return NativeFileName::decode(*bytes);
}

} // namespace ListedFileName
