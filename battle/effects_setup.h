#pragma once
// Places the battle's effect emitters in the scene, one object per effect
// kind and variant under an "Effects" root, dressed from their looks, and
// hands them to the battle manager's emitter fields.
namespace dm {
class Engine;
}

namespace dunmarch {

struct EffectLooks;
class GameManager;

void BuildEffects(dm::Engine& engine, const EffectLooks& looks, GameManager& manager);

}  // namespace dunmarch
