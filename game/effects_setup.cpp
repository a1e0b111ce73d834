/*
 * Creates an object with a particle emitter for each effect look, under one "Effects" root, and
 * gives the battle manager references to both. BuildEffects hands the looks to a local Builder:
 * One fills a single pair of references, Many refills a pair of parallel lists. Both go through
 * Make, so creating, placing and styling an effect happens in one place.
 */
#include "game/effects_setup.h"

#include <string>

#include "game/effects_looks.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

// Holds references only, so a Builder must not outlive the engine, the root or the texture
// service. BuildEffects fills it by position in braces, so the order of these fields matters.
struct Builder {
  dm::Engine& engine;
  dm::GameObject& root;
  dm::Textures& textures;

  dm::ParticleEmitter& Make(const std::string& name, const EffectLook& look) {
    dm::GameObject& o = engine.CreateObject(name, &root);
    // The look decides only z; x and y start at zero.
    o.transform().setPosition({0.0f, 0.0f, look.depth});
    dm::ParticleEmitter& e = o.AddComponent<dm::ParticleEmitter>();
    look.ApplyTo(e, textures);
    return e;
  }
  void One(const char* name, const EffectLook& look, dm::ObjectRef& tf,
           dm::Ref<dm::ParticleEmitter>& emitter) {
    dm::ParticleEmitter& e = Make(name, look);
    tf = &e.gameObject();
    emitter = &e;
  }
  // Entry i of both lists belongs to looks[i], and the object's name ends in the same index: three
  // looks under "scrapPat" give "scrapPat 0" to "scrapPat 2". No looks leave both lists empty.
  void Many(const char* name, const std::vector<EffectLook>& looks, std::vector<dm::ObjectRef>& tfs,
            std::vector<dm::Ref<dm::ParticleEmitter>>& emitters) {
    tfs.clear();
    emitters.clear();
    for (size_t i = 0; i < looks.size(); ++i) {
      dm::ParticleEmitter& e = Make(std::string(name) + " " + std::to_string(i), looks[i]);
      tfs.emplace_back(&e.gameObject());
      emitters.emplace_back(&e);
    }
  }
};

}  // namespace

void BuildEffects(dm::Engine& engine, const EffectLooks& looks, GameManager& m) {
  Builder b{engine, engine.CreateObject("Effects"), engine.Get<dm::Textures>()};
  b.One("gunLinePat", looks.gunLinePat, m.gunLinePatTF, m.gunLinePatEmitter);
  b.Many("gunFirePat", looks.gunFirePat, m.gunFirePatTF, m.gunFirePatEmitter);
  // The flash emitters draw themselves; their strips' frame counts come with the looks.
  m.gunFirePatRenderer = m.gunFirePatEmitter;
  // Entry i is the frame count of flash emitter i, so this list must keep the order of the looks
  // that Many used above.
  m.gunFirePatType.clear();
  for (const EffectLook& flash : looks.gunFirePat) m.gunFirePatType.push_back(flash.frames);
  b.One("gunHitSparkPat", looks.gunHitSparkPat, m.gunHitSparkPatTF, m.gunHitSparkPatEmitter);
  b.One("missileSmokePat", looks.missileSmokePat, m.missileSmokePatTF, m.missileSmokePatEmitter);
  b.One("missileExploPat", looks.missileExploPat, m.missileExploPatTF, m.missileExploPatEmitter);
  b.One("missileTagPat", looks.missileTagPat, m.missileTagPatTF, m.missileTagPatEmitter);
  b.Many("gunShellPat", looks.gunShellPat, m.gunShellPatTF, m.gunShellPatEmitter);
  b.Many("scrapPat", looks.scrapPat, m.scrapPatTF, m.scrapPatEmitter);
  b.One("damageSparkPat", looks.damageSparkPat, m.damageSparkPatTF, m.damageSparkPatEmitter);
  b.Many("exploPat", looks.exploPat, m.exploPatTF, m.exploPatEmitter);
  b.One("sawPat", looks.sawPat, m.sawPatTF, m.sawPatEmitter);
  b.One("laserPat", looks.laserPat, m.laserPatTF, m.laserPatEmitter);
  b.One("gaussPat", looks.gaussPat, m.gaussPatTF, m.gaussPatEmitter);
  b.Many("butPat", looks.butPat, m.butPatTF, m.butPatEmitter);
  b.One("enemyMissilePat", looks.enemyMissilePat, m.enemyMissilePatTF, m.enemyMissilePatEmitter);
  b.One("enemyFlame", looks.enemyFlame, m.enemyFlameTF, m.enemyFlameEmitter);
  b.One("bonusPat", looks.bonusPat, m.bonusPatTF, m.bonusPatEmitter);
}

}  // namespace dunmarch
