#pragma once
// Polymorphic memory: dm::pmr is std::pmr where the standard library has it.
// A library without <memory_resource> (the browser build's) gets the few
// parts the engine uses from dm::portable_pmr: a memory resource, an
// allocator that hands its resource to the values it makes, and a pool that
// keeps freed blocks for reuse. portable_pmr is built everywhere, so the
// desktop's tests check it too.
#include <cstddef>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#if __has_include(<memory_resource>)
#include <memory_resource>
#define DM_HAVE_STD_PMR 1
#endif

namespace dm::portable_pmr {

class memory_resource {
 public:
  virtual ~memory_resource() = default;
  void* allocate(size_t bytes, size_t align = alignof(std::max_align_t)) {
    return do_allocate(bytes, align);
  }
  void deallocate(void* p, size_t bytes, size_t align = alignof(std::max_align_t)) {
    do_deallocate(p, bytes, align);
  }
  bool is_equal(const memory_resource& other) const noexcept { return do_is_equal(other); }

 private:
  virtual void* do_allocate(size_t bytes, size_t align) = 0;
  virtual void do_deallocate(void* p, size_t bytes, size_t align) = 0;
  virtual bool do_is_equal(const memory_resource& other) const noexcept { return this == &other; }
};

// Plain new and delete.
memory_resource* new_delete_resource() noexcept;

// Keeps freed blocks in lists by size class and hands them out again; memory
// goes back to the system only when the pool ends. Large blocks go straight
// to new and delete. One thread.
class unsynchronized_pool_resource : public memory_resource {
 public:
  unsynchronized_pool_resource() = default;
  ~unsynchronized_pool_resource() override;
  unsynchronized_pool_resource(const unsynchronized_pool_resource&) = delete;
  unsynchronized_pool_resource& operator=(const unsynchronized_pool_resource&) = delete;
  // Bytes taken from the system for pooled blocks (for tests).
  size_t pooledBytes() const { return pooledBytes_; }

 private:
  static constexpr size_t kGrain = 16;      // every size class is a multiple of this
  static constexpr size_t kLargest = 1024;  // bigger blocks are not pooled
  static constexpr size_t kChunkBytes = 16384;
  struct FreeBlock {
    FreeBlock* next;
  };
  void* do_allocate(size_t bytes, size_t align) override;
  void do_deallocate(void* p, size_t bytes, size_t align) override;
  static size_t ClassOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

  FreeBlock* free_[kLargest / kGrain + 1] = {};
  std::vector<void*> chunks_;
  size_t pooledBytes_ = 0;
};

template <typename T = std::byte>
class polymorphic_allocator {
 public:
  using value_type = T;
  polymorphic_allocator() noexcept : resource_(new_delete_resource()) {}
  polymorphic_allocator(memory_resource* r) noexcept : resource_(r) {}  // NOLINT: as std's
  template <typename U>
  polymorphic_allocator(const polymorphic_allocator<U>& other) noexcept
      : resource_(other.resource()) {}
  polymorphic_allocator& operator=(const polymorphic_allocator&) = delete;
  polymorphic_allocator(const polymorphic_allocator&) = default;

  T* allocate(size_t n) { return static_cast<T*>(resource_->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, size_t n) { resource_->deallocate(p, n * sizeof(T), alignof(T)); }

  // Values that take an allocator are made with this one (uses-allocator
  // construction), map entries' mapped values included.
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(Make<U>(std::forward<Args>(args)...));
  }
  template <typename First, typename Second, typename... A1, typename... A2>
  void construct(std::pair<First, Second>* p, std::piecewise_construct_t, std::tuple<A1...> a1,
                 std::tuple<A2...> a2) {
    ::new (static_cast<void*>(p)) std::pair<First, Second>(
        std::piecewise_construct, Args<First>(std::move(a1)), Args<Second>(std::move(a2)));
  }
  template <typename U>
  void destroy(U* p) {
    p->~U();
  }

  polymorphic_allocator select_on_container_copy_construction() const {
    return polymorphic_allocator();
  }
  memory_resource* resource() const noexcept { return resource_; }

 private:
  template <typename U>
  static constexpr bool kTakesAllocator = std::uses_allocator_v<U, polymorphic_allocator>;

  template <typename U, typename... A>
  U Make(A&&... args) const {
    if constexpr (kTakesAllocator<U> && std::is_constructible_v<U, A..., polymorphic_allocator>) {
      return U(std::forward<A>(args)..., *this);
    } else {
      return U(std::forward<A>(args)...);
    }
  }
  // The tuple a pair element is made from, with this allocator added last
  // when the element takes one.
  template <typename U, typename... A>
  auto Args(std::tuple<A...> args) const {
    if constexpr (kTakesAllocator<U> && std::is_constructible_v<U, A..., polymorphic_allocator>) {
      return std::tuple_cat(std::move(args), std::tuple<const polymorphic_allocator&>(*this));
    } else {
      return args;
    }
  }

  memory_resource* resource_;
};

template <typename T, typename U>
bool operator==(const polymorphic_allocator<T>& a, const polymorphic_allocator<U>& b) noexcept {
  return a.resource() == b.resource() || a.resource()->is_equal(*b.resource());
}

template <typename T>
using vector = std::vector<T, polymorphic_allocator<T>>;
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
using unordered_map =
    std::unordered_map<K, V, Hash, Eq, polymorphic_allocator<std::pair<const K, V>>>;

}  // namespace dm::portable_pmr

namespace dm {
#ifdef DM_HAVE_STD_PMR
namespace pmr = std::pmr;
#else
namespace pmr = portable_pmr;
#endif
}  // namespace dm
