/*
 * Builds the one table that ties each effect name to the `BattleEffects` members holding its
 * transforms and emitters. Each row sets either the single pair or the list pair of member
 * pointers and leaves the other pair null. `HasVariants()` therefore decides which pair a reader
 * may go through.
 */
#include "battle/effect_kinds.h"

#include "battle/battle_effects.h"

namespace dunmarch {

namespace {

EffectKind Single(const char* name, EffectKind::One tf, EffectKind::OneEmitter emitter) {
  EffectKind k{name};
  k.tf = tf;
  k.emitter = emitter;
  return k;
}

// `least` must be 1 or more: at 0 `HasVariants()` is false, and `BuildEffects` would go through
// the null `tf`.
EffectKind Variants(const char* name, size_t least, EffectKind::Many tfs,
                    EffectKind::ManyEmitters emitters) {
  EffectKind k{name, least};
  k.tfs = tfs;
  k.emitters = emitters;
  return k;
}

// Only one row may use this, because `BuildEffects` replaces `gunFirePatRenderer` and
// `gunFirePatType` for each flash strip it meets.
EffectKind Flashes(const char* name, size_t least, EffectKind::Many tfs,
                   EffectKind::ManyEmitters emitters) {
  EffectKind k = Variants(name, least, tfs, emitters);
  k.flashStrip = true;
  return k;
}

}  // namespace

const std::vector<EffectKind>& EffectKinds() {
  using M = BattleEffects;
  // Built on the first call and kept for the whole run, so callers may hold the returned
  // reference.
  static const std::vector<EffectKind> kinds = {
      Single("gunLinePat", &M::gunLinePatTF, &M::gunLinePatEmitter),
      Flashes("gunFirePat", kFlashKinds, &M::gunFirePatTF, &M::gunFirePatEmitter),
      Single("gunHitSparkPat", &M::gunHitSparkPatTF, &M::gunHitSparkPatEmitter),
      Single("missileSmokePat", &M::missileSmokePatTF, &M::missileSmokePatEmitter),
      Single("missileExploPat", &M::missileExploPatTF, &M::missileExploPatEmitter),
      Single("missileTagPat", &M::missileTagPatTF, &M::missileTagPatEmitter),
      Variants("gunShellPat", kShellKinds, &M::gunShellPatTF, &M::gunShellPatEmitter),
      Variants("scrapPat", 1, &M::scrapPatTF, &M::scrapPatEmitter),
      Single("damageSparkPat", &M::damageSparkPatTF, &M::damageSparkPatEmitter),
      Variants("exploPat", kExplosionKinds, &M::exploPatTF, &M::exploPatEmitter),
      Single("sawPat", &M::sawPatTF, &M::sawPatEmitter),
      Single("laserPat", &M::laserPatTF, &M::laserPatEmitter),
      Single("gaussPat", &M::gaussPatTF, &M::gaussPatEmitter),
      Variants("butPat", 1, &M::butPatTF, &M::butPatEmitter),
      Single("enemyMissilePat", &M::enemyMissilePatTF, &M::enemyMissilePatEmitter),
      Single("enemyFlame", &M::enemyFlameTF, &M::enemyFlameEmitter),
      Single("bonusPat", &M::bonusPatTF, &M::bonusPatEmitter),
  };
  return kinds;
}

}  // namespace dunmarch
