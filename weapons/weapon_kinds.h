#pragma once
// The weapon kinds by the name a weapon record gives them ("kind" in
// content/weapons/weapons.json): the component each attaches to its slot
// and the kind's own set-up once the values every gun shares are set.
//
// Adding a kind: its class in weapons/ (a `Gun`; with fields of its own, also
// a struct of them, `FlamerTuning`, that the class derives from), and beside
// it, in its own .cpp, its set-up, the reader of the record fields only it
// has and its `...Kind()` (`GunKind<G>(setUp, readOwn)`); then one line in
// `RegisterWeaponKinds` (weapon_kinds.cpp).
#include <any>
#include <functional>
#include <string>
#include <type_traits>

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

// What a kind's set-up gets: the slot's object, the gun on it (its shared
// values and its kind's own fields already taken from the record), its
// record's tuning, the aim reference behind the muzzle and the muzzle itself.
struct GunParts {
  dm::Engine& engine;
  dm::GameObject& object;
  Gun& gun;
  const GunTuning& tuning;
  dm::GameObject& aim;
  glm::vec2 muzzle;
};

// The kind's own fields of the record being built (`GunTuning::own`).
const std::any& OwnFieldsOf(const GunParts& parts);

struct WeaponKind {
  std::function<Gun&(dm::GameObject& o)> add;
  std::function<void(const GunParts& parts)> setUp;  // may be empty
  // Reads, from a record's "gun" object, the fields only this kind has, into
  // the record's `own`. May be empty: no fields of its own.
  std::function<void(dm::JsonFields& fields, std::any& own)> readOwn;
};

// A kind whose component is `G`, set up by `setUp`.
template <typename G>
WeaponKind GunKind(std::function<void(G& gun, const GunParts& parts)> setUp = nullptr) {
  WeaponKind kind;
  kind.add = [](dm::GameObject& o) -> Gun& { return o.AddComponent<G>(); };
  if (setUp) kind.setUp = [setUp](const GunParts& p) { setUp(static_cast<G&>(p.gun), p); };
  return kind;
}

// The same for a kind with fields of its own, `Own`, which `G` derives from:
// `readOwn` reads them from the record, and the gun takes them over whole
// before `setUp` runs.
template <typename G, typename Own>
WeaponKind GunKind(std::function<void(G& gun, const GunParts& parts)> setUp,
                   void (*readOwn)(dm::JsonFields& fields, Own& own)) {
  static_assert(std::is_base_of_v<Own, G>, "a kind's gun holds its own fields");
  WeaponKind kind;
  kind.add = [](dm::GameObject& o) -> Gun& { return o.AddComponent<G>(); };
  kind.setUp = [setUp](const GunParts& p) {
    G& gun = static_cast<G&>(p.gun);
    if (const Own* own = std::any_cast<Own>(&OwnFieldsOf(p))) static_cast<Own&>(gun) = *own;
    if (setUp) setUp(gun, p);
  };
  kind.readOwn = [readOwn](dm::JsonFields& fields, std::any& own) {
    Own read;
    readOwn(fields, read);
    own = read;
  };
  return kind;
}

// The game's weapon kinds, registered on first use.
const dm::KindRegistry<WeaponKind>& WeaponKinds();

}  // namespace dunmarch
