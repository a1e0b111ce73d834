#pragma once
// What the player's pooled projectiles do to wait in their rack and to fly
// again: their pictures off and on, and their body stopped and moved out of
// play.
#include <vector>

#include "platform/core/ref.h"

namespace dm {
class MeshRenderer;
class RigidBody;
class Transform;
}  // namespace dm

namespace dunmarch {

void ShowPictures(const std::vector<dm::Ref<dm::MeshRenderer>>& pictures, bool on);
// Stops the body (a force waiting for the next step taken back too, or it
// would drift off) and moves the projectile straight down to `depth`.
void ParkBody(dm::Transform& tf, dm::RigidBody* body, float depth);

}  // namespace dunmarch
