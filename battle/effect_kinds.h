#pragma once
// Every battle effect, described once. A row gives the effect's name (its
// key in content/effects/emitters.json and the name of its emitter objects),
// whether it has variants and how many the callers need, and the battle
// manager's fields its emitters go to. The looks are read, and the emitters
// placed, from these rows alone.
//
// Adding an effect: its look in emitters.json, its two fields in
// `BattleEffects` (battle_effects.h), one row in `EffectKinds()` (effect_kinds.cpp), and the
// manager's `Call...` function that fires it.
#include <cstddef>
#include <vector>

#include "platform/core/ref.h"

namespace dm {
class ParticleEmitter;
}

namespace dunmarch {

struct BattleEffects;

// The fewest variants the callers rely on (flash 7 is the saw, explosion 5
// the flying bomb, shell 4 the sniper rifle).
inline constexpr size_t kFlashKinds = 8;
inline constexpr size_t kExplosionKinds = 6;
inline constexpr size_t kShellKinds = 5;

struct EffectKind {
  using One = dm::ObjectRef BattleEffects::*;
  using OneEmitter = dm::Ref<dm::ParticleEmitter> BattleEffects::*;
  using Many = std::vector<dm::ObjectRef> BattleEffects::*;
  using ManyEmitters = std::vector<dm::Ref<dm::ParticleEmitter>> BattleEffects::*;

  const char* name;
  // 0: one emitter, an object in the file; otherwise a list of at least this many.
  size_t leastVariants = 0;
  // Muzzle flashes: each look is a strip of "frames", one picked per shot.
  bool flashStrip = false;
  // The manager's transform and emitter fields (its `BattleEffects`): `tf`/`emitter` for one,
  // `tfs`/`emitters` for variants.
  One tf = nullptr;
  OneEmitter emitter = nullptr;
  Many tfs = nullptr;
  ManyEmitters emitters = nullptr;

  bool HasVariants() const { return leastVariants > 0; }
};

// The battle's effects, in the order their emitters are placed.
const std::vector<EffectKind>& EffectKinds();

}  // namespace dunmarch
