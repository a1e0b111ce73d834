#pragma once
// The beam: it burns only the first thing it meets and ends there, pushes
// nothing, and doubles its burn on a critical hit.
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

class Laser : public Gun {
 public:
  dm::ObjectRef laserDir;  // the aim reference behind the muzzle

  void FireLogic() override;
};

// The kind as weapon records name it ("Laser"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind LaserKind();

}  // namespace dunmarch
