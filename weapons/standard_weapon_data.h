#pragma once
// The static description of one weapon, for the shop and for upgrades: its
// names and texts in English and Chinese, the price of every upgrade level,
// the value each level gives, the ammunition it sells and holds, and how it
// is unlocked. Record 0 is the mech itself: its first line is maximum health,
// its second maximum shield.
//
// The per-level tables are filled from a start value and a step by the
// shop's table components (weapons/weapon_price_change_lite.h,
// weapons/weapon_prop_change_lite.h) when the record's object is created.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace dunmarch {

class StandardWeaponData : public dm::Component {
 public:
  // Suffix of the stored keys "gunHave", "gunAmmo", "gunUpgrade1Level" and
  // "gunUpgrade2Level"; 0 is the mech.
  int index = 0;
  std::array<std::string, 2> weaponName;
  std::array<std::string, 2> firstUpgradeName;
  std::array<std::string, 2> secondUpgradeName;
  // The value text of each level; the shop shows entry L, " > ", entry L + 1.
  std::vector<std::string> firstUpgradeInfo;
  std::vector<std::string> secondUpgradeInfo;
  // Entry L is the price of reaching level L: x money, y gems. Entry 0 is the
  // starting level and never paid; a money price of 0 or less is gem-only.
  // The entry count sets the number of levels.
  std::vector<glm::vec2> firstUpgradePrice;
  std::vector<glm::vec2> secondUpgradePrice;
  int ammoPrice = 0;
  int ammoAmount = 0;
  int maxAmmo = 0;
  std::vector<float> newFirstProp;
  std::vector<float> newSecondProp;
  // x: the level whose full occupation unlocks the weapon (-1 never by
  // level); y: the gem price of unlocking it in the shop.
  glm::vec2 unlockNeed{-1.0f, 0.0f};
  std::array<std::string, 2> weaponInfo;
  // How the weapon fires, from its record: 0 it is no weapon (the mech), 1
  // while fire is held, 2 once per press.
  int fireMode = 0;
  dm::TexturePtr icon;
  std::array<dm::TexturePtr, 2> lockIcon;
};

}  // namespace dunmarch
