#pragma once
// Builds the "maingame" scene: the battle manager, the battle camera with
// its background layers and buildings, the start piece and the ground
// generator with its piece templates, the enemy catalogue, and, for
// development, a walking stand-in for the mech.
#include "scenes/game_content.h"

namespace dm {
class Engine;
}

namespace dunmarch {

struct MaingameOptions {
  bool standIn = false;
};

// `content` was read and checked at start-up.
void BuildMaingame(dm::Engine& engine, const GameContent& content, const MaingameOptions& options);

}  // namespace dunmarch
