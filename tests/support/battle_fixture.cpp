/*
 * Brings up an engine configured as Android and, for battle tests, a loaded battle on it.
 * EnterBattle starts the engine, prepares the store, sets up the scenes, loads "maingame" and runs
 * one frame before it looks up the manager, mech and HUD. Those pointers refer to objects of the
 * loaded scene, so they are usable only while that scene lives.
 */
#include "tests/support/battle_fixture.h"

#include <string>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "scenes/battle_setup.h"
#include "scenes/menu_scenes.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"

namespace dunmarch::testing {

void BattleFixture::TearDown() {
  ResetClassWideState();
}

void BattleFixture::StartEngine() {
  ResetClassWideState();
  dm::log::SetQuiet(true);
  dm::AppConfig config;
  config.platform = dm::Platform::kAndroid;
  engine_.SetApp(std::make_unique<dm::AppServices>(config));
}

void BattleFixture::EnterBattle(const BattleStart& start) {
  StartEngine();
  if (start.seed) engine_.random().Seed(*start.seed);
  const std::shared_ptr<const GameContent> content = start.content ? start.content : TestContent();
  dm::KeyValueStore& store = engine_.store();
  RunFirstStart(store, content->firstStart, 0);
  store.SetInt("RetardLookPlayTut", 1);  // the battle's help seen
  // Runs after the writes above, so a test can override them, for instance to have the battle's
  // help unseen.
  if (start.fill) start.fill(store);
  dm::LaunchOptions options;
  options.level = start.level;
  options.mode = start.mode;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine_, options, content, error)) << error;
  if (start.menus) SetUpMenuScenes(engine_, options, content);
  engine_.LoadSceneNow("maingame");
  Frame();
  // A missing "GameManager" object gives null here, which the next line reports as a failed
  // assertion.
  manager_ = BattleManagerOn(engine_.FindObject("GameManager"));
  ASSERT_NE(manager_, nullptr);
  mech_ = MechOf(*manager_);
  gui_ = HudOf(*manager_);
  ASSERT_NE(mech_, nullptr);
  ASSERT_NE(gui_, nullptr);
}

void BattleFixture::Touch(dm::InputEvent::Kind kind, glm::vec2 at, int finger) {
  dm::InputEvent e;
  e.kind = kind;
  e.position = at;
  e.fingerId = finger;
  engine_.input().Push(e);
}

}  // namespace dunmarch::testing
