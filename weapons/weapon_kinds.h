#pragma once
// The weapon kinds by the name a weapon record gives them ("kind" in
// content/weapons/weapons.json): the component each attaches to its slot
// and the kind's own set-up once the values every gun shares are set.
//
// Adding a kind: its class in weapons/ (a `Gun`), and beside it, in its own
// .cpp, its set-up, the reader of the record fields only it has and its
// `...Kind()` (`GunKind<G>(setUp, readOwn)`); then one line in
// `RegisterWeaponKinds` (weapon_kinds.cpp).
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/content/kind_registry.h"
#include "platform/core/game_object.h"

namespace dm {
class Engine;
class JsonFields;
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

// Reads, from a record's "gun" object, the fields only this kind has.
using ReadOwnFields = std::function<void(dm::JsonFields& fields, GunTuning& tuning)>;

struct WeaponKind {
  std::function<Gun&(dm::GameObject& o)> add;
  std::function<void(const GunParts& parts)> setUp;  // may be empty
  ReadOwnFields readOwn;                             // may be empty: no fields of its own
};

// A kind whose component is `G`, set up by `setUp`, with its own fields read by `readOwn`.
template <typename G>
WeaponKind GunKind(std::function<void(G& gun, const GunParts& parts)> setUp = nullptr,
                   ReadOwnFields readOwn = nullptr) {
  WeaponKind kind;
  kind.add = [](dm::GameObject& o) -> Gun& { return o.AddComponent<G>(); };
  if (setUp) kind.setUp = [setUp](const GunParts& p) { setUp(static_cast<G&>(p.gun), p); };
  kind.readOwn = std::move(readOwn);
  return kind;
}

// The game's weapon kinds, registered on first use.
const dm::KindRegistry<WeaponKind>& WeaponKinds();

}  // namespace dunmarch
