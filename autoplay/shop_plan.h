#pragma once
// What a player who takes the levels in order can afford: the weapons and
// upgrade levels a shop visit buys from the money and gems the earlier
// levels paid, as the shop prices them. Used by the balance report to arm
// the autoplayer with "the upgrades the earlier levels pay for".
//
// The buyer's habits: gems go to unlocking the next weapon first; money then
// buys the cheapest upgrade on offer (armour and shield included), again and
// again, while it lasts; gems left over (above what the next locked weapon
// costs) buy upgrade levels the same way.
#include <array>
#include <string>
#include <vector>

#include "weapons/weapon_records.h"

namespace dunmarch {

struct ShopState {
  static constexpr int kRecords = 8;  // the mech and the seven weapons
  long money = 0;
  long gems = 0;
  std::array<int, kRecords> have{};
  std::array<int, kRecords> level1{};
  std::array<int, kRecords> level2{};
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

 private:
  bool UnlockWithGems(ShopState& s, std::vector<Purchase>& bought) const;
  bool CheapestUpgrade(ShopState& s, bool withGems, long gemReserve,
                       std::vector<Purchase>& bought) const;
  long NextUnlockPrice(const ShopState& s) const;
  const WeaponRecords& records_;
};

}  // namespace dunmarch
