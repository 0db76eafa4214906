/*
 * Chooses between UTF-8 and Windows-1252 for byte text and converts in both directions. One
 * validator, validUtf8Prefix, backs the whole-buffer check isValidUtf8, the block-by-block
 * Utf8Checker and decode. decode strips a leading UTF-8 BOM only when the rest validates;
 * otherwise the whole buffer, BOM bytes included, is read as Windows-1252. Conversion uses the
 * Latin-1 value for every byte outside 0x80–0x9F and the kHighControls table for those 32 bytes,
 * each way.
 */
#include "platform/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace TextCodec {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

} // namespace

namespace {

// The length of the run of whole, valid UTF-8 sequences at the start of
// [p, p + n): no overlong forms, no surrogates, nothing above U+10FFFF. When
// the run stops short of the end, *open tells whether the rest is the start of
// a valid sequence that more bytes could complete.
qsizetype validUtf8Prefix(const unsigned char *p, qsizetype n, bool *open)
{
    *open = false;
    qsizetype i = 0;
    while (i < n) {
        // Fast path: eight bytes at once when none has its top bit set, which means all are ASCII;
        // only blocks lying wholly inside the buffer are tested.
        if (i + 8 <= n) {
            quint64 block;
            std::memcpy(&block, p + i, sizeof block);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Lead bytes 0x80–0xC1 and 0xF5–0xFF fall to the else branch and stop the run. Narrowing
        // the first continuation byte's range catches the rest: after 0xE0 it must be at least
        // 0xA0, after 0xED at most 0x9F, after 0xF0 at least 0x90, after 0xF4 at most 0x8F.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        // Only the bytes present are checked: E2 82 at the buffer's end gives extra=2 and
        // present=1, and 82 passes. present<extra then sets *open and returns the index of E2. A
        // bad byte among those present returns with *open false.
        const qsizetype present = std::min<qsizetype>(extra, n - i - 1);
        if (present >= 1 && (p[i + 1] < low || p[i + 1] > high))
            return i;
        for (int k = 2; k <= present; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        if (present < extra) {
            *open = true;
            return i;
        }
        i += extra + 1;
    }
    return n;
}

} // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    bool open = false;
    return validUtf8Prefix(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), &open)
           == bytes.size();
}

bool Utf8Checker::feed(const char *data, qsizetype size)
{
    if (!m_valid)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype start = 0;
    // A sequence left open by the last block takes its rest from this one.
    while (m_pendingSize > 0 && start < size) {
        m_pending[m_pendingSize++] = p[start++];
        bool open = false;
        if (validUtf8Prefix(m_pending, m_pendingSize, &open) == m_pendingSize)
            m_pendingSize = 0;
        else if (!open)
            return m_valid = false;
    }
    bool open = false;
    const qsizetype valid = validUtf8Prefix(p + start, size - start, &open);
    if (valid == size - start)
        return true;
    if (!open)
        return m_valid = false;
    // The open tail, one to three bytes, is kept for the next feed.
    m_pendingSize = int(size - start - valid);
    std::memcpy(m_pending, p + start + valid, size_t(m_pendingSize));
    return true;
}

DecodedText decode(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom)) {
        const QByteArray rest = bytes.mid(kUtf8Bom.size());
        if (isValidUtf8(rest))
            return {QString::fromUtf8(rest), Encoding::Utf8WithBom};
        // The rest is not UTF-8, so the BOM bytes stay in the buffer and are decoded as
        // Windows-1252 characters.
        return {fromWindows1252(bytes), Encoding::Windows1252};
    }
    if (isValidUtf8(bytes))
        return {QString::fromUtf8(bytes), Encoding::Utf8};
    return {fromWindows1252(bytes), Encoding::Windows1252};
}

bool startsWithUtf16ByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("\xFF\xFE", 2)) || bytes.startsWith(QByteArrayView("\xFE\xFF", 2));
}

QString decodeText(const QByteArray &bytes)
{
    return decode(bytes).text;
}

QByteArray encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom: return kUtf8Bom + text.toUtf8();
    case Encoding::Windows1252: return toWindows1252(text);
    case Encoding::Utf8: break;
    }
    return text.toUtf8();
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(kHighControls[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

bool inWindows1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return true;
    // codePoint is a char32_t compared against char16_t entries, so a value above 0xFFFF never
    // matches.
    return std::find(kHighControls.begin(), kHighControls.end(), codePoint) != kHighControls.end();
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Each UTF-16 unit is mapped on its own. A unit outside the Latin-1 range and absent from the
    // table becomes '?', so a character stored as two units gives two '?' bytes.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < int(kHighControls.size()); ++i) {
            if (kHighControls[i] == u) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

} // namespace TextCodec
