#pragma once
// Builds the "maingame" scene: the battle manager, the battle camera with
// its background layers and buildings, the start piece and the ground
// generator with its piece templates, the enemy catalogue, and, for
// development, a walking stand-in for the mech.
#include "game/level_table.h"
#include "scenes/maingame_layout.h"

namespace dm {
class Engine;
}

namespace dunmarch {

struct MaingameOptions {
  bool standIn = false;
};

void BuildMaingame(dm::Engine& engine, const MaingameLayout& layout, const LevelTable& levels,
                   const MaingameOptions& options);

}  // namespace dunmarch
