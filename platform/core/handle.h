#pragma once
// Generational handles: the only way to keep a reference to an object or a
// component beyond the current call. A handle names a slot and the generation
// the slot had when the handle was made; once the thing is removed the slot's
// generation moves on and every old handle reads as null.
#include <cstdint>
#include <memory>
#include <vector>

namespace dm {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued, so a default handle is null

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

// Hands out slots with generations. Freed slots are reused with a new
// generation, so a handle to what was there before no longer matches.
class SlotIndex {
 public:
  Handle Acquire() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(generations_.size());
      generations_.push_back(0);
    }
    return Handle{index, Advance(index)};
  }

  bool IsLive(Handle h) const {
    return h.index < generations_.size() && generations_[h.index] == h.generation && !h.IsNull();
  }

  void Release(Handle h) {
    Advance(h.index);
    free_.push_back(h.index);
  }

  size_t capacity() const { return generations_.size(); }

 private:
  uint32_t Advance(uint32_t index) {
    uint32_t& g = generations_[index];
    if (++g == 0) ++g;  // never hand out generation 0
    return g;
  }

  std::vector<uint32_t> generations_;
  std::vector<uint32_t> free_;
};

// A table of owned things addressed by handle. Lookup is one bounds check and
// one compare.
template <typename T>
class SlotTable {
 public:
  Handle Insert(std::unique_ptr<T> item) {
    Handle h = slots_.Acquire();
    if (items_.size() < slots_.capacity()) items_.resize(slots_.capacity());
    items_[h.index] = std::move(item);
    ++count_;
    return h;
  }

  T* Get(Handle h) const { return slots_.IsLive(h) ? items_[h.index].get() : nullptr; }

  // Frees the slot; the caller has already detached the item from everything.
  std::unique_ptr<T> Remove(Handle h) {
    if (!slots_.IsLive(h)) return nullptr;
    slots_.Release(h);
    --count_;
    return std::move(items_[h.index]);
  }

  size_t size() const { return count_; }

 private:
  SlotIndex slots_;
  std::vector<std::unique_ptr<T>> items_;
  size_t count_ = 0;
};

// Hands out handles for things owned elsewhere (components are owned by their
// object).
template <typename T>
class HandleRegistry {
 public:
  Handle Insert(T* item) {
    Handle h = slots_.Acquire();
    if (items_.size() < slots_.capacity()) items_.resize(slots_.capacity());
    items_[h.index] = item;
    return h;
  }

  T* Get(Handle h) const { return slots_.IsLive(h) ? items_[h.index] : nullptr; }

  void Remove(Handle h) {
    if (!slots_.IsLive(h)) return;
    slots_.Release(h);
    items_[h.index] = nullptr;
  }

 private:
  SlotIndex slots_;
  std::vector<T*> items_;
};

}  // namespace dm
