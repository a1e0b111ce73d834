#pragma once
// What the battle manager writes into a projectile it has just created from
// a template, before the projectile's first frame. The player's bullet, the
// player's missile and the robots' projectiles derive from these and keep the
// values in their own fields; a template whose root carries none of them is
// logged and left as created.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class PlayerBulletBase : public dm::Component {
 public:
  // Critical doubling is already applied.
  virtual void SetDamage(float damage) = 0;
};

class MissileBase : public dm::Component {
 public:
  // `attackTarget` is the object to home on, or null; `range` is the blast radius.
  virtual void Arm(float damage, const dm::ObjectRef& attackTarget, float range) = 0;
};

class EnemyBulletBase : public dm::Component {
 public:
  virtual void Arm(float damage, float speed, float power) = 0;
};

}  // namespace dunmarch
