// Random draws stay inside their ranges and reach the ends they promise.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace dm {
namespace {

TEST(Random, WholeNumbersNeverReachTheUpperBound) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.Range(2, 5));
  // Comparing whole sets checks two things at once: 5 never appears, and each of 2, 3 and 4 does.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // An empty range gives its bound back.
  EXPECT_EQ(r.Range(4, 4), 4);
  for (int i = 0; i < 200; ++i) {
    int v = r.Range(5, 2);  // reversed: (2, 5]
    EXPECT_GT(v, 2);
    EXPECT_LE(v, 5);
  }
}

TEST(Random, FloatsStayInsideAndReachBothEnds) {
  Random r(11);
  float lo = 1.0f, hi = 0.0f;
  // So many draws make it practically certain that some fall within 0.001 of either end.
  for (int i = 0; i < 200000; ++i) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-3f);
  EXPECT_GT(hi, 1.0f - 1e-3f);
  EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsLieInsideTheUnitCircleAndSphere) {
  Random r(3);
  for (int i = 0; i < 1000; ++i) {
    // The small slack covers rounding in the length of a point on the rim.
    EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
  }
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    float x = a.Range(0.0f, 100.0f);
    EXPECT_EQ(x, b.Range(0.0f, 100.0f));
    // Another seed may repeat a single value by chance, so one difference in 50 draws is enough.
    differs |= x != c.Range(0.0f, 100.0f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace dm
