#pragma once
// Builds the battle HUD from its layout: both control sets (only the one the
// player chose is shown), the top bar with health, shield, goal progress and
// ammunition, the weapon panel and the pause window, and the GuiManager that
// drives them. The battle scene adds it with one call.
#include "battle_ui/battle_hud_layout.h"

namespace dm {
class Engine;
}

namespace dunmarch {

class GameManager;
class GuiManager;

GuiManager& BuildBattleHud(dm::Engine& engine, const BattleHudLayout& layout, GameManager& manager);

}  // namespace dunmarch
