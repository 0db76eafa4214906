/*
 * Turns search text into byte patterns and finds them in a byte buffer, either exactly with memmem
 * or without regard to case. The caseless search folds the pattern once, precomputes a fall-back
 * table and the bytes that can begin a match, then scans the data forward in a single pass.
 * Folding uses one table shared with foldCase, so the same byte is upper-cased the same way on
 * both sides.
 */
#include "binaryeditor/ByteSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Tarvik {

namespace BinEditor {

namespace {

// Maps each byte to its upper-case byte, leaving every byte that is not a letter unchanged.
struct FoldTable {
    std::array<unsigned char, 256> upper;
    FoldTable()
    {
        for (int b = 0; b < 256; ++b)
            upper[b] = static_cast<unsigned char>(b);
        for (int b = 'a'; b <= 'z'; ++b)
            upper[b] = static_cast<unsigned char>(b - 32);
        // Each byte from 0xE0 to 0xFE except 0xF7 folds to the byte 32 below it, as a to z do.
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
    // Below 0x80 and from 0xA0 to 0xFF the byte has the same value as the character; only the 32
    // codes from 0x80 are looked up in the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        // A zero entry is a byte with no character, so it never matches.
        if (high[i] != 0 && high[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

std::optional<QByteArray> hexPattern(const QString &text)
{
    // Two digits per byte, so an odd length cannot be a whole pattern.
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype k = 0; k < text.size(); k += 2) {
        bool ok = false;
        const QString pair = text.mid(k, 2);
        for (QChar ch : pair) {
            // Each character is checked on its own, which rejects signs or blanks that toInt would
            // otherwise accept.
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
    // An empty pattern, a negative start, or a pattern that cannot fit after from all give no
    // match.
    if (n == 0 || from < 0 || from + n > size)
        return -1;
    const void *hit = memmem(data + from, size_t(size - from), pattern.constData(), size_t(n));
    return hit ? static_cast<const char *>(hit) - data : -1;
}

std::int64_t findBytesCaseless(const char *data, std::int64_t size, const QByteArray &pattern, std::int64_t from)
{
    // The fold and fall-back tables are rebuilt on every call; reusing one CaselessPattern avoids
    // that cost.
    return CaselessPattern(pattern).findIn(data, size, from);
}

CaselessPattern::CaselessPattern(const QByteArray &pattern)
{
    const auto &upper = folds().upper;
    m_folded.reserve(size_t(pattern.size()));
    for (const char c : pattern)
        m_folded.push_back(upper[static_cast<unsigned char>(c)]);
    // Builds the fall-back table: for "ABAB" it is 0, 0, 1, 2, so a mismatch after "ABA" resumes
    // as if "A" had already matched.
    const std::int32_t n = std::int32_t(m_folded.size());
    m_fallBack.assign(size_t(n), 0);
    for (std::int32_t k = 1, matched = 0; k < n; ++k) {
        while (matched > 0 && m_folded[size_t(k)] != m_folded[size_t(matched)])
            matched = m_fallBack[size_t(matched - 1)];
        if (m_folded[size_t(k)] == m_folded[size_t(matched)])
            ++matched;
        m_fallBack[size_t(k)] = matched;
    }
    if (n == 0)
        return;
    // Collected in ascending byte order: for a folded 'A' they are 0x41 and 0x61.
    for (int b = 0; b < 256 && m_firstByteCount < 3; ++b) {
        if (upper[b] == m_folded.front())
            m_firstBytes[size_t(m_firstByteCount++)] = static_cast<unsigned char>(b);
    }
}

std::int64_t CaselessPattern::findIn(const char *data, std::int64_t size, std::int64_t from,
                                     std::int64_t *comparisons) const
{
    const std::int64_t n = std::int64_t(m_folded.size());
    if (n == 0 || from < 0 || from + n > size)
        return -1;
    const auto &upper = folds().upper;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    std::int64_t compared = 0;
    // Where each byte that starts the text next occurs (size: nowhere);
    // looked for again only once the search has passed it.
    std::array<std::int64_t, 3> nextFirst{-1, -1, -1};
    // A match can only start at or before lastStart, which bounds the memchr scans.
    const std::int64_t lastStart = size - n;
    std::int64_t at = from;
    std::int64_t matched = 0;
    std::int64_t found = -1;
    while (at < size) {
        if (matched == 0) {
            // No partial match: on to the next byte that can start the text.
            if (at > lastStart)
                break;
            std::int64_t next = size;
            for (int v = 0; v < m_firstByteCount; ++v) {
                // A cached position is only searched again once the scan has passed it; size means
                // that byte occurs nowhere further on.
                if (nextFirst[size_t(v)] < at) {
                    const void *hit = memchr(bytes + at, m_firstBytes[size_t(v)], size_t(lastStart + 1 - at));
                    nextFirst[size_t(v)] = hit ? static_cast<const unsigned char *>(hit) - bytes : size;
                }
                next = std::min(next, nextFirst[size_t(v)]);
            }
            if (next >= size)
                break;
            ++compared;
            // The first byte is already matched, so the next comparison is with the byte after it.
            at = next + 1;
            matched = 1;
        } else {
            const unsigned char byte = upper[bytes[at]];
            ++compared;
            // Follows the fall-back table, so the data never moves backwards and each byte is read
            // once.
            while (matched > 0 && byte != m_folded[size_t(matched)]) {
                matched = m_fallBack[size_t(matched - 1)];
                ++compared;
            }
            if (byte == m_folded[size_t(matched)])
                ++matched;
            ++at;
        }
        if (matched == n) {
            // at is one past the last matched byte, so the match began n bytes before it.
            found = at - n;
            break;
        }
    }
    if (comparisons)
        *comparisons += compared;
    return found;
}

} // namespace BinEditor

} // namespace Tarvik
