#pragma once
// Counts the heap allocations of the whole benchmark program (every
// operator new), so a benchmark can report how many one frame makes.
#include <cstdint>

namespace dm_bench {

uint64_t HeapAllocations();

}  // namespace dm_bench
