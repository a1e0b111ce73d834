#pragma once
// Places the battle's effect emitters in the scene, one object per effect
// kind and variant under an "Effects" root, dressed from their looks, and
// hands them to the battle manager's emitter fields (its `BattleEffects`).
namespace dm {
class Engine;
}

namespace dunmarch {

struct EffectLooks;
struct BattleEffects;

void BuildEffects(dm::Engine& engine, const EffectLooks& looks, BattleEffects& manager);

}  // namespace dunmarch
