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

// A table of owned things addressed by handle. Freed slots are reused with a
// new generation. Lookup is one bounds check and one compare.
template <typename T>
class SlotTable {
 public:
  Handle Insert(std::unique_ptr<T> item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.item = std::move(item);
    ++slot.generation;
    if (slot.generation == 0) ++slot.generation;
    ++count_;
    return Handle{index, slot.generation};
  }

  T* Get(Handle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[h.index];
    if (slot.generation != h.generation) return nullptr;
    return slot.item.get();
  }

  // Frees the slot; the caller has already detached the item from everything.
  std::unique_ptr<T> Remove(Handle h) {
    if (Get(h) == nullptr) return nullptr;
    Slot& slot = slots_[h.index];
    std::unique_ptr<T> item = std::move(slot.item);
    ++slot.generation;
    if (slot.generation == 0) ++slot.generation;
    free_.push_back(h.index);
    --count_;
    return item;
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    std::unique_ptr<T> item;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

// Hands out handles for things owned elsewhere (components are owned by their
// object). Same generation rules as SlotTable.
template <typename T>
class HandleRegistry {
 public:
  Handle Insert(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.item = item;
    if (++slot.generation == 0) ++slot.generation;
    return Handle{index, slot.generation};
  }

  T* Get(Handle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[h.index];
    return slot.generation == h.generation ? slot.item : nullptr;
  }

  void Remove(Handle h) {
    if (Get(h) == nullptr) return;
    Slot& slot = slots_[h.index];
    slot.item = nullptr;
    if (++slot.generation == 0) ++slot.generation;
    free_.push_back(h.index);
  }

 private:
  struct Slot {
    T* item = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace dm
