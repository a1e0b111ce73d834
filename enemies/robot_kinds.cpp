/*
 * Fills the table BuildRobot searches with an entry's kind, pairing each name with the reader and
 * set-up from its own ...Kind() function, so these strings must match the ones the content uses.
 */
#include "enemies/robot_kinds.h"

#include "enemies/canon.h"
#include "enemies/enemy_catalogue.h"
#include "enemies/fly_bomb.h"
#include "enemies/fly_gunner.h"
#include "enemies/melee_big.h"
#include "enemies/melee_small.h"
#include "enemies/zombie.h"

namespace dunmarch {

// The game's list: one line per kind.
void RegisterRobotKinds() {
  RobotKinds::Register("Melee_Small", MeleeSmallKind());
  RobotKinds::Register("Melee_Big", MeleeBigKind());
  RobotKinds::Register("Zombie", ZombieKind());
  RobotKinds::Register("FlyBomb", FlyBombKind());
  RobotKinds::Register("FlyGunner", FlyGunnerKind());
  RobotKinds::Register("Canon", CanonKind());
}

}  // namespace dunmarch
