#pragma once
// The launcher's homing missile: launched at its speed, pushed on by its
// thrust, it turns its nose toward its target (all or nothing, in its pitch
// plane), leaves smoke, and explodes on its first contact or when its fuel
// runs out. The blast hurts robots within `range`, less the farther their
// nearest edge, and bursts robot projectiles.
//
// Pooled like the machine gun's bullet: an exploded missile parks itself
// and is woken for a later launch with its template's fuel and strikes.
#include <cstdint>
#include <vector>

#include "game/projectile_seams.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace dm {
class Collider;
class MeshRenderer;
class RigidBody;
}  // namespace dm

namespace dunmarch {

class BattleServices;

class Missile : public MissileBase {
 public:
  static dm::Ref<BattleServices> manager;
  static dm::LayerMask enemyMask;

  dm::Ref<dm::RigidBody> myRB;
  dm::ObjectRef myTF;
  dm::ObjectRef rearSmokeTF;
  dm::ObjectRef frontExploTF;
  // Null once the target is gone, or is a robot shot that has ended.
  TargetRef attackTarget;
  float homingSpeed = 720.0f;
  float flySpeed = 6.0f;
  float turboSpeed = 6.0f;
  float damage = 0.0f;
  float range = 0.3f;
  float power = 1.0f;
  float fuel = 2.0f;
  int attacks = 1;

  void Arm(float damageValue, const dm::ObjectRef& target, float rangeValue) override;
  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  void Explo();
  void Stow() override;
  void Woken() override;

  static void ClearShared();

 private:
  void Home(float dt);
  void Park();

  std::vector<dm::Ref<dm::MeshRenderer>> pictures_;
  // The blast's colliders, kept from launch to launch, with room for a crowd
  // from the start: a spare's first blast allocates nothing either.
  static constexpr size_t kBlastRoom = 32;
  std::vector<dm::Collider*> blast_;
  float startFuel_ = 0.0f;
  int startAttacks_ = 0;
  uint64_t shotFrame_ = 0;  // launched on the first frame after this one
  bool launched_ = false;
  bool exploded_ = false;
};

}  // namespace dunmarch
