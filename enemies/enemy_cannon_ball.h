#pragma once
// Marks the part of a robot projectile that player weapons can shoot down.
// Its object carries the "CannonBall" tag and a collider on a layer the
// player's weapons hit; the projectile (`EnemyBullet`) sits above it. The
// marker itself does nothing.
#include "platform/core/component.h"

namespace dunmarch {

class EnemyCannonBall : public dm::Component {};

}  // namespace dunmarch
