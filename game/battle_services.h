#pragma once
// What the battle's parts ask of the battle: its effects and projectiles, a
// robot's death and a new robot, a money pickup, the camera's shakes, the
// ammo readout, the mech's end and revive, and the goal's progress text.
// The battle folder's `GameManager` implements it; the weapons, projectiles,
// robots, pickups, spawners and HUD keep a safe reference to it (their
// class-wide `manager`), so none of them includes the manager.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace dm {
class Transform;
}

namespace dunmarch {

class EnemyBulletBase;
class EnemyData;
class MissileBase;
class PlayerBulletBase;

class BattleServices : public dm::Component {
 public:
  // Effect calls: each moves its kind's emitter to the event and emits.
  virtual void CallGunLine(const dm::Transform& firepos, float length) = 0;
  virtual void CallGunLine(const dm::Transform& firepos, const glm::vec3& dir, float length) = 0;
  virtual void CallLaserLine(const dm::Transform& firepos, const glm::vec3& dir, float length) = 0;
  virtual void CallGaussLine(const dm::Transform& firepos, const glm::vec3& dir, float length) = 0;
  virtual void CallGunFire(int type, const dm::Transform& firepos) = 0;
  virtual void CallGunHit(const glm::vec3& hitpos, const glm::vec3& hitdir, int patcount) = 0;
  virtual void CallGunHit(const glm::vec3& hitpos, int patcount) = 0;
  virtual void callMissileSmoke(const dm::Transform& smokepos) = 0;
  virtual void callMissileExplo(const dm::Transform& explopos) = 0;
  virtual void callMissileTag(const dm::Transform& tagpos, float size) = 0;
  virtual void CallGunShell(const dm::Transform& shellpos) = 0;
  virtual void CallGunShell(const dm::Transform& shellpos, int index) = 0;
  virtual void CallGunShell(const glm::vec3& shellpos, const glm::vec3& shellDir, int index) = 0;
  virtual void CallScrap(int type, const dm::Transform& scrappos, int amount) = 0;
  virtual void CallDamageSpark(const glm::vec3& pos, const glm::vec3& dir) = 0;
  virtual void CallSawSpark(const dm::Transform& pos) = 0;
  virtual void CallButLight(int type, const glm::vec3& pos) = 0;
  virtual void CallExplo(int type, const glm::vec3& pos, const glm::vec3& speed) = 0;
  virtual void CallEnemyMissileSmoke(const glm::vec3& pos, const glm::vec3& dir) = 0;
  virtual void CallEnemyFlame(const glm::vec3& pos, const glm::vec3& dir) = 0;
  virtual void CallBonusPat(const glm::vec3& pos) = 0;

  // Projectile calls: a copy of the template with its damage filled in.
  virtual void GenPlayerBullet(int type, const dm::Transform& firepos, float damage, float spread,
                               float cr) = 0;
  virtual void GenMissile(const dm::Transform& firepos, const glm::vec3& firedir, float damage,
                          const dm::Transform* missilertarget, float radius) = 0;
  virtual void GenEnemyBullet(int index, const dm::Transform& firepos, float damage, float speed,
                              float power) = 0;
  virtual void GenEnemyBullet(int index, const dm::Transform& firepos, const dm::Transform& gunroot,
                              float damage, float speed, float power) = 0;
  // A projectile that has ended goes back to the rack of its template; one
  // the battle did not make is removed.
  virtual void ParkPlayerBullet(PlayerBulletBase& bullet) = 0;
  virtual void ParkMissile(MissileBase& missile) = 0;
  virtual void ParkEnemyBullet(EnemyBulletBase& shot) = 0;
  // The revive's clean-up: every robot and robot shot off the field, with
  // no kills counted.
  virtual void ClearField() = 0;

  // One robot destroyed, worth `money`, at `pos`.
  virtual void OneDown(int money, const glm::vec3& pos) = 0;
  // A robot of the catalogue's type `enemyIndex` on the ground at `enemyPos`.
  virtual void GenEnemy(int enemyIndex, const glm::vec3& enemyPos) = 0;
  // The battle's enemy catalogue, or null when the scene has none.
  virtual const EnemyData* EnemyCatalogue() const = 0;
  virtual void PlayerEatMoney(int big) = 0;
  // A count of -1 (unlimited) shows no number and a nearly full bar.
  virtual void ChangeBulletText(float count, float maxAmmo) = 0;
  virtual void MainCameraShake(float shakePow) = 0;
  virtual void MainCameraWeaponShake(float shakePow) = 0;
  // The short shake of a blow the mech takes.
  virtual void MainCameraHitShake() = 0;
  // The mech's final death, and the lead-in to the revive window.
  virtual void LoseLogic() = 0;
  virtual dm::Routine ReviveLogic() = 0;
  // What the goal's progress text shows ("12/100").
  virtual const std::string& ProgressString() const = 0;
};

}  // namespace dunmarch
