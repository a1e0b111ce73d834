#pragma once
// The lock-on weapon. Holding fire looks straight along the barrel for a
// robot (or a robot projectile) within `lockDis`; once one is found it stays
// locked while the barrel points within `lockAngle` of the middle of its
// body, and the lock counts down while fire is held, a marker on the target
// shrinking as it does. When the count runs out one homing missile is launched at it.
// It replaces the base's request and never uses the after-update shot.
#include "game/projectile_pool.h"
#include "platform/physics/collider.h"
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

// The launcher's own record fields: how long and how near it locks on, and
// the target mark's sizes.
struct MissileLauncherTuning {
  float lockTime = 0.5f;
  float lockDis = 2.0f;
  float lockAngle = 30.0f;
  float targetTagSizeMax = 0.5f;
  float targetTagSizeMin = 0.2f;
};

class MissileLauncher : public Gun, public MissileLauncherTuning {
 public:
  dm::ObjectRef fireDirTF;  // the aim reference behind the muzzle
  float curLockTime = 0.0f;
  bool haveLockTarget = false;
  TargetRef targetTag;  // null once gone, or once the robot shot it was has ended

  void GunEnable() override;
  void FireGun() override;
  void FireLogic() override;

 private:
  void CountDown(dm::GameObject& target, const glm::vec3& barrel);
  void Launch();
  void LookForTarget(const glm::vec3& barrel);
  // The barrel lies in `target` (a robot pressed against the mech).
  bool BarrelLiesIn(const dm::GameObject& target);

  dm::Ref<dm::Collider> lockedBody_;  // the part of the target the lock ray found
};

// The kind as weapon records name it ("MissileLauncher"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind MissileLauncherKind();

}  // namespace dunmarch
