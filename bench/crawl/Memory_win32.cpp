/*
 * Windows memory figures: each call asks GetProcessMemoryInfo afresh for the current process's
 * counters, from which the working set and its peak are read.
 */
#include "bench/crawl/Memory.h"

#include <windows.h>

#include <psapi.h>

namespace bench {
namespace {

PROCESS_MEMORY_COUNTERS Counters()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

} // namespace

std::size_t ResidentBytes()
{
    return Counters().WorkingSetSize;
}

std::size_t PeakResidentBytes()
{
    return Counters().PeakWorkingSetSize;
}

} // namespace bench
