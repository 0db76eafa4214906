#include "platform/sourceview/SourceViewCharacterIndex.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kStep = 1L << 16;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The sum of the eight bytes of `word`, each under 128.
long byteSum(std::uint64_t word)
{
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
    const std::uint64_t pairs = (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
    return long((pairs * 0x0001000100010001ULL) >> 48);
}

} // namespace

SourceViewCharacterIndex::SourceViewCharacterIndex(const QsciScintillaBase &control) : m_control(control)
{
    clear();
}

void SourceViewCharacterIndex::clear()
{
    m_points.assign(1, Checkpoint{0, 0});
    m_recent = {-1, 0};
}

// Eight bytes at a time: every byte is a unit, but for a continuation byte
// (10xxxxxx), and the lead byte of a character beyond the basic plane
// (11110xxx) adds the second unit of its pair. Plain ASCII words are passed
// over at once.
long SourceViewCharacterIndex::unitsOf(const char *bytes, long length)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    // Per-byte counts of at most this many words stay below 128.
    constexpr long kWordsPerSum = 127;
    long units = 0;
    long at = 0;
    while (length - at >= 8) {
        const long words = std::min((length - at) / 8, kWordsPerSum);
        std::uint64_t continuations = 0;
        std::uint64_t pairLeads = 0;
        for (long n = 0; n < words; ++n, at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            if (!(word & kHighBits))
                continue;
            continuations += (word & ~(word << 1) & kHighBits) >> 7;
            pairLeads += (word & (word << 1) & (word << 2) & (word << 3) & kHighBits) >> 7;
        }
        units += words * 8 - byteSum(continuations) + byteSum(pairLeads);
    }
    for (; at < length; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        units += !isContinuation(byte) + (byte >= 0xF0);
    }
    return units;
}

long SourceViewCharacterIndex::length() const
{
    return m_control.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

template <typename Visit>
void SourceViewCharacterIndex::visitBytes(long from, long to, Visit visit) const
{
    const long gap = m_control.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
    auto piece = [&](long start, long end) {
        if (end <= start)
            return true;
        const auto *bytes = reinterpret_cast<const char *>(
            m_control.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
        return bytes ? visit(start, bytes, end - start) : false;
    };
    if (from < gap && to > gap) {
        if (piece(from, gap))
            piece(gap, to);
        return;
    }
    piece(from, to);
}

// Lays out one more checkpoint; false at the end of the text.
bool SourceViewCharacterIndex::extend()
{
    const Checkpoint last = m_points.back();
    const long end = length();
    long next = last.position + kStep;
    if (next >= end)
        return false;
    while (
        next < end
        && isContinuation(static_cast<unsigned char>(m_control.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, next))))
        ++next;
    if (next >= end)
        return false;
    m_points.push_back({next, last.offset + unitsBetween(last.position, next)});
    return true;
}

const SourceViewCharacterIndex::Checkpoint &SourceViewCharacterIndex::checkpointBefore(long position)
{
    while (m_points.back().position + kStep <= position && extend()) {}
    auto after = std::upper_bound(m_points.begin(), m_points.end(), position,
                                  [](long value, const Checkpoint &point) { return value < point.position; });
    return *std::prev(after);
}

const SourceViewCharacterIndex::Checkpoint &SourceViewCharacterIndex::checkpointBeforeOffset(long offset)
{
    while (m_points.back().offset <= offset && extend()) {}
    auto after = std::upper_bound(m_points.begin(), m_points.end(), offset,
                                  [](long value, const Checkpoint &point) { return value < point.offset; });
    return *std::prev(after);
}

long SourceViewCharacterIndex::unitsBetween(long from, long to) const
{
    long units = 0;
    visitBytes(from, to, [&](long, const char *bytes, long count) {
        units += unitsOf(bytes, count);
        return true;
    });
    return units;
}

SourceViewCharacterIndex::Checkpoint SourceViewCharacterIndex::remember(long position, long offset)
{
    m_recent = {position, offset};
    return m_recent;
}

// From the checkpoint before the position or from the last answer, whichever
// lies nearer, counting forwards or backwards.
int SourceViewCharacterIndex::offsetOf(long position)
{
    position = std::clamp(position, 0L, length());
    const Checkpoint point = checkpointBefore(position);
    const Checkpoint recent = m_recent;
    if (recent.position >= 0 && std::abs(recent.position - position) < position - point.position) {
        if (recent.position <= position)
            return int(remember(position, recent.offset + unitsBetween(recent.position, position)).offset);
        return int(remember(position, recent.offset - unitsBetween(position, recent.position)).offset);
    }
    return int(remember(position, point.offset + unitsBetween(point.position, position)).offset);
}

namespace {

// How far back a question about an offset before the last answer steps at a
// time, looking for a place before the offset to count forwards from.
constexpr long kStepBack = 1L << 12;

} // namespace

long SourceViewCharacterIndex::positionOf(int offset)
{
    const long end = length();
    Checkpoint from = checkpointBeforeOffset(std::max(0, offset));
    const Checkpoint recent = m_recent;
    if (recent.position >= 0 && std::abs(recent.offset - offset) < offset - from.offset) {
        Checkpoint back = recent;
        while (back.offset > offset && back.position > from.position) {
            const long start = std::max(from.position, back.position - kStepBack);
            back = {start, back.offset - unitsBetween(start, back.position)};
        }
        // Every character before a place whose offset is not past the one
        // asked for lies before it too.
        if (back.offset <= offset)
            from = back;
    }
    long units = from.offset;
    long found = end;
    visitBytes(from.position, end, [&](long start, const char *bytes, long count) {
        for (long i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (isContinuation(byte))
                continue;
            if (units >= offset) {
                found = start + i;
                return false;
            }
            units += 1 + (byte >= 0xF0);
        }
        return true;
    });
    remember(found, units);
    return found;
}

int SourceViewCharacterIndex::characterCount()
{
    return offsetOf(length());
}

void SourceViewCharacterIndex::replaced(long position, long oldLength, long oldUnits, long newLength, long newUnits)
{
    const long oldEnd = position + oldLength;
    // Points inside the replaced bytes are gone; those after them move.
    auto first = std::upper_bound(m_points.begin(), m_points.end(), position,
                                  [](long value, const Checkpoint &point) { return value < point.position; });
    auto after = std::lower_bound(first, m_points.end(), oldEnd,
                                  [](const Checkpoint &point, long value) { return point.position < value; });
    first = m_points.erase(first, after);
    for (auto point = first; point != m_points.end(); ++point) {
        point->position += newLength - oldLength;
        point->offset += newUnits - oldUnits;
    }
    if (m_recent.position > position && m_recent.position < oldEnd)
        m_recent = {-1, 0};
    else if (m_recent.position > position)
        m_recent = {m_recent.position + newLength - oldLength, m_recent.offset + newUnits - oldUnits};
}
