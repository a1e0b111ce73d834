/*
 * Fires one piercing ray along the barrel for damage, then adds the drawn beam, muzzle flash,
 * camera shake and arm recoil.
 */
#include "weapons/gauss.h"

#include "game/battle_services.h"
#include "platform/core/engine.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

void Gauss::FireLogic() {
  const glm::vec3 barrel = BarrelDirection(fireDirTF.empty() ? dm::ObjectRef() : fireDirTF.front());
  // The lambda runs once per collider met, so each gets its own damage roll. `spread` bends only
  // the beam drawn below, not this ray.
  RayPass(barrel, true, 15, [&](const dm::RaycastHit&) {
    return Blow{RollDamage(), barrel * power};
  });
  BattleServices* m = manager.get();
  if (dm::GameObject* muzzle = firePosTF.get(); m != nullptr && muzzle != nullptr)
    m->CallGaussLine(muzzle->transform(), barrel + engine().random().InsideUnitSphere() * spread,
                     maxDis);
  Flash(3, barrel);
  if (m != nullptr) m->MainCameraShake(kShake);
  BlendArm(recoilAnim);
}

namespace {

void SetUpGauss(Gauss& g, const GunParts& p) {
  g.fireDirTF = {&p.aim};
}

}  // namespace

WeaponKind GaussKind() {
  return GunKind<Gauss>(SetUpGauss);
}

}  // namespace dunmarch
