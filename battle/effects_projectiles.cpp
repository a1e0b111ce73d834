// The battle manager's projectile calls: a copy of a projectile template at
// the muzzle, with the damage (and the rest of what the caller decides)
// written in before the projectile's first frame.
#include <string>

#include "battle/game_manager.h"
#include "game/effects_turn.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace dunmarch {

namespace {

// Gives null for an index outside the list, negative ones included; `TakeProjectile` turns that
// into a logged warning.
const dm::Template* TemplateAt(const std::vector<dm::Template>& templates, int index) {
  if (index < 0 || index >= static_cast<int>(templates.size())) return nullptr;
  return &templates[static_cast<size_t>(index)];
}

template <typename T>
T* Seat(dm::GameObject& projectile, const char* what) {
  // A projectile without the component stays in the scene. Callers get null and skip the step that
  // sets its damage.
  T* seat = projectile.GetComponent<T>();
  if (seat == nullptr)
    dm::log::Warn(std::string("GameManager: the ") + what + " template '" + projectile.name() +
                  "' carries no projectile component; its damage is not set");
  return seat;
}

// A spare made ahead by its rack: parked with its template's number.
PooledProjectile* StowSpare(dm::GameObject& copy, size_t kind) {
  PooledProjectile* seat = copy.GetComponent<PooledProjectile>();
  if (seat == nullptr) return nullptr;
  // `ParkProjectile` picks the pool slot by this number, so it has to be the template the copy was
  // made from.
  seat->templateIndex = static_cast<int>(kind);
  seat->Stow();
  return seat;
}

}  // namespace

// Relies on `tmpl` being null whenever `index` is out of range, as `TemplateAt` ensures, because
// the index is then cast to an unsigned slot number. Returns null when there is nothing to copy,
// and every caller stops there.
dm::GameObject* GameManager::TakeProjectile(ProjectilePool& pool, const dm::Template* tmpl,
                                            const glm::vec3& pos, const glm::quat& rotation,
                                            const char* what, int index) {
  if (tmpl == nullptr || !tmpl->build) {
    dm::log::Warn(std::string("GameManager: no ") + what + " template " + std::to_string(index));
    return nullptr;
  }
  dm::GameObject& copy =
      pool.Take(engine(), *tmpl, static_cast<size_t>(index), pos, rotation, StowSpare);
  if (PooledProjectile* shot = copy.GetComponent<PooledProjectile>()) shot->templateIndex = index;
  return &copy;
}

// `templates` is the number of slots in use. With 3 templates, shots numbered 0 to 2 are parked,
// while a shot numbered -1 or 3 belongs to no slot and is destroyed.
void GameManager::ParkProjectile(ProjectilePool& pool, PooledProjectile& shot, size_t templates) {
  const int index = shot.templateIndex;
  if (index < 0 || static_cast<size_t>(index) >= templates) {
    engine().Destroy(shot.gameObject());
    return;
  }
  pool.Park(shot, static_cast<size_t>(index));
}

void GameManager::GenPlayerBullet(int type, const dm::Transform& firepos, float damage,
                                  float spread, float cr) {
  dm::GameObject* bullet = TakeProjectile(playerBulletPool, TemplateAt(playerBulletTemplate, type),
                                          firepos.position(), firepos.rotation(), "bullet", type);
  if (bullet == nullptr) return;
  dm::Random& random = engine().random();
  // Spread tips the nose inside a circle in the screen plane.
  const glm::vec2 u = random.InsideUnitCircle();
  dm::Transform& tf = bullet->transform();
  const glm::vec3 forward = tf.forward();
  // The offset is added to the forward direction, so `spread` acts as the tangent of the largest
  // tilt. With forward (-1, 0, 0), spread 0.1 and u (0, 1), the nose points along (-1, 0.1, 0),
  // about 5.7 degrees off.
  const glm::vec3 spreadForward = forward + glm::vec3(u.x * spread, u.y * spread, 0.0f);
  // The turn goes on the left because both directions are in world space; on the right it would
  // act about the bullet's own axes.
  tf.setRotation(TurnBetween(forward, spreadForward) * tf.rotation());
  // `cr` is a chance from 0 to 1. At 0.25 a roll of 0.2 is critical and turns damage 10 into 20.
  const bool critical = random.Value() <= cr;
  PlayerBulletBase* seat = Seat<PlayerBulletBase>(*bullet, "bullet");
  // Stored even when null, so once a bullet has been taken this never still points at the one
  // before.
  newPlayerBulletSpt = seat;
  if (seat != nullptr) seat->SetDamage(critical ? 2.0f * damage : damage);
}

// There is a single missile template, hence index 0 here and a count of 1 in `ParkMissile`.
// `missilertarget` may be null, in which case the missile is armed with an empty target reference.
void GameManager::GenMissile(const dm::Transform& firepos, const glm::vec3& firedir, float damage,
                             const dm::Transform* missilertarget, float radius) {
  dm::GameObject* missile = TakeProjectile(missilePool, &missileTemplate, firepos.position(),
                                           FacingRotation(firedir), "missile", 0);
  if (missile == nullptr) return;
  MissileBase* seat = Seat<MissileBase>(*missile, "missile");
  newMissileSpt = seat;
  const dm::ObjectRef target =
      missilertarget != nullptr ? dm::ObjectRef(&missilertarget->gameObject()) : dm::ObjectRef();
  if (seat != nullptr) seat->Arm(damage, target, radius);
}

// Shared end of both `GenEnemyBullet` forms, which differ only in where the rotation comes from.
void GameManager::LaunchEnemyBullet(int index, const glm::vec3& pos, const glm::quat& rotation,
                                    float damage, float speed, float power) {
  dm::GameObject* shot = TakeProjectile(enemyBulletPool, TemplateAt(enemyBulletTemplate, index),
                                        pos, rotation, "robot shot", index);
  if (shot == nullptr) return;
  EnemyBulletBase* seat = Seat<EnemyBulletBase>(*shot, "robot shot");
  newBulletSpt = seat;
  if (seat != nullptr) seat->Arm(damage, speed, power);
}

void GameManager::GenEnemyBullet(int index, const dm::Transform& firepos, float damage, float speed,
                                 float power) {
  LaunchEnemyBullet(index, firepos.position(), firepos.rotation(), damage, speed, power);
}

void GameManager::GenEnemyBullet(int index, const dm::Transform& firepos,
                                 const dm::Transform& gunroot, float damage, float speed,
                                 float power) {
  // The shot flies along the line from the gun's root through its muzzle, whatever way the fire
  // point is turned. A root at (1, 1, 0) and a muzzle at (3, 1, 0) give the direction (2, 0, 0).
  const glm::vec3 muzzle = firepos.position();
  LaunchEnemyBullet(index, muzzle, FacingRotation(muzzle - gunroot.position()), damage, speed,
                    power);
}

// The count must come from the list `GenPlayerBullet` picks from, or valid shots would be
// destroyed instead of reused.
void GameManager::ParkPlayerBullet(PlayerBulletBase& bullet) {
  ParkProjectile(playerBulletPool, bullet, playerBulletTemplate.size());
}

void GameManager::ParkMissile(MissileBase& missile) {
  ParkProjectile(missilePool, missile, 1);
}

void GameManager::ParkEnemyBullet(EnemyBulletBase& shot) {
  ParkProjectile(enemyBulletPool, shot, enemyBulletTemplate.size());
}

// Enemies are destroyed, but their shots go back to the pool for reuse.
void GameManager::ClearField() {
  dm::Engine& e = engine();
  e.FindObjectsWithTag("Enemy", fieldScratch_);
  for (dm::GameObject* o : fieldScratch_) e.Destroy(*o);
  // A shot carries its tag on its root and its "CannonBall" part; parked
  // spares are tagged too and stay as they are.
  for (const char* tag : {"EnemyBullet", "CannonBall"}) {
    e.FindObjectsWithTag(tag, fieldScratch_);
    for (dm::GameObject* o : fieldScratch_) {
      // Searching upwards leads from either the root or the tagged part to the same shot. A tagged
      // object with no shot above it is not pooled and is destroyed.
      EnemyBulletBase* shot = o->GetComponentInParent<EnemyBulletBase>();
      if (shot == nullptr) {
        e.Destroy(*o);
        continue;
      }
      // Also covers a shot parked during the first tag's pass that turns up again through its part
      // in the second.
      if (shot->parked()) continue;
      shot->Recall();
      ParkEnemyBullet(*shot);
    }
  }
}

}  // namespace dunmarch
