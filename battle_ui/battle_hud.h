#pragma once
// Builds the battle HUD from its layout: both control sets (only the one the
// player chose is shown), the top bar with health, shield, goal progress and
// ammunition, the weapon panel and the pause window, and the GuiManager that
// drives them. The battle scene adds it with one call and hands the battle
// manager what it built.
#include "battle_ui/battle_hud_layout.h"
#include "platform/core/ref.h"

namespace dm {
class Engine;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class BattleServices;
class GuiManager;
class Player;
class PlayerStat;
class ammoBar;

// What the battle manager is given of the HUD.
struct BattleHud {
  GuiManager* gui = nullptr;
  dm::Ref<PlayerStat> playerStat;
  dm::Ref<dm::ScreenText> bulletCountText;
  dm::Ref<ammoBar> ammo;
  dm::ObjectRef resultWindow;
  dm::ObjectRef reviveWindow;
};

// `mech` is null when the development stand-in walks instead.
BattleHud BuildBattleHud(dm::Engine& engine, const BattleHudLayout& layout,
                         BattleServices& services, Player* mech);

}  // namespace dunmarch
