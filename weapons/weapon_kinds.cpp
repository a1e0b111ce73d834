/*
 * Gathers the kinds' factories into one registry, which the record reader and other callers look
 * up by name.
 */
#include "weapons/weapon_kinds.h"

#include "weapons/gauss.h"
#include "weapons/laser.h"
#include "weapons/machinegun.h"
#include "weapons/missile_launcher.h"
#include "weapons/saw.h"
#include "weapons/shotgun.h"
#include "weapons/sniper.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

namespace {

// The game's list: one line per kind.
void RegisterWeaponKinds(dm::KindRegistry<WeaponKind>& kinds) {
  // These names must match the "kind" text in weapon records; an unmatched one is reported when
  // the record is read.
  kinds.Register("Machinegun", MachinegunKind());
  kinds.Register("Shotgun", ShotgunKind());
  kinds.Register("Sniper", SniperKind());
  kinds.Register("Laser", LaserKind());
  kinds.Register("Gauss", GaussKind());
  kinds.Register("MissileLauncher", MissileLauncherKind());
  kinds.Register("Saw", SawKind());
}

}  // namespace

const std::any& OwnFieldsOf(const GunParts& parts) {
  return parts.tuning.own;
}

const dm::KindRegistry<WeaponKind>& WeaponKinds() {
  // Built once, on the first call, and kept for the program's life, so references to it stay
  // valid.
  static const dm::KindRegistry<WeaponKind> kinds = [] {
    dm::KindRegistry<WeaponKind> k;
    RegisterWeaponKinds(k);
    return k;
  }();
  return kinds;
}

}  // namespace dunmarch
