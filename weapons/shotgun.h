#pragma once
// The close-range hit-scan kind: one ray hurts everything along the barrel,
// less the farther it is (nothing at the end of the range); five scattered
// lines show the blast. A pump motion and a shell follow 0.3 s later,
// unless the weapon is put away first.
#include <vector>

#include "platform/core/routine.h"
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

// The shotgun's own record field: the arm's pump motion after a shot.
struct ShotgunTuning {
  int reloadAnim = 1;
};

class Shotgun : public Gun, public ShotgunTuning {
 public:
  static constexpr int kLines = 5;
  static constexpr float kReloadSeconds = 0.3f;

  std::vector<dm::ObjectRef> fireDirTF;  // entry 0: the aim reference behind the muzzle

  void FireLogic() override;
  dm::Routine ReloadLogic();

  // Damage and push left at `distance`: all at the muzzle, none at maxDis.
  float FallOff(float distance) const;
};

// The kind as weapon records name it ("Shotgun"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind ShotgunKind();

}  // namespace dunmarch
