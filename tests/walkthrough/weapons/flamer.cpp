/*
 * Turns a flamer's record into a gun whose jets go to the battle manager as a start point and a
 * vector of barrel direction times reach.
 */
#include "weapons/flamer.h"

#include "game/battle_services.h"
#include "platform/content/json_fields.h"
#include "platform/core/game_object.h"
#include "weapons/weapon_kinds.h"

namespace dunmarch {

void Flamer::FireLogic() {
  ++jets;
  const glm::vec3 barrel = BarrelDirection(nozzle);
  BattleServices* m = manager.get();
  // Without a manager or a muzzle no flame is sent, though the jet is already counted.
  if (dm::GameObject* muzzle = firePosTF.get(); m != nullptr && muzzle != nullptr)
    m->CallEnemyFlame(muzzle->transform().position(), barrel * flameReach);
}

namespace {

void ReadFlamer(dm::JsonFields& f, FlamerTuning& t) {
  f.Float("flameReach", t.flameReach, 0.1f, 10.0f);
}

void SetUpFlamer(Flamer& g, const GunParts& p) {
  g.nozzle = &p.aim;
}

}  // namespace

WeaponKind FlamerKind() {
  return GunKind<Flamer>(SetUpFlamer, ReadFlamer);
}

}  // namespace dunmarch
