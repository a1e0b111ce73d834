/*
 * Writes both price tables of the target record in place; they must already have their final
 * length, since the fill never resizes them.
 */
#include "weapons/weapon_price_change_lite.h"

#include <vector>

#include "weapons/standard_weapon_data.h"

namespace dunmarch {

namespace {
constexpr float kGemOnly = -1.0f;
}

void WeaponPriceChangeLite::Awake() {
  if (StandardWeaponData* target = changeTarget.get()) Fill(*target);
}

void WeaponPriceChangeLite::Fill(StandardWeaponData& target) {
  for (std::vector<glm::vec2>* table : {&target.firstUpgradePrice, &target.secondUpgradePrice}) {
    for (i = 1; i < static_cast<int>(table->size()); ++i) {
      glm::vec2& price = (*table)[static_cast<size_t>(i)];
      // Start (100, 1) and step (50, 2) price level 3 at (250, 7), or (-1, 7) if it is gem-only.
      price = startPrice + addPrice * static_cast<float>(i);
      if (i >= fromThisLevelCantUseMoney) price.x = kGemOnly;
    }
  }
}

}  // namespace dunmarch
