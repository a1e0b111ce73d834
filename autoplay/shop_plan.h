#pragma once
// What a player who takes the levels in order can afford: the weapons and
// upgrade levels a shop visit buys from the money and gems the earlier
// levels paid, as the shop prices them. Used by the balance report to arm
// the autoplayer with "the upgrades the earlier levels pay for".
//
// The buyer's habits: gems go to unlocking the next weapon first; money then
// buys, again and again while it lasts, the upgrade on offer that gives the
// most for its price (`Value`): the rise it gives to the line's effect (a
// weapon's damage per second, the mech's health and shield together) as a
// share of what it was, counted in full for the weapon that fires hardest
// and less for weaker ones, divided by the price. Gems left over (above
// what the next locked weapon costs) buy upgrade levels the same way.
#include <array>
#include <string>
#include <vector>

#include "weapons/weapon_records.h"

namespace dunmarch {

struct ShopState {
  long money = 0;
  long gems = 0;
  std::array<int, WeaponRecords::kRecordCount> have{};
  std::array<int, WeaponRecords::kRecordCount> level1{};
  std::array<int, WeaponRecords::kRecordCount> level2{};
};

struct Purchase {
  int record = 0;
  int line = 0;   // 0 the weapon itself, 1 or 2 an upgrade line
  int level = 0;  // the level reached
  long money = 0;
  long gems = 0;
  std::string what;  // "LASER", "MACHINE GUN Damage lv3"
};

class ShopPlan {
 public:
  explicit ShopPlan(const WeaponRecords& records) : records_(records) {}

  // A level fully occupied: its award, and the weapons it unlocks.
  void TakeOver(ShopState& s, int level, int awardGem, int awardWeapon,
                std::vector<Purchase>& bought) const;
  // Spends as the buyer above would; returns what was bought, in order.
  std::vector<Purchase> Spend(ShopState& s) const;

  // The price of reaching `level` on a line: money (0 when only gems buy
  // it) and gems.
  static void Price(const WeaponRecordContent& r, int level, long& money, long& gems);

  // What one more level on `line` of record `r` is worth to the buyer in
  // `s`, per unit of `price`; 0 when the line is complete.
  double Value(const ShopState& s, const WeaponRecordContent& r, int line, long price) const;

  // What the shop still sells: upgrade levels not bought, weapons not
  // owned, and what all of it costs (money where money buys it, else gems).
  struct Remaining {
    int levels = 0;
    int weapons = 0;
    long money = 0;
    long gems = 0;
  };
  Remaining LeftToBuy(const ShopState& s) const;

 private:
  bool UnlockWithGems(ShopState& s, std::vector<Purchase>& bought) const;
  bool BestUpgrade(ShopState& s, bool withGems, long gemReserve,
                   std::vector<Purchase>& bought) const;
  // Damage per second of a weapon at the given levels (0 for the mech).
  static double Rate(const WeaponRecordContent& r, int level1, int level2);
  long NextUnlockPrice(const ShopState& s) const;
  const WeaponRecords& records_;
};

}  // namespace dunmarch
