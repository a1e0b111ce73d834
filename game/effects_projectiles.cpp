// The battle manager's projectile calls: a copy of a projectile template at
// the muzzle, with the damage (and the rest of what the caller decides)
// written in before the projectile's first frame.
#include <string>

#include "game/effects_turn.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace dunmarch {

namespace {

// Gives null for a negative or too large index, so callers make one null test. The negative test
// comes first, before the cast to size_t could turn -1 into a huge number. The pointer aims into
// the vector and is good until the vector changes.
const dm::Template* TemplateAt(const std::vector<dm::Template>& templates, int index) {
  if (index < 0 || index >= static_cast<int>(templates.size())) return nullptr;
  return &templates[static_cast<size_t>(index)];
}

template <typename T>
T* Seat(dm::GameObject& projectile, const char* what) {
  // A missing component is logged and returned as null, but the projectile already exists and
  // stays in the scene; callers must test the result before setting damage.
  T* seat = projectile.GetComponent<T>();
  if (seat == nullptr)
    dm::log::Warn(std::string("GameManager: the ") + what + " template '" + projectile.name() +
                  "' carries no projectile component; its damage is not set");
  return seat;
}

// A spare robot shot made ahead by its rack: parked with its template's number.
bool StowSpareShot(dm::GameObject& copy, size_t kind) {
  // Handed to the pool's Take as a callback. The number is written before stowing because
  // ParkEnemyBullet relies on templateIndex to find the rack; false reports a copy that has no
  // shot component.
  EnemyBulletBase* seat = copy.GetComponent<EnemyBulletBase>();
  if (seat == nullptr) return false;
  seat->templateIndex = static_cast<int>(kind);
  seat->Stow();
  return true;
}

}  // namespace

// Shared by player bullets and missiles. An absent template or one with no build step gives a
// warning and null; what and index serve that message alone.
dm::GameObject* GameManager::MakeProjectile(const dm::Template* tmpl, const glm::vec3& pos,
                                            const glm::quat& rotation, const char* what,
                                            int index) {
  if (tmpl == nullptr || !tmpl->build) {
    dm::log::Warn(std::string("GameManager: no ") + what + " template " + std::to_string(index));
    return nullptr;
  }
  return &engine().Instantiate(*tmpl, pos, rotation);
}

void GameManager::GenPlayerBullet(int type, const dm::Transform& firepos, float damage,
                                  float spread, float cr) {
  dm::GameObject* bullet = MakeProjectile(TemplateAt(playerBulletTemplate, type),
                                          firepos.position(), firepos.rotation(), "bullet", type);
  if (bullet == nullptr) return;
  dm::Random& random = engine().random();
  // Spread tips the nose inside a circle in the screen plane.
  const glm::vec2 u = random.InsideUnitCircle();
  // The offset touches x and y alone. With spread 0.1 and u (0, 1), a nose along (1, 0, 0) becomes
  // (1, 0.1, 0), a tilt of about 5.7 degrees; with u (1, 0) it becomes (1.1, 0, 0), the same
  // direction.
  dm::Transform& tf = bullet->transform();
  const glm::vec3 forward = tf.forward();
  const glm::vec3 spreadForward = forward + glm::vec3(u.x * spread, u.y * spread, 0.0f);
  // The turn is worked out from world directions, so it multiplies on the left of the existing
  // rotation.
  tf.setRotation(TurnBetween(forward, spreadForward) * tf.rotation());
  // With cr 0.25, a draw of 0.2 is critical and turns damage 10 into 20, while a draw of 0.3
  // leaves it at 10.
  const bool critical = random.Value() <= cr;
  PlayerBulletBase* seat = Seat<PlayerBulletBase>(*bullet, "bullet");
  // Set even when the component is missing, so it becomes null rather than still pointing at the
  // previous bullet.
  newPlayerBulletSpt = seat;
  if (seat != nullptr) seat->SetDamage(critical ? 2.0f * damage : damage);
}

void GameManager::GenMissile(const dm::Transform& firepos, const glm::vec3& firedir, float damage,
                             const dm::Transform* missilertarget, float radius) {
  // The missile faces firedir, not the muzzle's own rotation. There is a single missile template,
  // so the 0 is just the number shown in the warning.
  dm::GameObject* missile =
      MakeProjectile(&missileTemplate, firepos.position(), FacingRotation(firedir), "missile", 0);
  if (missile == nullptr) return;
  MissileBase* seat = Seat<MissileBase>(*missile, "missile");
  newMissileSpt = seat;
  // No target is a valid case: the missile is then armed with an empty reference.
  const dm::ObjectRef target =
      missilertarget != nullptr ? dm::ObjectRef(&missilertarget->gameObject()) : dm::ObjectRef();
  if (seat != nullptr) seat->Arm(damage, target, radius);
}

// Both GenEnemyBullet forms end here. Robot shots come from a pool, unlike player bullets and
// missiles, and index names both the template and its rack.
void GameManager::LaunchEnemyBullet(int index, const glm::vec3& pos, const glm::quat& rotation,
                                    float damage, float speed, float power) {
  const dm::Template* tmpl = TemplateAt(enemyBulletTemplate, index);
  // Checked before the pool is touched, so a bad index never reaches Take, where it is cast to
  // size_t.
  if (tmpl == nullptr || !tmpl->build) {
    dm::log::Warn("GameManager: no robot shot template " + std::to_string(index));
    return;
  }
  dm::GameObject& shot = enemyBulletPool.Take(engine(), *tmpl, static_cast<size_t>(index), pos,
                                              rotation, StowSpareShot);
  EnemyBulletBase* seat = Seat<EnemyBulletBase>(shot, "robot shot");
  newBulletSpt = seat;
  if (seat == nullptr) return;
  // The same number that was given to Take, so that ParkEnemyBullet later returns the shot to the
  // rack it came from.
  seat->templateIndex = index;
  // A pooled shot may have flown before, so damage, speed and power are written on each launch.
  seat->Arm(damage, speed, power);
}

void GameManager::GenEnemyBullet(int index, const dm::Transform& firepos, float damage, float speed,
                                 float power) {
  LaunchEnemyBullet(index, firepos.position(), firepos.rotation(), damage, speed, power);
}

void GameManager::GenEnemyBullet(int index, const dm::Transform& firepos,
                                 const dm::Transform& gunroot, float damage, float speed,
                                 float power) {
  // Aims along the line from the gun's root to the muzzle, ignoring the muzzle's rotation: a root
  // at (1, 0, 0) and a muzzle at (3, 0, 0) give the direction (2, 0, 0).
  const glm::vec3 muzzle = firepos.position();
  LaunchEnemyBullet(index, muzzle, FacingRotation(muzzle - gunroot.position()), damage, speed,
                    power);
}

void GameManager::ParkEnemyBullet(EnemyBulletBase& shot) {
  dm::GameObject& copy = shot.gameObject();
  const int index = shot.templateIndex;
  // An index outside the template list has no rack to go to, so the object is destroyed instead of
  // parked.
  if (index < 0 || index >= static_cast<int>(enemyBulletTemplate.size())) {
    engine().Destroy(copy);
    return;
  }
  enemyBulletPool.Park(copy, static_cast<size_t>(index));
}

}  // namespace dunmarch
