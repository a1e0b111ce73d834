#include "bench/heap_counter.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> sdlAllocations{0};

// SDL's own allocations go through its memory functions: counted here, then
// handed to the ones SDL had.
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;

void* CountedMalloc(size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  return sdlMalloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  return sdlCalloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  return sdlRealloc(p, size);
}

// Before main, so before SDL allocates anything.
const bool sdlCounted = [] {
  SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  return SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdlFree) == 0;
}();

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace dm_bench {
uint64_t HeapAllocations() {
  return allocations.load(std::memory_order_relaxed);
}
uint64_t SdlAllocations() {
  return sdlCounted ? sdlAllocations.load(std::memory_order_relaxed) : 0;
}
}  // namespace dm_bench

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
