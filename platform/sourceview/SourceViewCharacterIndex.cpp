#include "platform/sourceview/SourceViewCharacterIndex.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

constexpr long kStep = 1L << 16;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

SourceViewCharacterIndex::SourceViewCharacterIndex(const QsciScintillaBase &control)
    : m_control(control)
{
    clear();
}

void SourceViewCharacterIndex::clear()
{
    m_points.assign(1, Checkpoint{0, 0});
}

long SourceViewCharacterIndex::unitsOf(const char *bytes, long length)
{
    long units = 0;
    for (long i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        units += !isContinuation(byte) + (byte >= 0xF0);
    }
    return units;
}

long SourceViewCharacterIndex::length() const
{
    return m_control.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

template<typename Visit>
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
    while (next < end && isContinuation(static_cast<unsigned char>(
                             m_control.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, next))))
        ++next;
    if (next >= end)
        return false;
    long units = 0;
    visitBytes(last.position, next, [&](long, const char *bytes, long count) {
        units += unitsOf(bytes, count);
        return true;
    });
    m_points.push_back({next, last.offset + units});
    return true;
}

const SourceViewCharacterIndex::Checkpoint &SourceViewCharacterIndex::checkpointBefore(long position)
{
    while (m_points.back().position + kStep <= position && extend()) {
    }
    auto after = std::upper_bound(m_points.begin(), m_points.end(), position,
                                  [](long value, const Checkpoint &point) { return value < point.position; });
    return *std::prev(after);
}

const SourceViewCharacterIndex::Checkpoint &SourceViewCharacterIndex::checkpointBeforeOffset(long offset)
{
    while (m_points.back().offset <= offset && extend()) {
    }
    auto after = std::upper_bound(m_points.begin(), m_points.end(), offset,
                                  [](long value, const Checkpoint &point) { return value < point.offset; });
    return *std::prev(after);
}

int SourceViewCharacterIndex::offsetOf(long position)
{
    position = std::clamp(position, 0L, length());
    const Checkpoint point = checkpointBefore(position);
    long units = point.offset;
    visitBytes(point.position, position, [&](long, const char *bytes, long count) {
        units += unitsOf(bytes, count);
        return true;
    });
    return int(units);
}

long SourceViewCharacterIndex::positionOf(int offset)
{
    const long end = length();
    const Checkpoint point = checkpointBeforeOffset(std::max(0, offset));
    long units = point.offset;
    long found = end;
    visitBytes(point.position, end, [&](long start, const char *bytes, long count) {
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
    return found;
}

int SourceViewCharacterIndex::characterCount()
{
    return offsetOf(length());
}

void SourceViewCharacterIndex::replaced(long position, long oldLength, long oldUnits, long newLength, long newUnits)
{
    const long oldEnd = position + oldLength;
    std::erase_if(m_points, [&](const Checkpoint &point) { return point.position > position && point.position < oldEnd; });
    for (Checkpoint &point : m_points)
        if (point.position > position && point.position >= oldEnd) {
            point.position += newLength - oldLength;
            point.offset += newUnits - oldUnits;
        }
}
