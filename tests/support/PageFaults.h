#pragma once

#include <sys/resource.h>

namespace TestSupport {

// The page faults the calling thread has taken so far that the memory served
// without reading a file: a page touched for the first time, or a shared one
// copied on its first write (after a fork).
inline long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace TestSupport
