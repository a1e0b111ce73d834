/*
 * Turns the fire point along this frame's barrel, asks the battle manager for a bullet there, then
 * adds shell, flash and arm kick. The record reader and set-up below are handed to `GunKind` to
 * make the weapon's kind.
 */
#include "weapons/machinegun.h"

#include <cstdio>

#include "game/battle_services.h"
#include "game/effects_turn.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

void Machinegun::FireLogic() {
  BattleServices* m = manager.get();
  dm::GameObject* muzzle = firePosTF.get();
  // Without a manager or a muzzle there is no bullet, and so no shell, flash or kick either.
  if (m == nullptr || muzzle == nullptr) return;
  char line[48];
  std::snprintf(line, sizeof line, "Shoot : %.7g",
                static_cast<double>(muzzle->transform().position().x));
  dm::log::Debug(line);
  // The bullet flies along its fire point's forward: the barrel of this frame.
  const glm::vec3 barrel = BarrelDirection(fireDirTF);
  // Has to precede `GenPlayerBullet`, which is given this transform and no separate direction.
  muzzle->transform().setRotation(FacingRotation(barrel));
  m->GenPlayerBullet(0, muzzle->transform(), RollDamage(), spread, cirtRate);
  Shell(gunshell);
  Flash(gunfire, barrel);
  BlendArm(recoilAnim);
}

namespace {

// Each kind's own record fields, beside its set-up.
void ReadMachinegun(dm::JsonFields& f, MachinegunTuning& t) {
  f.Int("gunfire", t.gunfire, 0, 31);
  f.Int("gunshell", t.gunshell, 0, 31);
}

void SetUpMachinegun(Machinegun& g, const GunParts& p) {
  g.fireDirTF = &p.aim;
}

}  // namespace

WeaponKind MachinegunKind() {
  return GunKind<Machinegun>(SetUpMachinegun, ReadMachinegun);
}

}  // namespace dunmarch
