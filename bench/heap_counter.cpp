#include "bench/heap_counter.h"

#include <SDL.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> sdlAllocations{0};
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void Trace(const char* what) {
  if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
  inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  // Nothing here may allocate: raw writes only.
  const ssize_t written = write(STDERR_FILENO, what, std::strlen(what));
  static_cast<void>(written);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  inTrace = false;
}

// SDL's own allocations go through its memory functions: counted here, then
// handed to the ones SDL had.
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;

void* CountedMalloc(size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace("SDL allocation:\n");
  return sdlMalloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace("SDL allocation:\n");
  return sdlCalloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
  sdlAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace("SDL allocation:\n");
  return sdlRealloc(p, size);
}

// Before main, so before SDL allocates anything.
const bool sdlCounted = [] {
  SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  return SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdlFree) == 0;
}();

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace("allocation:\n");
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
void SetAllocationTrace(bool on) {
  tracing.store(on, std::memory_order_relaxed);
}
}  // namespace dm_bench

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The library's temporary buffers (a stable sort's) come from these, and go
// back through the plain delete below: they must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
