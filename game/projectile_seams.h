#pragma once
// What the battle manager writes into a projectile it has just created from
// a template, before the projectile's first frame. The player's bullet, the
// player's missile and the robots' projectiles derive from these and keep the
// values in their own fields; a template whose root carries none of them is
// logged and left as created. All three are pooled: the manager keeps the
// ended ones in racks and wakes them for later shots.
#include "game/projectile_pool.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class PlayerBulletBase : public PooledProjectile {
 public:
  // Critical doubling is already applied.
  virtual void SetDamage(float damage) = 0;
};

class MissileBase : public PooledProjectile {
 public:
  // `attackTarget` is the object to home on, or null; `range` is the blast radius.
  virtual void Arm(float damage, const dm::ObjectRef& attackTarget, float range) = 0;
};

// A robot's projectile. The manager writes `templateIndex` (which of its
// templates the copy came from) before `Arm`, and takes the copy back into
// its rack when the projectile ends, so a woken copy is armed again from its
// template's state.
class EnemyBulletBase : public PooledProjectile {
 public:
  virtual void Arm(float damage, float speed, float power) = 0;
  // Ends the projectile. Player weapons call it on what they hit that carries
  // the "CannonBall" tag: the component sits on that object or above it.
  virtual void Explo() = 0;
  // Every robot shot must be able to wait parked as a spare.
  void Stow() override = 0;
};

}  // namespace dunmarch
