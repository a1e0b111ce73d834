// The balance report's shopper: prices as the shop's tables make them, money
// on the cheapest upgrade first, gems kept for the next weapon, weapons
// handed over by the level that unlocks or awards them.
#include <gtest/gtest.h>

#include "autoplay/shop_plan.h"

namespace dunmarch {
namespace {

WeaponRecordContent Record(int index, glm::vec2 start, glm::vec2 add, float unlockLevel,
                           float unlockGems) {
  WeaponRecordContent r;
  r.index = index;
  // Appended rather than "W" + ...: GCC 12 at -O3 warns falsely about the
  // latter (-Wrestrict), which breaks the release build.
  std::string name = "W";
  name += std::to_string(index);
  r.weaponName = {name, ""};
  r.levels = 4;
  r.startPrice = start;
  r.addPrice = add;
  r.fromThisLevelCantUseMoney = 3;
  r.unlockNeed = {unlockLevel, unlockGems};
  return r;
}

class Shopping : public ::testing::Test {
 protected:
  void SetUp() override {
    records_.records = {Record(0, {100, 1}, {100, 1}, -1, 0), Record(1, {10, 1}, {10, 1}, -1, 0),
                        Record(2, {50, 2}, {50, 2}, 0, 30), Record(3, {50, 2}, {50, 2}, 5, 100)};
    state_.have = {1, 1, 0, 0, 0, 0, 0, 0};
  }
  WeaponRecords records_;
  ShopState state_;
};

TEST_F(Shopping, PricesFollowTheTablesAndTheTopLevelsTakeGemsOnly) {
  struct Case {
    int level;
    long money;
    long gems;
  } cases[] = {{1, 20, 2}, {2, 30, 3}, {3, 0, 4}};
  for (const Case& c : cases) {
    long money = -1, gems = -1;
    ShopPlan::Price(records_.records[1], c.level, money, gems);
    EXPECT_EQ(money, c.money) << "level " << c.level;
    EXPECT_EQ(gems, c.gems) << "level " << c.level;
  }
}

TEST_F(Shopping, MoneyBuysTheCheapestFirstAndGemsWaitForTheNextWeapon) {
  state_.money = 75;
  state_.gems = 35;
  const ShopPlan plan(records_);
  const std::vector<Purchase> bought = plan.Spend(state_);
  // Gems unlock weapon 2 (30); money then goes 20, 20, 30 on weapon 1's two
  // lines and the last 5 buy nothing; the 5 gems left wait for weapon 3.
  ASSERT_EQ(bought.size(), 4u);
  EXPECT_EQ(bought[0].what, "W2");
  EXPECT_EQ(state_.have[2], 1);
  EXPECT_EQ(state_.money, 5);
  EXPECT_EQ(state_.level1[1], 2);
  EXPECT_EQ(state_.level2[1], 1);
  EXPECT_EQ(state_.gems, 5);
  // With every weapon owned the gems buy levels too, the cheapest first:
  // 2 each for the mech's two lines, and the last one buys nothing.
  state_.have[3] = 1;
  plan.Spend(state_);
  EXPECT_EQ(state_.level1[0], 1);
  EXPECT_EQ(state_.level2[0], 1);
  EXPECT_EQ(state_.level2[1], 1);
  EXPECT_EQ(state_.gems, 1);
}

TEST_F(Shopping, ATakenOverLevelAwardsGemsAndHandsOverItsWeapons) {
  std::vector<Purchase> given;
  ShopPlan(records_).TakeOver(state_, 0, 200, 3, given);
  EXPECT_EQ(state_.gems, 200);
  EXPECT_EQ(state_.have[2], 1) << "unlocked by taking level 0";
  EXPECT_EQ(state_.have[3], 1) << "the level's award";
  EXPECT_EQ(given.size(), 2u);
}

}  // namespace
}  // namespace dunmarch
