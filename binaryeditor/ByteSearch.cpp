#include "binaryeditor/ByteSearch.h"

#include <array>
#include <cstring>

namespace Tarvik {

namespace BinEditor {

namespace {

struct FoldTable {
    std::array<unsigned char, 256> upper;
    FoldTable()
    {
        for (int b = 0; b < 256; ++b)
            upper[b] = static_cast<unsigned char>(b);
        for (int b = 'a'; b <= 'z'; ++b)
            upper[b] = static_cast<unsigned char>(b - 32);
        for (int b = 0xE0; b <= 0xFE; ++b) {
            if (b != 0xF7)
                upper[b] = static_cast<unsigned char>(b - 32);
        }
        upper[0x9A] = 0x8A; // s caron
        upper[0x9C] = 0x8C; // oe
        upper[0x9E] = 0x8E; // z caron
        upper[0xFF] = 0x9F; // y diaeresis
    }
};

const FoldTable &folds()
{
    static const FoldTable table;
    return table;
}

// The Windows-1252 byte of a character, or -1.
int windows1252Byte(QChar ch)
{
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (high[i] != 0 && high[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

std::optional<QByteArray> hexPattern(const QString &text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype k = 0; k < text.size(); k += 2) {
        bool ok = false;
        const QString pair = text.mid(k, 2);
        for (QChar ch : pair) {
            if (!isxdigit(ch.unicode()) || ch.unicode() > 0x7F)
                return std::nullopt;
        }
        const int value = pair.toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

std::optional<QByteArray> textPattern(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const int b = windows1252Byte(ch);
        if (b < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

unsigned char foldCase(unsigned char byte)
{
    return folds().upper[byte];
}

std::int64_t findBytes(const char *data, std::int64_t size, const QByteArray &pattern, std::int64_t from)
{
    const std::int64_t n = pattern.size();
    if (n == 0 || from < 0 || from + n > size)
        return -1;
    const void *hit = memmem(data + from, size_t(size - from), pattern.constData(), size_t(n));
    return hit ? static_cast<const char *>(hit) - data : -1;
}

std::int64_t findBytesCaseless(const char *data, std::int64_t size, const QByteArray &pattern, std::int64_t from)
{
    const std::int64_t n = pattern.size();
    if (n == 0 || from < 0 || from + n > size)
        return -1;
    const auto &upper = folds().upper;
    QByteArray folded(pattern);
    for (char &c : folded)
        c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    // The bytes that fold to the pattern's first byte (at most three).
    const auto first = static_cast<unsigned char>(folded.at(0));
    unsigned char variants[3];
    int variantCount = 0;
    for (int b = 0; b < 256 && variantCount < 3; ++b) {
        if (upper[b] == first)
            variants[variantCount++] = static_cast<unsigned char>(b);
    }
    const char *next[3] = {nullptr, nullptr, nullptr};
    const char *end = data + size - n + 1; // last start + 1
    auto locate = [&](int v, const char *at) {
        next[v] = at < end ? static_cast<const char *>(memchr(at, variants[v], size_t(end - at))) : nullptr;
    };
    for (int v = 0; v < variantCount; ++v)
        locate(v, data + from);
    for (;;) {
        int best = -1;
        for (int v = 0; v < variantCount; ++v) {
            if (next[v] && (best < 0 || next[v] < next[best]))
                best = v;
        }
        if (best < 0)
            return -1;
        const char *at = next[best];
        std::int64_t k = 1;
        while (k < n && upper[static_cast<unsigned char>(at[k])] == static_cast<unsigned char>(folded.at(k)))
            ++k;
        if (k == n)
            return at - data;
        locate(best, at + 1);
    }
}

} // namespace BinEditor

} // namespace Tarvik
