#pragma once
// The magnetic cannon: a piercing round like the rifle's, drawn as a gauss
// beam, that also shakes the camera.
#include <vector>

#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

class Gauss : public Gun {
 public:
  static constexpr float kShake = 0.1f;

  std::vector<dm::ObjectRef> fireDirTF;  // entry 0: the aim reference

  void FireLogic() override;
};

// The kind as weapon records name it ("Gauss"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind GaussKind();

}  // namespace dunmarch
