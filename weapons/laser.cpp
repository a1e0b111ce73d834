/*
 * Casts one ray along the barrel and then draws the beam at the length that ray left in
 * `gunLineLength`, so the ray pass has to come before the line.
 */
#include "weapons/laser.h"

#include "game/battle_services.h"
#include "platform/core/game_object.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

void Laser::FireLogic() {
  const glm::vec3 barrel = BarrelDirection(laserDir);
  RayPass(barrel, false, 10, [&](const dm::RaycastHit&) {
    const float burn = RollDamage();
    // A roll of 5 burns 5, or 10 on a critical.
    return Blow{RollCritical() ? 2.0f * burn : burn, glm::vec3(0.0f)};
  });
  Flash(5, barrel);
  BattleServices* m = manager.get();
  if (dm::GameObject* muzzle = firePosTF.get(); m != nullptr && muzzle != nullptr)
    m->CallLaserLine(muzzle->transform(), barrel, gunLineLength);
}

namespace {

void SetUpLaser(Laser& l, const GunParts& p) {
  l.laserDir = &p.aim;
}

}  // namespace

WeaponKind LaserKind() {
  return GunKind<Laser>(SetUpLaser);
}

}  // namespace dunmarch
