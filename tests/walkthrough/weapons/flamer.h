#pragma once
// The guide's example weapon kind (docs/architecture.md, "Adding a kind"),
// written as the guide says, so the walk-through is done on every build: a
// flame thrower whose jet reaches `flameReach` along the barrel.
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

// The flamer's own record field.
struct FlamerTuning {
  float flameReach = 1.0f;
};

class Flamer : public Gun, public FlamerTuning {
 public:
  dm::ObjectRef nozzle;  // the aim reference behind the muzzle
  int jets = 0;          // jets thrown

  void FireLogic() override;
};

// The kind as weapon records name it ("Flamer").
WeaponKind FlamerKind();

}  // namespace dunmarch
