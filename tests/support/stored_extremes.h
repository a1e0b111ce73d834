#pragma once
// Values a damaged or hand-edited save may hold for a count (money, gems,
// kills), each as it is stored and as the game must read it: never below
// 0, never beyond a 32-bit integer, and exact (a float would make
// 100,000,001 into 100,000,000).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/kv_store.h"

namespace dunmarch::testing {

struct StoredExtreme {
  const char* what;
  enum class As { kInt, kReal, kText } as;
  double stored;
  int32_t reads;

  void Put(dm::KeyValueStore& store, const std::string& key) const {
    if (as == As::kInt) store.SetInt(key, static_cast<int32_t>(stored));
    if (as == As::kReal) store.SetFloat(key, static_cast<float>(stored));
    if (as == As::kText) store.SetString(key, std::to_string(stored));
  }
};

inline const std::vector<StoredExtreme>& StoredExtremes() {
  using As = StoredExtreme::As;
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  static const std::vector<StoredExtreme> table = {
      {"0", As::kInt, 0, 0},
      {"-1", As::kInt, -1, 0},
      {"the largest int", As::kInt, kMost, kMost},
      {"the smallest int", As::kInt, kLeast, 0},
      {"100,000,001, beyond a float's whole numbers", As::kInt, 100000001, 100000001},
      {"1e30 as a real", As::kReal, 1e30, kMost},
      {"-1e30 as a real", As::kReal, -1e30, 0},
      {"NaN as a real", As::kReal, std::nan(""), 0},
      {"1e30 as text", As::kText, 1e30, kMost},
  };
  return table;
}

}  // namespace dunmarch::testing
