#include "scenes/game_setup.h"

#include "audio/sound_manager_setup.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/showcase/showcase_scene.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"

namespace dunmarch {

namespace {

bool SetUp(dm::Engine& engine, const dm::LaunchOptions& options, std::string& error) {
  // A fresh install gets its money and first weapons before any scene reads them.
  FirstStartData firstStart;
  dm::ContentCheck check;
  if (!LoadFirstStartData(ContentPath("screens/first_start.json"), firstStart, check)) {
    error = check.Report();
    return false;
  }
  RunFirstStart(engine.store(), firstStart, GlobalData::langType);
  // The level table and the battle scene: content checked before anything runs.
  if (!SetUpBattle(engine, options, error)) return false;
  // The sound set; the player itself is made by the first scene that needs it.
  if (!SetUpSound(error)) return false;
  // An empty scene: the quiet start for tools and benchmarks.
  engine.RegisterScene("blank", [](dm::Engine&) {});
  // The engine's drawing showcase.
  dm::RegisterShowcaseScene(engine);
  return true;
}

}  // namespace

dm::GameSetup MakeGameSetup() {
  dm::GameSetup setup;
  // Until the title and menus exist the game opens straight on the battle.
  setup.firstScene = "maingame";
  setup.setUp = SetUp;
  return setup;
}

}  // namespace dunmarch
