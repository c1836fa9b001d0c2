#pragma once

#include <cstddef>

// Memory of this process: on Linux from /proc/self/status and the C library's allocator, on
// Windows from GetProcessMemoryInfo.
namespace bench {

// Resident set size (on Windows the working set) now, in bytes.
std::size_t ResidentBytes();
// The highest resident set size (working set) so far, in bytes.
std::size_t PeakResidentBytes();
#ifndef _WIN32
// Bytes the allocator has handed out and not had back, over all its arenas: unlike the resident
// set it falls again when memory is freed. (Windows has no such figure at hand, and Wine leaves
// the private bytes of GetProcessMemoryInfo at 0.)
std::size_t HeapBytesInUse();
#endif

} // namespace bench
