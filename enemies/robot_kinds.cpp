/*
 * Fills the robot kind registry by running each family's registration function in turn.
 */
#include "enemies/robot_kinds.h"

#include "enemies/flyers_and_cannon.h"
#include "enemies/ground_robots.h"

namespace dunmarch {

void RegisterRobotKinds() {
  RegisterGroundRobots();
  RegisterFlyersAndCannon();
}

}  // namespace dunmarch
