// Whole battles played headless with a finger on the first level's kill
// mode. One aims the fire pad at the nearest robot until the goal is met and
// ends in the win result; the other lets the mech fall, takes the revive,
// falls again and gives up. Afterwards the store holds what the battle's end
// writes: occupation and the take-over record, lifetime kills and money.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/common.h"
#include "game/level_diff_data.h"
#include "platform/core/game_object.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

using K = dm::InputEvent::Kind;

class ScriptedBattle : public ::dunmarch::testing::BattleFixture {
 protected:
  void SetUp() override {
    ::dunmarch::testing::BattleStart start;
    start.menus = true;
    start.fill = [this](dm::KeyValueStore& store) { money_ = store.GetInt("money"); };
    ASSERT_NO_FATAL_FAILURE(EnterBattle(start));
    // The first level pays no extra; these battles pay 30 % more, as the
    // fourth level does, so a credit worked out in float shows.
    LevelRowsOf(*manager_)[0].enemyMoneyMulit = 0.3f;
  }
  // The battle's money as the store is credited it: 130 % of it, truncated.
  static int64_t Credit(int money) { return static_cast<int64_t>(money) * 13 / 10; }
  // As the result window shows it: rounded to the nearest, halves to even.
  static int64_t Shown(int money) {
    const int64_t tenths = static_cast<int64_t>(money) * 13;
    const int64_t whole = tenths / 10, rest = tenths % 10;
    return rest > 5 || (rest == 5 && whole % 2 != 0) ? whole + 1 : whole;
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

  int money_ = 0;
};

TEST_F(ScriptedBattle, AimingAtTheNearestRobotWinsTheFirstLevelsKillBattle) {
  const int goal = KillGoal(*manager_);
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
  EXPECT_GE(Kills(*manager_), goal);
  EXPECT_EQ(ResultTitle(*manager_), "YOU WIN");
  EXPECT_TRUE(ResultWindowOf(*manager_)->activeSelf());
  const dm::KeyValueStore& store = engine_.store();
  const LevelDiffData& row = CurrentRowOf(*manager_);
  const int occupy = store.GetInt("occupyLevel0");
  EXPECT_GE(occupy, row.occupyAddMin);
  EXPECT_LT(occupy, row.occupyAddMax);
  EXPECT_EQ(store.GetInt("lastGameTaveoverAnArea"), 0) << "one win does not take the level over";
  EXPECT_EQ(store.GetInt("totalKill"), Kills(*manager_));
  const int64_t credit = Credit(LevelMoney(*manager_));
  EXPECT_NE(ResultText(*manager_).find("- " + std::to_string(Shown(LevelMoney(*manager_))) + " -"),
            std::string::npos)
      << ResultText(*manager_);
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
  const int killsBefore = Kills(*manager_);
  Tap(Centre(gui_->reviveGUI));
  EXPECT_EQ(mech_->HP, mech_->maxHP);
  EXPECT_TRUE(engine_.FindObjectsWithTag("Enemy").empty()) << "the field is cleared";
  EXPECT_EQ(Kills(*manager_), killsBefore);
  for (int i = 0; i < 60; ++i) Frame();
  FallToTheRobots();
  ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS) << "no second revive window";
  Tap(Centre(gui_->returnGUI));
  ASSERT_EQ(GuiManager::controlphase, Common::IS_GIVEUP_STATS) << "giving up asks once more";
  Tap(Centre(gui_->giveUpYesGUI));
  ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
  EXPECT_EQ(ResultTitle(*manager_), "YOU LOSE");
  const dm::KeyValueStore& store = engine_.store();
  EXPECT_EQ(store.GetInt("occupyLevel0"), 12) << "a lost battle leaves the occupation";
  EXPECT_EQ(store.GetInt("lastGameTaveoverAnArea"), 0);
  EXPECT_EQ(store.GetInt("totalKill"), Kills(*manager_));
  EXPECT_NE(ResultText(*manager_).find("- 12% -"), std::string::npos) << ResultText(*manager_);
  const int64_t credit = Credit(LevelMoney(*manager_));
  Tap({200, 200});
  EXPECT_EQ(engine_.currentScene(), "levelselect");
  EXPECT_EQ(engine_.store().GetInt("money"), money_ + credit);
}

}  // namespace
}  // namespace dunmarch
