/*
 * Plays shop visits on a ShopState: TakeOver credits a level's award, then Spend buys until
 * nothing more fits the purse. Spend unlocks weapons first, then repeats BestUpgrade, which prices
 * each next level, scores it with Value and takes the best. Value in turn compares a weapon's Rate
 * before and after the level. The records are only read; the changes land in the ShopState and the
 * list of purchases.
 */
#include "autoplay/shop_plan.h"

#include <algorithm>
#include <limits>

namespace dunmarch {

namespace {

float Prop(const WeaponRecordContent& r, int line, int level) {
  return line == 1 ? r.startProp1 + r.addProp1 * static_cast<float>(level)
                   : r.startProp2 + r.addProp2 * static_cast<float>(level);
}

std::string LineName(const WeaponRecordContent& r, int line) {
  return r.weaponName[0] + " " + (line == 1 ? r.firstUpgradeName[0] : r.secondUpgradeName[0]);
}

}  // namespace

// Levels count from 0, so the first upgrade is priced at level 1: a start of 100 and a step of 50
// make it 150. Fractions are cut off.
void ShopPlan::Price(const WeaponRecordContent& r, int level, long& money, long& gems) {
  money = static_cast<long>(r.startPrice.x + r.addPrice.x * static_cast<float>(level));
  gems = static_cast<long>(r.startPrice.y + r.addPrice.y * static_cast<float>(level));
  // Zero money marks a level that money can't buy; BestUpgrade skips it when paying with money and
  // LeftToBuy counts its gems instead.
  if (level >= r.fromThisLevelCantUseMoney || money < 0) money = 0;
}

void ShopPlan::TakeOver(ShopState& s, int level, int awardGem, int awardWeapon,
                        std::vector<Purchase>& bought) const {
  s.gems += awardGem;
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index <= 0 || r.index >= WeaponRecords::kRecordCount || s.have[r.index] != 0) continue;
    // A negative need means no level unlocks the weapon; the award weapon comes whatever its need.
    // Owned weapons were skipped above, so none is awarded twice.
    const bool unlocked = r.unlockNeed.x >= 0.0f && static_cast<int>(r.unlockNeed.x) <= level;
    if (!unlocked && r.index != awardWeapon) continue;
    s.have[r.index] = 1;
    bought.push_back({r.index, 0, 0, 0, 0, r.weaponName[0] + " (award)"});
  }
}

// Zero stands for no price found yet and is also the answer when every weapon is owned, so no gems
// are held back then.
long ShopPlan::NextUnlockPrice(const ShopState& s) const {
  long cheapest = 0;
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index <= 0 || r.index >= WeaponRecords::kRecordCount || s.have[r.index] != 0) continue;
    const long price = static_cast<long>(r.unlockNeed.y);
    if (cheapest == 0 || price < cheapest) cheapest = price;
  }
  return cheapest;
}

// Buys at most one weapon, the first affordable one in record order rather than the cheapest;
// Spend calls it until it fails.
bool ShopPlan::UnlockWithGems(ShopState& s, std::vector<Purchase>& bought) const {
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index <= 0 || r.index >= WeaponRecords::kRecordCount || s.have[r.index] != 0) continue;
    const long price = static_cast<long>(r.unlockNeed.y);
    if (price <= 0 || price > s.gems) continue;
    s.gems -= price;
    s.have[r.index] = 1;
    bought.push_back({r.index, 0, 0, 0, price, r.weaponName[0]});
    return true;
  }
  return false;
}

// A critical hit counts as double damage: 20 damage every 0.5 seconds with a 0.25 chance rates 20
// * 1.25 / 0.5 = 50. The second line replaces the cooldown or the chance, depending on its type;
// any other type leaves the rate alone.
double ShopPlan::Rate(const WeaponRecordContent& r, int level1, int level2) {
  if (!r.isGun) return 0.0;
  const GunTuning& g = r.gun;
  double damage = Prop(r, 1, level1);
  double cooldown = g.shootSpeed;
  double crit = g.cirtRate;
  const double second = Prop(r, 2, level2);
  if (g.extendPropType == 0) cooldown = second;
  if (g.extendPropType == 1) crit = second;
  return damage * (1.0 + std::clamp(crit, 0.0, 1.0)) / std::max(cooldown, 0.01);
}

double ShopPlan::Value(const ShopState& s, const WeaponRecordContent& r, int line,
                       long price) const {
  const int level = (line == 1 ? s.level1 : s.level2)[r.index];
  // The level count includes level 0, so with 10 levels the last one to reach is 9.
  if (price <= 0 || level + 1 >= r.levels || level + 1 >= WeaponRecords::kMaxLevels) return 0.0;
  double rise = 0.0;
  if (r.index == 0) {
    // The mech: health and shield both stand between it and a fall.
    const double both = Prop(r, 1, s.level1[0]) + Prop(r, 2, s.level2[0]);
    // With 100 health and 50 shield, 15 more of either is a rise of 0.1.
    rise = (Prop(r, line, level + 1) - Prop(r, line, level)) / std::max(both, 1.0);
  } else {
    const double now = Rate(r, s.level1[r.index], s.level2[r.index]);
    const double next =
        line == 1 ? Rate(r, level + 1, s.level2[r.index]) : Rate(r, s.level1[r.index], level + 1);
    rise = (next - now) / std::max(now, 1e-6);
    // A second line that changes no rate (the push, the blast) is worth a
    // quarter of the same share of damage.
    if (line == 2 && rise <= 0.0) {
      const double a = Prop(r, 2, level);
      rise = 0.25 * (Prop(r, 2, level + 1) - a) / std::max(std::abs(a), 1e-6);
    }
    // A weapon that seldom fires earns less from its upgrades.
    double best = 0.0;
    for (const WeaponRecordContent& other : records_.records) {
      if (other.index <= 0 || other.index >= WeaponRecords::kRecordCount) continue;
      if (s.have[other.index] == 0) continue;
      best = std::max(best, Rate(other, s.level1[other.index], s.level2[other.index]));
    }
    // Squaring the share sets weak weapons well back: at half the best rate, a rise of 0.1 counts
    // as 0.025.
    const double share = best > 0.0 ? std::min(now / best, 1.0) : 1.0;
    rise *= share * share;
  }
  return std::max(rise, 0.0) / static_cast<double>(price);
}

bool ShopPlan::BestUpgrade(ShopState& s, bool withGems, long gemReserve,
                           std::vector<Purchase>& bought) const {
  const WeaponRecordContent* best = nullptr;
  int bestLine = 0;
  long bestPrice = 0;
  double bestValue = 0.0;
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index < 0 || r.index >= WeaponRecords::kRecordCount) continue;
    if (r.index > 0 && s.have[r.index] == 0) continue;
    for (int line = 1; line <= 2; ++line) {
      const int next = (line == 1 ? s.level1 : s.level2)[r.index] + 1;
      if (next >= r.levels || next >= WeaponRecords::kMaxLevels) continue;
      long money = 0, gems = 0;
      Price(r, next, money, gems);
      const long price = withGems ? gems : money;
      if (price <= 0) continue;
      const long budget = withGems ? s.gems - gemReserve : s.money;
      if (price > budget) continue;
      const double value = Value(s, r, line, price);
      // A tie keeps the earlier offer, and an upgrade worth nothing is never bought.
      if (value <= bestValue) continue;
      best = &r;
      bestLine = line;
      bestPrice = price;
      bestValue = value;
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

ShopPlan::Remaining ShopPlan::LeftToBuy(const ShopState& s) const {
  Remaining left;
  for (const WeaponRecordContent& r : records_.records) {
    if (r.index < 0 || r.index >= WeaponRecords::kRecordCount) continue;
    if (r.index > 0 && s.have[r.index] == 0) {
      ++left.weapons;
      left.gems += static_cast<long>(r.unlockNeed.y);
    }
    for (int line = 1; line <= 2; ++line) {
      const int from = (line == 1 ? s.level1 : s.level2)[r.index] + 1;
      for (int level = from; level < std::min(r.levels, WeaponRecords::kMaxLevels); ++level) {
        long money = 0, gems = 0;
        Price(r, level, money, gems);
        ++left.levels;
        // A level is charged to one currency: money where it has a money price, gems otherwise.
        // Levels of weapons not yet owned count too.
        if (money > 0) {
          left.money += money;
        } else {
          left.gems += gems;
        }
      }
    }
  }
  return left;
}

std::vector<Purchase> ShopPlan::Spend(ShopState& s) const {
  std::vector<Purchase> bought;
  while (UnlockWithGems(s, bought)) {
  }
  while (BestUpgrade(s, false, 0, bought)) {
  }
  // The first loop took every weapon it could pay for, so a positive reserve exceeds the gems left
  // and stops gem upgrades: 40 gems against a weapon at 60 leave a budget of -20.
  const long reserve = NextUnlockPrice(s);
  while (BestUpgrade(s, true, reserve, bought)) {
  }
  return bought;
}

}  // namespace dunmarch
