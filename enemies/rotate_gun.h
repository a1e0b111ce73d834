#pragma once
// A turret gun that shoots along its muzzle: robot shot template 0 with
// damage 5, speed 3 and power 1, taking the muzzle's turn.
#include <glm/glm.hpp>

#include "enemies/enemy_weapon.h"

namespace dunmarch {

class RotateGun : public EnemyWeapon {
 public:
  glm::vec3 playerPosition{0.0f};  // read by nothing

  bool Aim() override { return true; }
  void Shoot() override;
};

}  // namespace dunmarch
