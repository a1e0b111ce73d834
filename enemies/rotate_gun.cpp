/*
 * Fires one enemy bullet per call from the first muzzle in firePos, with fixed figures, and does
 * nothing when the list is empty or the muzzle or manager is missing.
 */
#include "enemies/rotate_gun.h"

#include "game/battle_services.h"
#include "platform/core/game_object.h"

namespace dunmarch {

namespace {
constexpr int kShotTemplate = 0;
constexpr float kDamage = 5.0f;
constexpr float kSpeed = 3.0f;
constexpr float kPower = 1.0f;
}  // namespace

void RotateGun::Shoot() {
  BattleServices* m = manager.get();
  dm::GameObject* muzzle = firePos.empty() ? nullptr : firePos[0].get();
  if (m == nullptr || muzzle == nullptr) return;
  m->GenEnemyBullet(kShotTemplate, muzzle->transform(), kDamage, kSpeed, kPower);
}

}  // namespace dunmarch
