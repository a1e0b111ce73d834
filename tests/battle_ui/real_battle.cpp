/*
 * Builds a whole battle in the constructor and clears its class-wide state again in the
 * destructor, so one test's battle does not colour the next. Settings go into the store before the
 * scene loads, the scene's objects are looked up after it, and one frame is run last.
 */
#include "tests/battle_ui/real_battle.h"

#include "platform/core/log.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "tests/support/class_wide_state.h"

namespace dunmarch::testing {

RealBattle::RealBattle(int controlType, const std::function<void(dm::KeyValueStore&)>& fill,
                       int level, int mode) {
  ResetClassWideState();
  dm::log::SetQuiet(true);
  dm::LaunchOptions options;
  options.level = level;
  options.mode = mode;
  options.seed = 7;
  std::string error;
  EXPECT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
  engine.random().Seed(7);
  engine.store().SetInt("RetardLookPlayTut", 1);
  engine.store().SetInt("controlType", controlType);
  // Comes after the two settings above, so a test's fill can overwrite them; an empty function is
  // skipped.
  if (fill) fill(engine.store());
  engine.LoadSceneNow("maingame");
  dm::GameObject* mechObject = engine.FindObject("Player");
  // An object the scene lacks leaves a null pointer, not a failure here.
  mech = mechObject != nullptr ? mechObject->GetComponent<Player>() : nullptr;
  dm::GameObject* guiObject = engine.FindObject("GuiManager");
  gui = guiObject != nullptr ? guiObject->GetComponent<GuiManager>() : nullptr;
  dm::GameObject* managerObject = engine.FindObject("GameManager");
  manager = BattleManagerOn(managerObject);
  Frames(1);
}

RealBattle::~RealBattle() {
  Gun::ClearShared();
  ResetClassWideState();
  dm::log::SetQuiet(false);
}

}  // namespace dunmarch::testing
