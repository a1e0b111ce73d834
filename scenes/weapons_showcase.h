#pragma once
// Development: "maingame_weapons", the battle with every weapon owned and
// full and a lineup of robots ahead of the mech that never falls, so a
// scripted run can pick each weapon (keys 1 to 7) and hold fire with it
// (tools/weapon_shots.sh takes a screenshot per weapon). No robot spawns on
// its own, the robots shrug off every hit, and the saved progress is left
// as the scene found it.
#include <memory>

namespace dm {
class Engine;
}

namespace dunmarch {

struct GameContent;
struct MaingameOptions;

void RegisterWeaponShowcase(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                            const MaingameOptions& options);

}  // namespace dunmarch
