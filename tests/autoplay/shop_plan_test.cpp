// The balance report's shopper: prices as the shop's tables make them, money
// on the upgrade worth most for its price, gems kept for the next weapon,
// weapons handed over by the level that unlocks or awards them.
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
  r.startProp1 = r.startProp2 = 10;
  r.addProp1 = r.addProp2 = 1;
  r.isGun = index > 0;
  r.gun.shootSpeed = 1.0f;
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

TEST_F(Shopping, GemsUnlockFirstAndWaitForTheNextWeaponWhileMoneyLasts) {
  state_.money = 75;
  state_.gems = 35;
  const ShopPlan plan(records_);
  const std::vector<Purchase> bought = plan.Spend(state_);
  // Gems unlock weapon 2 (30). Money: weapon 1's damage (+10 % of the
  // strongest gun's rate) at 20 and 30, then its second line (a quarter as
  // much for a rise that changes no rate) at 20; the 5 left buy nothing,
  // nor could 75 buy weapon 2's first level (100) or the mech's (200).
  ASSERT_EQ(bought.size(), 4u);
  EXPECT_EQ(bought[0].what, "W2");
  EXPECT_EQ(bought[1].what, "W1 Damage lv1");
  EXPECT_EQ(bought[3].what, "W1 Rate lv1");
  EXPECT_EQ(state_.have[2], 1);
  EXPECT_EQ(state_.money, 5);
  EXPECT_EQ(state_.level1[1], 2);
  EXPECT_EQ(state_.level2[1], 1);
  // The 5 gems left wait for weapon 3 (100).
  EXPECT_EQ(state_.gems, 5);
}

// Two guns and the mech, priced so that the cheapest level is not the one
// worth most: the buyer weighs each level's rise in damage per second (or
// in health and shield) against its price.
class ValueShopping : public ::testing::Test {
 protected:
  static WeaponRecordContent Gun(int index, float damage, float addDamage, float cooldown,
                                 glm::vec2 start, glm::vec2 add) {
    WeaponRecordContent r = Record(index, start, add, -1, 0);
    r.isGun = true;
    r.gun.shootSpeed = cooldown;
    r.gun.extendPropType = 0;  // the second line is the cooldown
    r.startProp1 = damage;
    r.addProp1 = addDamage;
    r.startProp2 = cooldown;
    r.addProp2 = -0.1f * cooldown;
    return r;
  }
  void SetUp() override {
    WeaponRecordContent mech = Record(0, {400, 9}, {0, 0}, -1, 0);
    mech.startProp1 = 100;
    mech.addProp1 = 20;
    mech.startProp2 = 100;
    mech.addProp2 = 20;
    // Gun 1 fires 10 damage a second; a damage level (+5, +50 %) costs 100.
    // Gun 2 fires 2 a second; its damage level (+1, +50 %) costs only 30,
    // but the gun does a fifth of gun 1's work.
    records_.records = {mech, Gun(1, 10, 5, 1.0f, {100, 1}, {0, 0}),
                        Gun(2, 2, 1, 1.0f, {30, 1}, {0, 0})};
    state_.have = {1, 1, 1, 0, 0, 0, 0, 0};
  }
  WeaponRecords records_;
  ShopState state_;
};

TEST_F(ValueShopping, MoneyGoesToTheLevelWorthMostForItsPriceNotTheCheapest) {
  const ShopPlan plan(records_);
  // Gun 1's damage: +50 % on the strongest gun for 100 (0.005 a coin).
  // Gun 2's damage: +50 % weighed by (2/10)^2 for 30 (0.00067 a coin).
  // The mech's armour: +20 of 200 for 400 (0.00025 a coin).
  EXPECT_GT(plan.Value(state_, records_.records[1], 1, 100),
            plan.Value(state_, records_.records[2], 1, 30));
  EXPECT_GT(plan.Value(state_, records_.records[2], 1, 30),
            plan.Value(state_, records_.records[0], 1, 400));
  state_.money = 100;
  const std::vector<Purchase> bought = plan.Spend(state_);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0].what, "W1 Damage lv1");
  EXPECT_EQ(state_.money, 0);
  EXPECT_EQ(state_.level1[2], 0) << "the cheap level on the weak gun waits";
}

TEST_F(ValueShopping, ACompleteLineIsWorthNothingAndWhatIsLeftToBuyIsCounted) {
  const ShopPlan plan(records_);
  state_.level1[1] = 3;  // the last of its 4 levels
  EXPECT_EQ(plan.Value(state_, records_.records[1], 1, 100), 0.0);
  const ShopPlan::Remaining left = plan.LeftToBuy(state_);
  // Mech 3 + 3 levels (money 400 each up to level 2, gems 9 at level 3),
  // gun 1 line 2 three levels (100 money, 100 money, 1 gem), gun 2 both
  // lines (2 x (30 + 30 + 1 gem)); no weapon left to unlock.
  EXPECT_EQ(left.levels, 6 + 3 + 6);
  EXPECT_EQ(left.weapons, 0);
  EXPECT_EQ(left.money, 4 * 400 + 2 * 100 + 4 * 30);
  EXPECT_EQ(left.gems, 2 * 9 + 1 + 2 * 1);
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
