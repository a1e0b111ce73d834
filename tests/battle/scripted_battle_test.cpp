// Whole battles played headless with a finger on the first level's kill
// mode. One aims the fire pad at the nearest robot until the goal is met and
// ends in the win result; the other lets the mech fall, takes the revive,
// falls again and gives up. Afterwards the store holds what the battle's end
// writes: occupation and the take-over record, lifetime kills and money.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/common.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "scenes/menu_scenes.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using K = dm::InputEvent::Kind;

class ScriptedBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    dm::AppConfig config;
    config.platform = dm::Platform::kAndroid;
    engine_.SetApp(std::make_unique<dm::AppServices>(config));
    RunFirstStart(engine_.store(), TestContent()->firstStart, 0);
    engine_.store().SetInt("RetardLookPlayTut", 1);
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    SetUpMenuScenes(engine_, options, TestContent());
    money_ = engine_.store().GetInt("money");
    engine_.LoadSceneNow("maingame");
    Frame();
    manager_ = engine_.FindObject("GameManager")->GetComponent<GameManager>();
    mech_ = engine_.FindObject("Player")->GetComponent<Player>();
    gui_ = manager_->guiManager.get();
    ASSERT_NE(gui_, nullptr);
    // The first level pays no extra; these battles pay 30 % more, as the
    // fourth level does, so a credit worked out in float shows.
    manager_->levelDiffDatas[0].enemyMoneyMulit = 0.3f;
  }
  // The battle's money as the store is credited it: 130 % of it, truncated.
  static int64_t Credit(int money) { return static_cast<int64_t>(money) * 13 / 10; }
  // As the result window shows it: rounded to the nearest, halves to even.
  static int64_t Shown(int money) {
    const int64_t tenths = static_cast<int64_t>(money) * 13;
    const int64_t whole = tenths / 10, rest = tenths % 10;
    return rest > 5 || (rest == 5 && whole % 2 != 0) ? whole + 1 : whole;
  }
  void TearDown() override { ResetClassWideState(); }

  void Frame() { engine_.RunFrame(kFrame); }
  void Touch(K kind, glm::vec2 at, int finger) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    e.fingerId = finger;
    engine_.input().Push(e);
  }
  void Tap(glm::vec2 at) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Touch(K::kTouchDown, at, 7);
    Frame();
    Touch(K::kTouchUp, at, 7);
    Frame();
  }
  glm::vec2 Centre(const dm::Ref<dm::ScreenPicture>& p) { return p->GetScreenRect().center(); }

  // The nearest live robot, or null.
  dm::GameObject* NearestRobot() {
    dm::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 at = mech_->transform().position();
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy")) {
      const Enemy* e = o->GetComponent<Enemy>();
      if (e == nullptr || !e->imAlive) continue;
      const float d = glm::length(o->transform().position() - at);
      if (d < bestDistance) {
        bestDistance = d;
        best = o;
      }
    }
    return best;
  }
  // Holds a finger on the fire pad, pointed at the nearest robot.
  void AimAtNearest(bool& held) {
    dm::GameObject* robot = NearestRobot();
    if (robot == nullptr) {
      if (held) Touch(K::kTouchUp, gui_->firePadRect.center(), 1);
      held = false;
      return;
    }
    glm::vec2 dir = glm::vec2(robot->transform().position() - mech_->transform().position()) +
                    glm::vec2(0.0f, 1.0f);
    if (glm::length(dir) < 1e-3f) dir = {1.0f, 0.0f};
    const glm::vec2 finger = gui_->firePadRect.center() + glm::normalize(dir) * 80.0f;
    Touch(held ? K::kTouchMove : K::kTouchDown, finger, 1);
    held = true;
  }

  dm::Engine engine_;
  int money_ = 0;
  GameManager* manager_ = nullptr;
  Player* mech_ = nullptr;
  GuiManager* gui_ = nullptr;
};

TEST_F(ScriptedBattle, AimingAtTheNearestRobotWinsTheFirstLevelsKillBattle) {
  const int goal = manager_->totalKill;
  ASSERT_GT(goal, 0);
  bool held = false;
  int frames = 0;
  for (; frames < 60 * 60 * 8 && GuiManager::controlphase != Common::RESULT_STATS; ++frames) {
    if (GuiManager::controlphase == Common::IS_REVIVE_STATS) {
      Tap(Centre(gui_->reviveGUI));  // reviving is free: the battle goes on
      continue;
    }
    if (GuiManager::controlphase == Common::FIGHT_STATS) AimAtNearest(held);
    Frame();
  }
  ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS) << "no result after " << frames;
  EXPECT_GE(manager_->curKill, goal);
  EXPECT_EQ(manager_->resultTitle, "YOU WIN");
  EXPECT_TRUE(manager_->resultWindow->activeSelf());
  const dm::KeyValueStore& store = engine_.store();
  const LevelDiffData& row = manager_->CurrentRow();
  const int occupy = store.GetInt("occupyLevel0");
  EXPECT_GE(occupy, row.occupyAddMin);
  EXPECT_LT(occupy, row.occupyAddMax);
  EXPECT_EQ(store.GetInt("lastGameTaveoverAnArea"), 0) << "one win does not take the level over";
  EXPECT_EQ(store.GetInt("totalKill"), manager_->curKill);
  const int64_t credit = Credit(manager_->thisLevelMoney);
  EXPECT_NE(
      manager_->resultText.find("- " + std::to_string(Shown(manager_->thisLevelMoney)) + " -"),
      std::string::npos)
      << manager_->resultText;
  Tap({640, 360});
  EXPECT_EQ(engine_.currentScene(), "levelselect");
  EXPECT_EQ(engine_.store().GetInt("money"), money_ + credit);
}

TEST_F(ScriptedBattle, FallingRevivingFallingAgainAndGivingUpStoresTheLostBattle) {
  engine_.store().SetInt("occupyLevel0", 12);
  auto FallToTheRobots = [&] {
    // Weakened so the robots' first blows end it.
    mech_->shield = 0.0f;
    mech_->HP = 1.0f;
    int frames = 0;
    while (GuiManager::controlphase != Common::IS_REVIVE_STATS && frames++ < 60 * 90) {
      if (GuiManager::controlphase == Common::FIGHT_STATS) mech_->shield = 0.0f;
      Frame();
    }
  };
  FallToTheRobots();
  ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS) << "the robots never got the mech";
  const int killsBefore = manager_->curKill;
  Tap(Centre(gui_->reviveGUI));
  EXPECT_EQ(mech_->HP, mech_->maxHP);
  EXPECT_TRUE(engine_.FindObjectsWithTag("Enemy").empty()) << "the field is cleared";
  EXPECT_EQ(manager_->curKill, killsBefore);
  for (int i = 0; i < 60; ++i) Frame();
  FallToTheRobots();
  ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS) << "no second revive window";
  Tap(Centre(gui_->returnGUI));
  ASSERT_EQ(GuiManager::controlphase, Common::IS_GIVEUP_STATS) << "giving up asks once more";
  Tap(Centre(gui_->giveUpYesGUI));
  ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
  EXPECT_EQ(manager_->resultTitle, "YOU LOSE");
  const dm::KeyValueStore& store = engine_.store();
  EXPECT_EQ(store.GetInt("occupyLevel0"), 12) << "a lost battle leaves the occupation";
  EXPECT_EQ(store.GetInt("lastGameTaveoverAnArea"), 0);
  EXPECT_EQ(store.GetInt("totalKill"), manager_->curKill);
  EXPECT_NE(manager_->resultText.find("- 12% -"), std::string::npos) << manager_->resultText;
  const int64_t credit = Credit(manager_->thisLevelMoney);
  Tap({200, 200});
  EXPECT_EQ(engine_.currentScene(), "levelselect");
  EXPECT_EQ(engine_.store().GetInt("money"), money_ + credit);
}

}  // namespace
}  // namespace dunmarch
