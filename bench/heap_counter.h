#pragma once
// Counts the heap allocations of the whole program it is linked into (every
// operator new, and SDL's allocations through its memory functions), so a
// benchmark or a test can report how many one frame makes.
#include <cstdint>

namespace dm_bench {

uint64_t HeapAllocations();
// SDL's allocations (malloc, calloc, realloc through SDL's memory functions).
uint64_t SdlAllocations();
// While on, every counted allocation also prints a backtrace to stderr, to
// find where a frame allocates.
void SetAllocationTrace(bool on);

}  // namespace dm_bench
