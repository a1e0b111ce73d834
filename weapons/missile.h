#pragma once
// The launcher's homing missile: launched at its speed, pushed on by its
// thrust, it turns its nose toward its target (all or nothing, in its pitch
// plane), leaves smoke, and explodes on its first contact or when its fuel
// runs out. The blast hurts robots within `range`, less the farther their
// nearest edge, and bursts robot projectiles.
#include "game/projectile_seams.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace dm {
class RigidBody;
}

namespace dunmarch {

class GameManager;

class Missile : public MissileBase {
 public:
  static dm::Ref<GameManager> manager;
  static dm::LayerMask enemyMask;

  dm::Ref<dm::RigidBody> myRB;
  dm::ObjectRef myTF;
  dm::ObjectRef rearSmokeTF;
  dm::ObjectRef frontExploTF;
  dm::ObjectRef attackTarget;
  float homingSpeed = 720.0f;
  float flySpeed = 6.0f;
  float turboSpeed = 6.0f;
  float damage = 0.0f;
  float range = 0.3f;
  float power = 1.0f;
  float fuel = 2.0f;
  int attacks = 1;

  void Arm(float damageValue, const dm::ObjectRef& target, float rangeValue) override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  void Explo();

  static void ClearShared();

 private:
  void Home(float dt);
  bool exploded_ = false;
};

}  // namespace dunmarch
