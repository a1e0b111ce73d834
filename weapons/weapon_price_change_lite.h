#pragma once
// Fills a weapon record's two price tables from a start price and a step per
// level, once, when its object is created, so the shop reads an arithmetic
// series instead of a hand-typed list. From `fromThisLevelCantUseMoney` on, a
// level is sold for gems only (money price -1). Entry 0, the starting level,
// is never bought and keeps its value.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class StandardWeaponData;

class WeaponPriceChangeLite : public dm::Component {
 public:
  dm::Ref<StandardWeaponData> changeTarget;
  glm::vec2 startPrice{0.0f};
  glm::vec2 addPrice{0.0f};
  int fromThisLevelCantUseMoney = 10;
  int i = 0;

  void Awake() override;
  // The fill itself, for a record that has no object yet.
  void Fill(StandardWeaponData& target);
};

}  // namespace dunmarch
