/*
 * Simulates shop visits on a ShopState, which carries the money, gems, owned weapons and upgrade
 * levels from one level to the next. TakeOver adds a level's awards, then Spend buys until nothing
 * more fits the budget. The private helpers each buy at most one thing and report whether they
 * did, so Spend can simply loop on them.
 */
#include "autoplay/shop_plan.h"

#include <limits>

namespace dunmarch {

namespace {

std::string LineName(const WeaponRecordContent& r, int line) {
  return r.weaponName[0] + " " + (line == 1 ? r.firstUpgradeName[0] : r.secondUpgradeName[0]);
}

}  // namespace

// Prices grow by a fixed step per level: a start of 100 and a step of 50 make level 3 cost 250. A
// money price of 0 means the level is not sold for money, and CheapestUpgrade skips it.
void ShopPlan::Price(const WeaponRecordContent& r, int level, long& money, long& gems) {
  money = static_cast<long>(r.startPrice.x + r.addPrice.x * static_cast<float>(level));
  gems = static_cast<long>(r.startPrice.y + r.addPrice.y * static_cast<float>(level));
  if (level >= r.fromThisLevelCantUseMoney || money < 0) money = 0;
}

void ShopPlan::TakeOver(ShopState& s, int level, int awardGem, int awardWeapon,
                        std::vector<Purchase>& bought) const {
  s.gems += awardGem;
  for (const WeaponRecordContent& r : records_.records) {
    // Record 0 is the mech, which is never unlocked. The range tests must stay ahead of the array
    // lookup they guard.
    if (r.index <= 0 || r.index >= ShopState::kRecords || s.have[r.index] != 0) continue;
    // A negative level requirement means no level unlocks the weapon; it can still come as the
    // award.
    const bool unlocked = r.unlockNeed.x >= 0.0f && static_cast<int>(r.unlockNeed.x) <= level;
    if (!unlocked && r.index != awardWeapon) continue;
    s.have[r.index] = 1;
    bought.push_back({r.index, 0, 0, 0, 0, r.weaponName[0] + " (award)"});
  }
}

long ShopPlan::NextUnlockPrice(const ShopState& s) const {
  long cheapest = 0;
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index <= 0 || r.index >= ShopState::kRecords || s.have[r.index] != 0) continue;
    const long price = static_cast<long>(r.unlockNeed.y);
    if (cheapest == 0 || price < cheapest) cheapest = price;
  }
  return cheapest;
}

// Buys the first affordable weapon in record order, not the cheapest.
bool ShopPlan::UnlockWithGems(ShopState& s, std::vector<Purchase>& bought) const {
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index <= 0 || r.index >= ShopState::kRecords || s.have[r.index] != 0) continue;
    const long price = static_cast<long>(r.unlockNeed.y);
    if (price <= 0 || price > s.gems) continue;
    s.gems -= price;
    s.have[r.index] = 1;
    bought.push_back({r.index, 0, 0, 0, price, r.weaponName[0]});
    return true;
  }
  return false;
}

bool ShopPlan::CheapestUpgrade(ShopState& s, bool withGems, long gemReserve,
                               std::vector<Purchase>& bought) const {
  const WeaponRecordContent* best = nullptr;
  int bestLine = 0;
  long bestPrice = std::numeric_limits<long>::max();
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index < 0 || r.index >= ShopState::kRecords) continue;
    if (r.index > 0 && s.have[r.index] == 0) continue;
    for (int line = 1; line <= 2; ++line) {
      const int next = (line == 1 ? s.level1 : s.level2)[r.index] + 1;
      // Levels count from 0, so a record with 5 levels stops at level 4.
      if (next >= r.levels || next >= WeaponRecords::kMaxLevels) continue;
      long money = 0, gems = 0;
      Price(r, next, money, gems);
      const long price = withGems ? gems : money;
      if (price <= 0) continue;
      const long budget = withGems ? s.gems - gemReserve : s.money;
      // On equal prices the one found first stays, which keeps the plan repeatable.
      if (price > budget || price >= bestPrice) continue;
      best = &r;
      bestLine = line;
      bestPrice = price;
    }
  }
  if (best == nullptr) return false;
  int& level = (bestLine == 1 ? s.level1 : s.level2)[best->index];
  ++level;
  if (withGems) {
    s.gems -= bestPrice;
  } else {
    s.money -= bestPrice;
  }
  bought.push_back({best->index, bestLine, level, withGems ? 0 : bestPrice,
                    withGems ? bestPrice : 0,
                    LineName(*best, bestLine) + " lv" + std::to_string(level)});
  return true;
}

std::vector<Purchase> ShopPlan::Spend(ShopState& s) const {
  std::vector<Purchase> bought;
  while (UnlockWithGems(s, bought)) {
  }
  while (CheapestUpgrade(s, false, 0, bought)) {
  }
  // Worked out after the unlocks, so it covers the weapon still out of reach. With 50 gems left
  // and that weapon at 80, the budget is -30 and no gem upgrade is bought.
  const long reserve = NextUnlockPrice(s);
  while (CheapestUpgrade(s, true, reserve, bought)) {
  }
  return bought;
}

}  // namespace dunmarch
