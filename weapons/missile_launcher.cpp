#include "weapons/missile_launcher.h"

#include <algorithm>
#include <cmath>

#include "game/battle_services.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

namespace {

float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  // A zero-length vector has no direction and counts as perfectly aligned, which also avoids
  // dividing by zero.
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would give NaN; the clamp prevents
  // that.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

void MissileLauncher::GunEnable() {
  curLockTime = lockTime;
}

void MissileLauncher::FireGun() {
  if (nextShoot > 0.0f) return;
  PoseArm();
  const glm::vec3 barrel = BarrelDirection(fireDirTF);
  dm::GameObject* target = targetTag.get();
  if (!haveLockTarget) {
    LookForTarget(barrel);
    return;
  }
  // The target vanished during the count: drop the lock, and let the next call search again.
  if (target == nullptr) {
    haveLockTarget = false;
    return;
  }
  CountDown(*target, barrel);
}

namespace {
// What a hit locks on: the robot that carries the collider (a robot's
// collider may sit below its body), or the robot shot itself.
dm::GameObject* LockableOf(const dm::RaycastHit& hit) {
  dm::GameObject* found = &hit.collider->gameObject();
  if (hit.rigidbody != nullptr && hit.rigidbody->gameObject().CompareTag("Enemy"))
    found = &hit.rigidbody->gameObject();
  if (!found->CompareTag("Enemy") && !found->CompareTag("CannonBall")) return nullptr;
  return found;
}
}  // namespace

bool MissileLauncher::BarrelLiesIn(const dm::GameObject& target) {
  for (const dm::RaycastHit& hit : BarrelHits()) {
    if (LockableOf(hit) == &target) return true;
  }
  return false;
}

void MissileLauncher::LookForTarget(const glm::vec3& barrel) {
  const dm::GameObject* muzzle = firePosTF.get();
  if (muzzle == nullptr) return;
  // A robot the barrel lies in is the one in front; the ray cannot see it.
  dm::GameObject* found = nullptr;
  dm::Collider* body = nullptr;
  for (const dm::RaycastHit& hit : BarrelHits()) {
    found = LockableOf(hit);
    body = hit.collider;
    if (found != nullptr) break;
  }
  if (found == nullptr) {
    const auto hit = engine().Get<dm::PhysicsWorld>().Raycast(muzzle->transform().position(),
                                                              barrel, lockDis, playerGunMask);
    if (hit) {
      found = LockableOf(*hit);
      body = hit->collider;
    }
  }
  if (found == nullptr) return;
  haveLockTarget = true;
  targetTag = found;
  lockedBody_ = body;
  curLockTime = lockTime;
}

void MissileLauncher::CountDown(dm::GameObject& target, const glm::vec3& barrel) {
  const dm::GameObject* muzzle = firePosTF.get();
  if (muzzle == nullptr) return;
  // The middle of the body the ray found: a robot's origin is at its feet,
  // steeply below the muzzle of a mech it stands close to.
  const dm::Collider* body = lockedBody_.get();
  const glm::vec3 at = body != nullptr ? body->bounds().center() : target.transform().position();
  glm::vec3 toTarget = at - muzzle->transform().position();
  toTarget.z = 0.0f;
  // From inside a robot its origin may lie any way off the barrel.
  if (DegreesBetween(toTarget, barrel) > lockAngle && !BarrelLiesIn(target)) {
    haveLockTarget = false;
    return;
  }
  curLockTime -= engine().time().deltaTime();
  if (curLockTime <= 0.0f) {
    haveLockTarget = false;
    nextShoot = shootSpeed;
    Launch();
  }
  BattleServices* m = manager.get();
  if (m == nullptr) return;
  const float left = lockTime > 0.0f ? std::max(curLockTime, 0.0f) / lockTime : 0.0f;
  m->callMissileTag(target.transform(),
                    targetTagSizeMin + (targetTagSizeMax - targetTagSizeMin) * left);
}

// One missile per round; the unlimited marker launches without spending.
void MissileLauncher::Launch() {
  const bool unlimited = ammo == kUnlimited;
  if (!unlimited && ammo <= 0.0f) {
    RefuseEmpty();
    return;
  }
  if (needammo && !unlimited) ammo = std::max(ammo - 1.0f, 0.0f);
  if (BattleServices* m = manager.get()) m->ChangeBulletText(ammo, maxAmmo);
  PlayShotSound();
  FireLogic();
  if (ammo > 0.0f || unlimited) {
    if (BattleServices* m = manager.get()) m->MainCameraWeaponShake(shakePower);
  }
}

void MissileLauncher::FireLogic() {
  BattleServices* m = manager.get();
  dm::GameObject* muzzle = firePosTF.get();
  if (m == nullptr || muzzle == nullptr) return;
  const glm::vec3 barrel = BarrelDirection(fireDirTF);
  dm::GameObject* target = targetTag.get();
  m->GenMissile(muzzle->transform(), barrel, damage,
                target != nullptr ? &target->transform() : nullptr, radius);
  Flash(4, barrel);
  BlendArm(recoilAnim);
}

namespace {

void ReadMissileLauncher(dm::JsonFields& f, MissileLauncherTuning& t) {
  f.Float("lockTime", t.lockTime, 0.0f, 10.0f);
  f.Float("lockDis", t.lockDis, 0.1f, 100.0f);
  f.Float("lockAngle", t.lockAngle, 0.0f, 180.0f);
  f.Float("targetTagSizeMax", t.targetTagSizeMax, 0.0f, 10.0f);
  f.Float("targetTagSizeMin", t.targetTagSizeMin, 0.0f, 10.0f);
}

void SetUpMissileLauncher(MissileLauncher& m, const GunParts& p) {
  m.fireDirTF = &p.aim;
}

}  // namespace

WeaponKind MissileLauncherKind() {
  return GunKind<MissileLauncher>(SetUpMissileLauncher, ReadMissileLauncher);
}

}  // namespace dunmarch
