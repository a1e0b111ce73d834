#pragma once
// Registers "demo": the battle the main menu shows when left untouched, one
// of the first levels in a random mode, fought by the autoplayer under a
// "DEMO" banner on a throwaway store (autoplay/demo_battle.h).
#include <memory>

#include "scenes/game_content.h"
#include "scenes/maingame_scene.h"

namespace dm {
class Engine;
}

namespace dunmarch {

inline constexpr const char* kDemoScene = "demo";

void RegisterDemoBattle(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                        const MaingameOptions& options);

}  // namespace dunmarch
