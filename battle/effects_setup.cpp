/*
 * Creates the battle's emitters under one "Effects" object and records them in `BattleEffects`.
 * For each row of `EffectKinds()`, `BuildEffects` has `Make` create and dress one emitter per
 * look, then stores it through the row's member pointers. The engine must already hold `Textures`,
 * and the effect calls find no emitters until this has run.
 */
#include "battle/effects_setup.h"

#include <string>

#include "battle/battle_effects.h"
#include "battle/effect_kinds.h"
#include "battle/effects_looks.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

dm::ParticleEmitter& Make(dm::Engine& engine, dm::GameObject& root, dm::Textures& textures,
                          const std::string& name, const EffectLook& look) {
  dm::GameObject& o = engine.CreateObject(name, &root);
  // Most calls overwrite the whole position, but `callMissileTag` and `CallBonusPat` keep the
  // emitter's z, so there this depth lasts.
  o.transform().setPosition({0.0f, 0.0f, look.depth});
  dm::ParticleEmitter& e = o.AddComponent<dm::ParticleEmitter>();
  look.ApplyTo(e, textures);
  return e;
}

}  // namespace

void BuildEffects(dm::Engine& engine, const EffectLooks& looks, BattleEffects& m) {
  dm::GameObject& root = engine.CreateObject("Effects");
  dm::Textures& textures = engine.Get<dm::Textures>();
  for (const EffectKind& kind : EffectKinds()) {
    const std::vector<EffectLook>& variants = looks.Of(kind.name);
    if (!kind.HasVariants()) {
      // Looks not read (a scene set up without the file) leave the default look.
      const EffectLook look = variants.empty() ? EffectLook() : variants[0];
      dm::ParticleEmitter& e = Make(engine, root, textures, kind.name, look);
      m.*kind.tf = &e.gameObject();
      m.*kind.emitter = &e;
      continue;
    }
    std::vector<dm::ObjectRef>& tfs = m.*kind.tfs;
    std::vector<dm::Ref<dm::ParticleEmitter>>& emitters = m.*kind.emitters;
    // Emptied first so that a repeated build starts again at index 0, keeping list positions equal
    // to variant numbers.
    tfs.clear();
    emitters.clear();
    for (size_t i = 0; i < variants.size(); ++i) {
      dm::ParticleEmitter& e = Make(engine, root, textures,
                                    std::string(kind.name) + " " + std::to_string(i), variants[i]);
      tfs.emplace_back(&e.gameObject());
      emitters.emplace_back(&e);
    }
    if (!kind.flashStrip) continue;
    // The flash emitters draw themselves; their strips' frame counts come with the looks.
    m.gunFirePatRenderer = emitters;
    // Frame counts follow the same order as the emitters, since `CallGunFire` uses one index for
    // both.
    m.gunFirePatType.clear();
    for (const EffectLook& flash : variants) m.gunFirePatType.push_back(flash.frames);
  }
}

}  // namespace dunmarch
