#include "platform/sourceview/LargeBlockHeap.h"

#include <QTimer>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define LARGE_BLOCK_HEAP_TUNES_MALLOC 1
#include <malloc.h>
#include <sys/mman.h>
#endif

#ifdef LARGE_BLOCK_HEAP_TUNES_MALLOC
namespace {

int g_holds = 0;

} // namespace
#endif

void LargeBlockHeap::hold(bool on)
{
#ifdef LARGE_BLOCK_HEAP_TUNES_MALLOC
    if (on && g_holds++ == 0) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    } else if (!on && g_holds > 0 && --g_holds == 0) {
        mallopt(M_MMAP_MAX, 1 << 16);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
    }
#else
    Q_UNUSED(on);
#endif
}

bool LargeBlockHeap::makeRoom(qint64 bytes)
{
#ifdef LARGE_BLOCK_HEAP_TUNES_MALLOC
    if (g_holds == 0 || bytes <= 0)
        return false;
    // Taken and freed at once: the block joins the heap's free end, which
    // the hold keeps, and the blocks to come are cut from it. Nothing of it
    // is touched, so it costs no memory until they use it.
    void *room = std::malloc(size_t(bytes));
    if (!room)
        return false;
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(room) + std::uintptr_t(bytes)) & ~(kHugePage - 1);
    const bool marked = end > start && madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE) == 0;
    std::free(room);
    return marked;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

void LargeBlockHeap::releaseFreed()
{
#ifdef LARGE_BLOCK_HEAP_TUNES_MALLOC
    // The argument is what stays at the heap's end.
    malloc_trim(g_holds > 0 ? size_t(1) << 40 : 0);
#endif
}

void LargeBlockHeap::releaseFreedSoon()
{
#ifdef LARGE_BLOCK_HEAP_TUNES_MALLOC
    QTimer::singleShot(0, [] { releaseFreed(); });
#endif
}
