/*
 * Serves requests of up to 1024 bytes from one free list per size class, refilled by cutting up a
 * chunk; larger or more strictly aligned ones go straight to new and delete. Freeing must repeat
 * the allocation's size and alignment, which alone pick the route and the list. Destroying the
 * pool frees its chunks, even under blocks still in use.
 */
#include "platform/core/memory_resource.h"

#include <algorithm>

namespace dm::portable_pmr {

namespace {
class NewDelete : public memory_resource {
  void* do_allocate(size_t bytes, size_t align) override {
    return ::operator new(bytes, std::align_val_t(align));
  }
  // The unsized form: clang leaves sized deallocation out unless asked for it.
  void do_deallocate(void* p, size_t, size_t align) override {
    ::operator delete(p, std::align_val_t(align));
  }
};
}  // namespace

memory_resource* new_delete_resource() noexcept {
  static NewDelete resource;
  return &resource;
}

unsynchronized_pool_resource::~unsynchronized_pool_resource() {
  for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(kGrain));
}

void* unsynchronized_pool_resource::do_allocate(size_t bytes, size_t align) {
  // Zero bytes would give class 0 and a division by zero below.
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest || align > kGrain) {
    return ::operator new(bytes, std::align_val_t(std::max(align, alignof(std::max_align_t))));
  }
  const size_t cls = ClassOf(bytes);
  if (free_[cls] == nullptr) {
    // A fresh chunk cut into blocks of this class.
    const size_t block = cls * kGrain;
    // 100 bytes is class 7: blocks of 112 bytes, 146 to a chunk.
    const size_t count = std::max<size_t>(1, kChunkBytes / block);
    auto* chunk = static_cast<std::byte*>(::operator new(block* count, std::align_val_t(kGrain)));
    chunks_.push_back(chunk);
    pooledBytes_ += block * count;
    // Runs backwards so the lowest address is handed out first.
    for (size_t i = count; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
      b->next = free_[cls];
      free_[cls] = b;
    }
  }
  FreeBlock* b = free_[cls];
  free_[cls] = b->next;
  return b;
}

void unsynchronized_pool_resource::do_deallocate(void* p, size_t bytes, size_t align) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest || align > kGrain) {
    ::operator delete(p, std::align_val_t(std::max(align, alignof(std::max_align_t))));
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  const size_t cls = ClassOf(bytes);
  // The link overwrites the block's first bytes; this block is reused first.
  b->next = free_[cls];
  free_[cls] = b;
}

}  // namespace dm::portable_pmr
