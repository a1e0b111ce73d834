#pragma once
// The battle's effect emitters, as the battle manager holds them. Each
// effect kind has one emitter (a small array for kinds with variants) that
// every event moves to its own place, so effects create no objects. Each
// *TF is the emitter's own object. The effects' set-up (`BuildEffects`) and
// their rows (`EffectKinds()`) work on these fields alone; the manager's
// `Call...` functions fire them.
#include <vector>

#include "platform/core/ref.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/material.h"

namespace dunmarch {

struct BattleEffects {
  dm::ObjectRef gunLinePatTF;
  dm::Ref<dm::ParticleEmitter> gunLinePatEmitter;
  std::vector<dm::ObjectRef> gunFirePatTF;
  std::vector<dm::Ref<dm::ParticleEmitter>> gunFirePatEmitter;
  std::vector<dm::Ref<dm::ParticleEmitter>> gunFirePatRenderer;  // the emitters draw themselves
  std::vector<dm::MaterialPtr> gunFirePatMat;  // each flash's own material, made at start
  std::vector<int> gunFirePatType;             // frames in each flash's texture strip
  dm::ObjectRef gunHitSparkPatTF;
  dm::Ref<dm::ParticleEmitter> gunHitSparkPatEmitter;
  dm::ObjectRef missileSmokePatTF;
  dm::Ref<dm::ParticleEmitter> missileSmokePatEmitter;
  dm::ObjectRef missileExploPatTF;
  dm::Ref<dm::ParticleEmitter> missileExploPatEmitter;
  dm::ObjectRef missileTagPatTF;
  dm::Ref<dm::ParticleEmitter> missileTagPatEmitter;
  // Game time of the last marker; below zero so the first one always shows.
  float missileTagPatTime = -1.0f;
  std::vector<dm::ObjectRef> gunShellPatTF;
  std::vector<dm::Ref<dm::ParticleEmitter>> gunShellPatEmitter;
  std::vector<dm::ObjectRef> scrapPatTF;
  std::vector<dm::Ref<dm::ParticleEmitter>> scrapPatEmitter;
  dm::ObjectRef damageSparkPatTF;
  dm::Ref<dm::ParticleEmitter> damageSparkPatEmitter;
  std::vector<dm::ObjectRef> exploPatTF;
  std::vector<dm::Ref<dm::ParticleEmitter>> exploPatEmitter;
  dm::ObjectRef sawPatTF;
  dm::Ref<dm::ParticleEmitter> sawPatEmitter;
  dm::ObjectRef laserPatTF;
  dm::Ref<dm::ParticleEmitter> laserPatEmitter;
  dm::ObjectRef gaussPatTF;
  dm::Ref<dm::ParticleEmitter> gaussPatEmitter;
  std::vector<dm::ObjectRef> butPatTF;
  std::vector<dm::Ref<dm::ParticleEmitter>> butPatEmitter;
  dm::ObjectRef enemyMissilePatTF;
  dm::Ref<dm::ParticleEmitter> enemyMissilePatEmitter;
  dm::ObjectRef enemyFlameTF;
  dm::Ref<dm::ParticleEmitter> enemyFlameEmitter;
  dm::ObjectRef bonusPatTF;
  dm::Ref<dm::ParticleEmitter> bonusPatEmitter;
};

}  // namespace dunmarch
