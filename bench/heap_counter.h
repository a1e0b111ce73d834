#pragma once
// Counts the heap allocations of the whole benchmark program (every
// operator new), so a benchmark can report how many one frame makes.
#include <cstdint>

namespace dm_bench {

uint64_t HeapAllocations();
// SDL's allocations (malloc, calloc, realloc through SDL's memory functions).
uint64_t SdlAllocations();

}  // namespace dm_bench
