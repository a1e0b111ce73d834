#include "game/game_setup.h"

#include "platform/core/engine.h"

namespace dunmarch {

namespace {

bool SetUp(dm::Engine& engine, const dm::LaunchOptions&, std::string&) {
  // An empty scene: the quiet start for tools and benchmarks.
  engine.RegisterScene("blank", [](dm::Engine&) {});
  return true;
}

}  // namespace

dm::GameSetup MakeGameSetup() {
  dm::GameSetup setup;
  setup.firstScene = "blank";
  setup.setUp = SetUp;
  return setup;
}

}  // namespace dunmarch
