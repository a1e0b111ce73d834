#pragma once
// The weapon kinds by the name a weapon record gives them ("kind" in
// content/weapons/weapons.json): the component each attaches to its slot
// and the kind's own set-up once the values every gun shares are set.
//
// Adding a kind: its class in weapons/ (a `Gun`), then one line in
// `RegisterWeaponKinds` (weapon_kinds.cpp) with its set-up function.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/content/kind_registry.h"
#include "platform/core/game_object.h"

namespace dm {
class Engine;
}  // namespace dm

namespace dunmarch {

class Gun;
struct GunTuning;

// What a kind's set-up gets: the slot's object, the gun on it, its record's
// tuning, the aim reference behind the muzzle and the muzzle itself.
struct GunParts {
  dm::Engine& engine;
  dm::GameObject& object;
  Gun& gun;
  const GunTuning& tuning;
  dm::GameObject& aim;
  glm::vec2 muzzle;
};

struct WeaponKind {
  std::function<Gun&(dm::GameObject& o)> add;
  std::function<void(const GunParts& parts)> setUp;  // may be empty
};

// A kind whose component is `G`, set up by `setUp`.
template <typename G>
WeaponKind GunKind(std::function<void(G& gun, const GunParts& parts)> setUp = nullptr) {
  WeaponKind kind;
  kind.add = [](dm::GameObject& o) -> Gun& { return o.AddComponent<G>(); };
  if (setUp) kind.setUp = [setUp](const GunParts& p) { setUp(static_cast<G&>(p.gun), p); };
  return kind;
}

// The game's weapon kinds, registered on first use.
const dm::KindRegistry<WeaponKind>& WeaponKinds();

}  // namespace dunmarch
