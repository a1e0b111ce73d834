/*
 * Fires along the exact barrel direction through the shared ray pass, then draws one line,
 * flashes, plays the recoil and ejects a shell.
 */
#include "weapons/sniper.h"

#include "game/battle_services.h"
#include "platform/core/engine.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

void Sniper::FireLogic() {
  const glm::vec3 barrel = BarrelDirection(fireDirTF.empty() ? dm::ObjectRef() : fireDirTF.front());
  RayPass(barrel, true, 15, [&](const dm::RaycastHit&) {
    // The hit's distance is ignored, so a robot at the end of the range takes a full roll and
    // push.
    return Blow{RollDamage(), barrel * power};
  });
  BattleServices* m = manager.get();
  if (dm::GameObject* muzzle = firePosTF.get(); m != nullptr && muzzle != nullptr)
    m->CallGunLine(muzzle->transform(), barrel + engine().random().InsideUnitSphere() * spread,
                   maxDis);
  Flash(1, barrel);
  BlendArm(recoilAnim);
  Shell(4);
}

namespace {

void SetUpSniper(Sniper& s, const GunParts& p) {
  s.fireDirTF = {&p.aim};
}

}  // namespace

WeaponKind SniperKind() {
  return GunKind<Sniper>(SetUpSniper);
}

}  // namespace dunmarch
