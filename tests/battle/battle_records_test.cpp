// The player's own records are kept as a battle ends, built as the game
// builds it: the robots destroyed and the battle's game time, per level,
// only ever raised; and the shop's weapon reports keep their best share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autoplay/auto_player.h"
#include "battle/battle_records.h"
#include "battle/game_manager.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "services/game_center_manager.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    engine.random().Seed(21);
    RunFirstStart(engine.store(), TestContent()->firstStart, 0);
    engine.store().SetInt("RetardLookPlayTut", 1);
    engine.RegisterScene("after", [](dm::Engine&) {});
  }
  void TearDown() override { ResetClassWideState(); }

  // Plays `seconds` of a kill battle on `level`.
  GameManager& Fight(int level, float seconds, bool autoplay) {
    GlobalData::controlType = 0;
    dm::LaunchOptions options;
    options.level = level;
    options.mode = GlobalData::kKillMode;
    std::string error;
    EXPECT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.LoadSceneNow("maingame");
    engine.RunFrame(kFrame);
    if (autoplay) AttachAutoPlayer(engine, AutoPlayerSkill::FromLevel(1.0f), 21);
    GameManager& m = *engine.FindObject("GameManager")->GetComponent<GameManager>();
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
    return m;
  }
  dm::Engine engine;
};

TEST_F(Records, ABattleKeepsItsKillsAndLengthAndAPoorerOneLowersNothing) {
  GameManager& first = Fight(2, 20.0f, true);
  const int kills = first.curKill;
  ASSERT_GT(kills, 0) << "the autoplayer destroyed something";
  engine.LoadSceneNow("after");
  EXPECT_EQ(engine.store().GetInt("recordKills2", -1), kills);
  const int seconds = engine.store().GetInt("recordSeconds2", -1);
  EXPECT_GE(seconds, 19);
  EXPECT_LE(seconds, 20);
  EXPECT_FALSE(engine.store().HasKey("recordKills1")) << "only the level fought";

  // A shorter battle without a shot: the records stay.
  Fight(2, 5.0f, false);
  engine.LoadSceneNow("after");
  EXPECT_EQ(engine.store().GetInt("recordKills2", -1), kills);
  EXPECT_EQ(engine.store().GetInt("recordSeconds2", -1), seconds);

  // Paused time is no part of a battle's length.
  Fight(3, 5.0f, false);
  engine.time().setTimeScale(0.0f);
  for (int i = 0; i < 600; ++i) engine.RunFrame(kFrame);
  engine.LoadSceneNow("after");
  engine.time().setTimeScale(1.0f);
  const int paused = engine.store().GetInt("recordSeconds3", -1);
  EXPECT_GE(paused, 4);
  EXPECT_LE(paused, 5) << "ten paused seconds counted";
}

TEST_F(Records, TheShopsWeaponReportsKeepTheirBestShareUpToAll) {
  engine.BeginBatch();
  engine.CreateObject("services").AddComponent<GameCenterManager>();
  engine.EndBatch();
  GameCenterManager::ReportWeaponsOwned(3);  // 60, 37, 30
  GameCenterManager::ReportWeaponsOwned(2);  // lower: kept as they were
  EXPECT_EQ(engine.store().GetInt("medal0", -1), 60);
  EXPECT_EQ(engine.store().GetInt("medal1", -1), 37);
  EXPECT_EQ(engine.store().GetInt("medal2", -1), 30);
  GameCenterManager::ReportWeaponsOwned(8);  // 160 % of five weapons: all of it
  EXPECT_EQ(engine.store().GetInt("medal0", -1), 100);
  EXPECT_EQ(engine.store().GetInt("medal1", -1), 100);
  EXPECT_EQ(engine.store().GetInt("medal2", -1), 80);
}

}  // namespace
}  // namespace dunmarch
