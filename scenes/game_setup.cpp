#include "scenes/game_setup.h"

#include "controls/control_bindings.h"
#include "controls/menu_steps.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/showcase/showcase_scene.h"
#include "scenes/battle_setup.h"
#include "scenes/game_content.h"
#include "scenes/menu_scenes.h"
#include "scenes/service_scenes.h"

namespace dunmarch {

namespace {

bool SetUp(dm::Engine& engine, const dm::LaunchOptions& options, std::string& error) {
  // Every content file, read and checked before anything runs: a fault
  // stops the start with all problems listed.
  std::string root;
  if (!LocateContent(root, error)) return false;
  auto content = std::make_shared<GameContent>();
  dm::ContentCheck check;
  if (!LoadGameContent(root, *content, check)) {
    error = check.Report();
    return false;
  }
  MenuSteps::tuning = content->menuSteps;
  // The player's keys; a bad entry is logged and keeps its default.
  ControlBindings::Load(engine.app().persistentDataPath());
  // The first screen sets up a fresh install. A development run that starts
  // on another scene does it here instead, so its battle has weapons.
  if (!options.scene.empty() && options.scene != kTitleScene) {
    GlobalData::ResetData(engine);
    RunFirstStart(engine.store(), content->firstStart, GlobalData::langType);
  }
  // The battle scene; the sound player is made by the first scene that needs it.
  if (!SetUpBattle(engine, options, content, error)) return false;
  SetUpMenuScenes(engine, options, content);
  RegisterServiceScenes(engine);
  PlaceDevelopmentTools(engine, options);
  // An empty scene: the quiet start for tools and benchmarks.
  engine.RegisterScene("blank", [](dm::Engine&) {});
  // The engine's drawing showcase.
  dm::RegisterShowcaseScene(engine);
  return true;
}

}  // namespace

dm::GameSetup MakeGameSetup() {
  dm::GameSetup setup;
  setup.firstScene = kTitleScene;
  setup.setUp = SetUp;
  return setup;
}

}  // namespace dunmarch
