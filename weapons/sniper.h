#pragma once
// The long rifle: its round pierces every robot on the line, and the ground,
// to the end of the range; the drawn line scatters a little, the round never.
#include <vector>

#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

class Sniper : public Gun {
 public:
  std::vector<dm::ObjectRef> fireDirTF;  // entry 0: the aim reference

  void FireLogic() override;
};

// The kind as weapon records name it ("Sniper"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind SniperKind();

}  // namespace dunmarch
