#pragma once
// The beam: it burns only the first thing it meets and ends there, pushes
// nothing, and doubles its burn on a critical hit.
#include "weapons/gun.h"

namespace dunmarch {

class Laser : public Gun {
 public:
  dm::ObjectRef laserDir;  // the aim reference behind the muzzle

  void FireLogic() override;
};

}  // namespace dunmarch
