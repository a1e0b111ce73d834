#pragma once
// Makes the weapon of a slot from its record: the kind the record names,
// with its scene values, and the points the kinds shoot from (muzzle, flash
// point, aim reference behind the muzzle, shell port), and the saw's blade.
// `muzzle` is where the barrel ends along the arm the weapon sits on.
#include <string>

#include <glm/glm.hpp>

namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class Gun;
struct GunTuning;

// A point below `parent` facing along the barrel as drawn (muzzle, aim, ...).
dm::GameObject& AddGunPoint(dm::Engine& engine, dm::GameObject& parent, const char* name,
                            const glm::vec2& at);

// The component of `kind` ("Machinegun", ...) added to `o`; null for a name
// that is no weapon kind (see weapon_kinds.h).
Gun* AddGunOfKind(dm::GameObject& o, const std::string& kind);

// The kind of `tuning` on `o`, set up and given its points below `o`. A
// kind the record does not name (a damaged record) gets the machine gun.
Gun& BuildGun(dm::Engine& engine, dm::GameObject& o, const GunTuning& tuning,
              const glm::vec2& muzzle);

}  // namespace dunmarch
