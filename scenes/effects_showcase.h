#pragma once
// Development: the "maingame_effects" scene, the battle scene with a director
// that keeps firing every kind of effect through the battle manager in front
// of the camera, for looking at the effects' art and tuning.
#include <memory>

namespace dm {
class Engine;
}

namespace dunmarch {

struct GameContent;
struct MaingameOptions;

void RegisterEffectsShowcase(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                             const MaingameOptions& options);

}  // namespace dunmarch
