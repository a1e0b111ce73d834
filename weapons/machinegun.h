#pragma once
// The projectile weapon: each shot asks the battle manager for a bullet at
// the muzzle (scattered by `spread`, doubled on a critical hit), ejects a
// shell, shows its flash and kicks the arm.
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

// The machine gun's own record fields: its muzzle flash and shell effects.
struct MachinegunTuning {
  int gunfire = 0;
  int gunshell = 0;
};

class Machinegun : public Gun, public MachinegunTuning {
 public:
  // The aim reference behind the muzzle: the bullet leaves along the barrel.
  dm::ObjectRef fireDirTF;

  void FireLogic() override;
};

// The kind as weapon records name it ("Machinegun"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind MachinegunKind();

}  // namespace dunmarch
