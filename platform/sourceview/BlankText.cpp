/*
 * Hands out long texts of blanks without filling memory for them. One memfd-backed stretch of 2^19
 * UTF-16 spaces is filled once. It is then mapped read-only again and again, side by side, into
 * one reserved address range. Every call shares this process-wide state, and the mappings only
 * grow. The returned QStrings point straight into that range, which is never unmapped, so they
 * outlive the call. Short texts, and any failure to map, fall back to an ordinary filled QString.
 */
#include "platform/sourceview/BlankText.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Shorter texts are simply made.
constexpr qsizetype kShortestMapped = qsizetype(1) << 16;
// The stretch of blanks: one megabyte of UTF-16.
constexpr qsizetype kStretchUnits = qsizetype(1) << 19;
// 2^19 units at two bytes each make 1,048,576 bytes per stretch.
constexpr size_t kStretchBytes = size_t(kStretchUnits) * sizeof(char16_t);
// Character offsets are ints.
constexpr qsizetype kMostUnits = qsizetype(1) << 31;

class MappedBlanks
{
public:
    // At least `count` blanks, or null when they cannot be mapped.
    const char16_t *atLeast(qsizetype count)
    {
        // A failed reserve is remembered, so every later call gives null at once. No more than
        // kMostUnits units are ever handed out.
        if (count > kMostUnits || !reserve())
            return nullptr;
        // Each round maps the same file stretch at the next free address, over the PROT_NONE
        // reservation. For example, a count of 1,200,000 with nothing mapped yet maps three
        // stretches and leaves m_mappedUnits at 1,572,864.
        while (m_mappedUnits < count) {
            void *at = m_base + m_mappedUnits;
            if (mmap(at, kStretchBytes, PROT_READ, MAP_SHARED | MAP_FIXED, m_stretch, 0) == MAP_FAILED)
                return nullptr;
            m_mappedUnits += kStretchUnits;
        }
        return m_base;
    }

private:
    bool reserve()
    {
        // Runs the setup once: later calls give true when a base exists and false after a failure.
        if (m_base || m_failed)
            return m_base;
        // Marked failed before the first step, so any early return below leaves it failed; it is
        // cleared only at the end.
        m_failed = true;
        m_stretch = memfd_create("blanks", MFD_CLOEXEC);
        if (m_stretch < 0 || ftruncate(m_stretch, off_t(kStretchBytes)) != 0)
            return false;
        void *stretch = mmap(nullptr, kStretchBytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_stretch, 0);
        if (stretch == MAP_FAILED)
            return false;
        // Written through a shared writable view, so the file itself holds the blanks; the
        // writable view is dropped once they are in.
        std::fill_n(static_cast<char16_t *>(stretch), kStretchUnits, u' ');
        munmap(stretch, kStretchBytes);
        // Addresses only: the stretches are mapped into it as they are needed.
        void *region = mmap(nullptr, size_t(kMostUnits + kStretchUnits) * sizeof(char16_t), PROT_NONE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED)
            return false;
        m_base = static_cast<char16_t *>(region);
        m_failed = false;
        return true;
    }

    char16_t *m_base = nullptr;
    qsizetype m_mappedUnits = 0;
    int m_stretch = -1;
    bool m_failed = false;
};

} // namespace

QString blankText(qsizetype count)
{
    // One instance for the process, so every returned text points into the same long-lived region.
    static MappedBlanks blanks;
    // Below 65,536 units, or when mapping fails, the text is built in the usual way.
    if (count >= kShortestMapped) {
        if (const char16_t *mapped = blanks.atLeast(count))
            return QString::fromRawData(reinterpret_cast<const QChar *>(mapped), count);
    }
    return QString(count, QLatin1Char(' '));
}
