/*
 * Fires a shot as one damaging ray pass, with separately scattered lines for show, then leaves the
 * pump motion and shell to a timed routine so that firing itself does not wait.
 */
#include "weapons/shotgun.h"

#include <algorithm>

#include "game/battle_services.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

float Shotgun::FallOff(float distance) const {
  // With maxDis 10, a hit at 2.5 keeps 0.75 of the blow. A range of 0 gives 0 instead of dividing
  // by zero.
  return maxDis > 0.0f ? (maxDis - distance) / maxDis : 0.0f;
}

void Shotgun::FireLogic() {
  const glm::vec3 barrel = BarrelDirection(fireDirTF.empty() ? dm::ObjectRef() : fireDirTF.front());
  RayPass(barrel, true, 15, [&](const dm::RaycastHit& hit) {
    const float k = FallOff(hit.distance);
    // Damage is rolled anew for each hit; damage and push shrink by the same share.
    return Blow{RollDamage() * k, barrel * power * k};
  });
  BattleServices* m = manager.get();
  dm::GameObject* muzzle = firePosTF.get();
  if (m != nullptr && muzzle != nullptr) {
    dm::Random& random = engine().random();
    for (int i = 0; i < kLines; ++i) {
      const glm::vec3 line = barrel + random.InsideUnitSphere() * spread;
      // Varied lengths, 80 to 100 percent of the range, keep the ends from forming an even edge.
      m->CallGunLine(muzzle->transform(), line, maxDis * random.Range(0.8f, 1.0f));
    }
  }
  Flash(1, barrel);
  BlendArm(recoilAnim);
  StartRoutine(ReloadLogic());
}

// Ends with the weapon's object: a shotgun put away pumps nothing.
dm::Routine Shotgun::ReloadLogic() {
  co_await dm::WaitSeconds{kReloadSeconds};
  BlendArm(reloadAnim);
  Shell(1);
}

namespace {

void ReadShotgun(dm::JsonFields& f, ShotgunTuning& t) {
  f.Int("reloadAnim", t.reloadAnim, -1, 31);
}

void SetUpShotgun(Shotgun& s, const GunParts& p) {
  s.fireDirTF = {&p.aim};
}

}  // namespace

WeaponKind ShotgunKind() {
  return GunKind<Shotgun>(SetUpShotgun, ReadShotgun);
}

}  // namespace dunmarch
