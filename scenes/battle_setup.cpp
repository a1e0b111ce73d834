/*
 * Turns the launch options into the battle's global settings, then registers the battle scene with
 * the demo and showcases that share its content. The flags are checked first, so a bad one returns
 * before any scene is registered. The builders run later, when a scene is loaded.
 */
#include "scenes/battle_setup.h"

#include <memory>

#include "game/global_data.h"
#include "game/level_table.h"
#include "platform/core/engine.h"
#include "scenes/demo_scene.h"
#include "scenes/effects_showcase.h"
#include "scenes/maingame_scene.h"
#include "scenes/robots_showcase.h"
#include "scenes/weapons_showcase.h"

namespace dunmarch {

namespace {

// Writes the globals only after the checks that apply have passed, so a refused flag leaves them
// as they were.
bool ApplyDevelopmentFlags(dm::Engine& engine, const dm::LaunchOptions& options,
                           const LevelTable& table, std::string& error) {
  const int mode = options.mode;
  if (mode != -1 && mode != GlobalData::kKillMode && mode != GlobalData::kAdvanceMode &&
      mode != GlobalData::kSurviveMode && mode != GlobalData::kEndlessMode) {
    error = "--mode must be 0 (kill), 1 (advance), 2 (survive) or 99 (endless), not " +
            std::to_string(mode);
    return false;
  }
  // Without --level, --mode changes the mode alone; level and scenery keep their present values.
  if (options.level == -1) {
    if (mode != -1) GlobalData::curMode = mode;
    return true;
  }
  // The level indexes the table's rows below, so it must be in range first.
  if (options.level < 0 || options.level >= LevelTable::kRowCount) {
    error = "--level must be from 0 to " + std::to_string(LevelTable::kRowCount - 1) + ", not " +
            std::to_string(options.level);
    return false;
  }
  // As the level select does: the endless battle is level 10 in mode 99 on
  // a random scenery; the campaign levels bring their own scenery.
  const bool endless = options.level == LevelTable::kEndlessLevel;
  GlobalData::curLevel = options.level;
  // An explicit mode wins, even on the endless level. Without one, --level 3 gives mode 0 and
  // --level 10 gives 99.
  GlobalData::curMode = mode != -1 ? mode : (endless ? GlobalData::kEndlessMode : 0);
  GlobalData::levelTextureType =
      endless ? engine.random().Range(0, 3) : table.rows()[options.level].levelTextureType;
  return true;
}

}  // namespace

bool SetUpBattle(dm::Engine& engine, const dm::LaunchOptions& options,
                 std::shared_ptr<const GameContent> content, std::string& error) {
  if (!ApplyDevelopmentFlags(engine, options, content->levels, error)) return false;
  MaingameOptions sceneOptions;
  sceneOptions.standIn = options.standIn;
  // The builder holds its own share of the content, which therefore outlives this call.
  engine.RegisterScene("maingame", [content, sceneOptions](dm::Engine& e) {
    BuildMaingame(e, *content, sceneOptions);
  });
  RegisterDemoBattle(engine, content, sceneOptions);
  RegisterEffectsShowcase(engine, content, sceneOptions);
  RegisterRobotShowcases(engine, content, sceneOptions);
  RegisterWeaponShowcase(engine, content, sceneOptions);
  return true;
}

}  // namespace dunmarch
