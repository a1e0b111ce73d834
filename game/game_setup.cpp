#include "game/game_setup.h"

#include "audio/sound_manager_setup.h"
#include "game/battle_setup.h"
#include "platform/core/engine.h"
#include "platform/showcase/showcase_scene.h"

namespace dunmarch {

namespace {

bool SetUp(dm::Engine& engine, const dm::LaunchOptions& options, std::string& error) {
  // The level table and the battle scene: content checked before anything runs.
  if (!SetUpBattle(engine, options, error)) return false;
  // The sound set; the player itself is made by the first scene that needs it.
  if (!SetUpSound(error)) return false;
  // An empty scene: the quiet start for tools and benchmarks.
  engine.RegisterScene("blank", [](dm::Engine&) {});
  // The engine's drawing showcase; the first scene until the title screen exists.
  dm::RegisterShowcaseScene(engine);
  return true;
}

}  // namespace

dm::GameSetup MakeGameSetup() {
  dm::GameSetup setup;
  setup.firstScene = "showcase";
  setup.setUp = SetUp;
  return setup;
}

}  // namespace dunmarch
