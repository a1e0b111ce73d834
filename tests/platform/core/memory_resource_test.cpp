// The pool memory the contact table lives in, as the browser build has it
// (dm::portable_pmr; the desktop uses std::pmr): map entries' values are made
// with the table's memory, and freed blocks are used again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/memory_resource.h"

namespace dm {
namespace {

namespace ppmr = portable_pmr;

// A value that takes an allocator, as the contact table's pairs do.
struct Entry {
  using allocator_type = ppmr::polymorphic_allocator<>;
  explicit Entry(const allocator_type& memory) : items(memory) {}
  Entry(int first, const allocator_type& memory) : items(memory) { items.push_back(first); }
  ppmr::vector<int> items;
};

TEST(PortablePmr, MapEntriesAreMadeWithTheTablesMemory) {
  ppmr::unsynchronized_pool_resource pool;
  ppmr::unordered_map<int, Entry> table{&pool};
  auto [it, inserted] = table.try_emplace(7);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(it->second.items.get_allocator().resource(), &pool);
  table.try_emplace(8, 42);
  EXPECT_EQ(table.at(8).items.get_allocator().resource(), &pool);
  EXPECT_EQ(table.at(8).items.front(), 42);
  for (int i = 0; i < 100; ++i) table.at(7).items.push_back(i);
  EXPECT_EQ(table.at(7).items[99], 99);
}

TEST(PortablePmr, FreedBlocksAreUsedAgainBeforeMoreIsTaken) {
  ppmr::unsynchronized_pool_resource pool;
  void* a = pool.allocate(40, 8);
  void* b = pool.allocate(40, 8);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
  const size_t taken = pool.pooledBytes();
  EXPECT_GT(taken, 0u);
  pool.deallocate(a, 40, 8);
  EXPECT_EQ(pool.allocate(33, 8), a) << "a block of the same size class comes back";
  // A different size class has its own blocks.
  void* small = pool.allocate(8, 8);
  EXPECT_NE(small, b);
  // Blocks too big to pool come from and go back to the system.
  void* big = pool.allocate(5000, 16);
  pool.deallocate(big, 5000, 16);
  pool.deallocate(b, 40, 8);
  pool.deallocate(small, 8, 8);
  for (int i = 0; i < 1000; ++i) pool.deallocate(pool.allocate(40, 8), 40, 8);
  EXPECT_LE(pool.pooledBytes(), taken + 16384) << "reuse, not growth";
}

TEST(PortablePmr, AllocatorsCompareByTheirResource) {
  ppmr::unsynchronized_pool_resource one, two;
  EXPECT_TRUE(ppmr::polymorphic_allocator<int>(&one) == ppmr::polymorphic_allocator<char>(&one));
  EXPECT_FALSE(ppmr::polymorphic_allocator<int>(&one) == ppmr::polymorphic_allocator<int>(&two));
}

}  // namespace
}  // namespace dm
