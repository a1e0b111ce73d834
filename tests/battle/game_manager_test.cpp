// The battle manager's rules: goal checks per mode, kills and money, the
// level row applied at start, and the money credited when the scene ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "battle/game_manager.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "tests/support/stored_extremes.h"

namespace dunmarch {
namespace {

// One simulated step, so 60 frames make one second before the time scale is applied.
constexpr float kFrame = 1.0f / 60.0f;

// Takes the spawner's place and creates no enemies. It records what the manager hands over at
// start and counts how often the difficulty is raised.
class CountingSpawner : public EnemySpawner {
 public:
  void ApplyLevelRow(const LevelDiffData& row) override {
    applied = row.randomEnemyArray;
    brushCD = row.enemyCreatDelay;
  }
  void SurvModeDiffAdd() override { ++raises; }
  void SetCameraDistance(float) override {}
  std::vector<int> applied;
  float brushCD = 0.0f;
  int raises = 0;
};

// Sets all three goals at once, so a test can see which one the mode picked. The multipliers are
// extras on top of one: 0.25 health means a factor of 1.25. Equal occupation limits pin the random
// gain to 10.
LevelDiffData Row() {
  LevelDiffData row;
  row.randomEnemyArray = {2, 3};
  row.enemyCreatDelay = 1.5f;
  row.enemyHPMulit = 0.25f;
  row.enemyAttackMulit = 0.5f;
  row.enemySpeedMulit = 0.1f;
  row.killModeTotal = 3;
  row.runModeTotal = 20.0f;
  row.survModeTotal = 2.0f;
  row.bounsMoney = 150.9f;
  row.bonusRate = 0.3f;
  row.enemyMoneyMulit = 0.5f;
  row.occupyAddMin = 10;
  row.occupyAddMax = 10;
  return row;
}

// One battle: a mech object, a spawner and the manager, on level 1 in the given mode.
class Battle : public ::testing::Test {
 protected:
  void SetUp() override { GlobalData::ResetAll(); }
  void TearDown() override { GlobalData::ResetAll(); }

  // Builds a battle in the current engine. Level and mode are set first because the manager reads
  // them as it starts. The returned reference, mech and spawner hold only until the engine is
  // replaced.
  GameManager& Start(int mode, LevelDiffData row = Row()) {
    GlobalData::curLevel = 1;
    GlobalData::curMode = mode;
    mech = &engine->CreateObject("mech");
    spawner = &engine->CreateObject("spawner").AddComponent<CountingSpawner>();
    dm::GameObject& o = engine->CreateObject("manager");
    engine->BeginBatch();
    GameManager& m = o.AddComponent<GameManager>();
    // Level 1 reads index 1. The default rows on either side would show up as wrong totals if a
    // neighbouring index were read.
    m.levelDiffDatas = {LevelDiffData(), row, LevelDiffData()};
    m.playerTF = mech;
    m.enemyCreater = spawner;
    // The manager starts here, so the table, the mech and the spawner must be assigned before
    // this.
    engine->EndBatch();
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  void MechAt(float x) { mech->transform().setPosition({x, 0, 0}); }

  // Held by pointer so that a test can destroy it, to see what teardown writes, or replace it, to
  // give each case an empty scene and its own store.
  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  dm::GameObject* mech = nullptr;
  CountingSpawner* spawner = nullptr;
};

TEST_F(Battle, StartAppliesTheLevelRow) {
  GameManager& m = Start(GlobalData::kKillMode);
  EXPECT_TRUE(GlobalData::randomGround);
  // 1 + 0.25 from the row; attack and speed follow the same way with 0.5 and 0.1.
  EXPECT_FLOAT_EQ(GlobalData::enemyHPModifer, 1.25f);
  EXPECT_FLOAT_EQ(GlobalData::enemyAttackModifer, 1.5f);
  EXPECT_FLOAT_EQ(GlobalData::enemySpeedModifer, 1.1f);
  EXPECT_EQ(m.totalKill, 3);
  EXPECT_EQ(m.totalRun, 0.0f);   // only the mode's own total is set
  EXPECT_EQ(m.bonusMoney, 150);  // truncated
  EXPECT_FLOAT_EQ(m.bonusRate, 0.3f);
  EXPECT_EQ(spawner->applied, (std::vector<int>{2, 3}));
  EXPECT_FLOAT_EQ(spawner->brushCD, 1.5f);
}

TEST_F(Battle, EachModeTakesOnlyItsOwnTotal) {
  struct Case {
    int mode;
    int kill;
    float run, surv;
  };
  // Modes 0, 1 and 2 pick the goals 3, 20 and 2 from the row, and an unknown mode such as 99
  // leaves all three at zero.
  for (Case c : {Case{0, 3, 0, 0}, Case{1, 0, 20, 0}, Case{2, 0, 0, 2}, Case{99, 0, 0, 0}}) {
    // The new engine is built before the old one is destroyed by the assignment; Start then points
    // mech and spawner into the new one.
    engine = std::make_unique<dm::Engine>();
    GameManager& m = Start(c.mode);
    EXPECT_EQ(m.totalKill, c.kill) << "mode " << c.mode;
    EXPECT_EQ(m.totalRun, c.run) << "mode " << c.mode;
    EXPECT_EQ(m.totalSurv, c.surv) << "mode " << c.mode;
  }
}

TEST_F(Battle, ARowWithoutExtraHealthGivesExactlyOne) {
  LevelDiffData row = Row();
  row.enemyHPMulit = 0.0f;
  Start(GlobalData::kKillMode, row);
  // Compared exactly, since adding zero to one leaves no rounding error in float.
  EXPECT_EQ(GlobalData::enemyHPModifer, 1.0f);
}

TEST_F(Battle, KillGoalOfZeroIsWonOnTheFirstFrame) {
  LevelDiffData row = Row();
  row.killModeTotal = 0;
  GameManager& m = Start(GlobalData::kKillMode, row);
  // Starting alone does not decide the battle. The goal is tested in a frame, where 0 kills
  // already meet a goal of 0.
  EXPECT_FALSE(m.isWin);
  Frames(1);
  EXPECT_TRUE(m.isWin);
  EXPECT_EQ(m.progressString, "0/0");
}

TEST_F(Battle, KillGoalCountsKillsAndWinsOnce) {
  GameManager& m = Start(GlobalData::kKillMode);
  Frames(1);
  EXPECT_EQ(m.progressString, "0/3");
  // A kill only raises the counter; the text and the win follow in the next frame.
  for (int i = 0; i < 3; ++i) m.OneDown(10, {0, 0, 0});
  Frames(1);
  EXPECT_TRUE(m.isWin);
  EXPECT_EQ(m.progressString, "3/3");
  m.OneDown(10, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(m.progressString, "3/3");  // the goal is no longer tested
}

TEST_F(Battle, AdvanceKeepsTheFarthestPointAndNeverGoesBack) {
  GameManager& m = Start(GlobalData::kAdvanceMode);
  // A mech behind the start must not give negative progress: -4 shows as 0.
  MechAt(-4.0f);
  Frames(1);
  EXPECT_EQ(m.progressString, "0/20");
  MechAt(12.5f);
  Frames(1);
  EXPECT_EQ(m.progressString, "12/20");  // 12.5 rounds to the even 12
  // Walking back to 3 leaves the stored 12.5 alone, because only a farther point replaces it.
  MechAt(3.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(m.curRun, 12.5f);
  EXPECT_FALSE(m.isWin);
  // Overshooting to 25 is held at the goal, so the text reads 20/20 and not 25/20.
  MechAt(25.0f);
  Frames(1);
  EXPECT_TRUE(m.isWin);
  EXPECT_EQ(m.curRun, 20.0f);
  EXPECT_EQ(m.progressString, "20/20");
}

TEST_F(Battle, SurviveCountsGameTimeOnly) {
  GameManager& m = Start(GlobalData::kSurviveMode);
  engine->time().setTimeScale(0.0f);
  // Ten seconds of unscaled time, five times the goal, and none of it may count while the game
  // stands still.
  Frames(600);
  EXPECT_EQ(m.curSurv, 0.0f);
  EXPECT_EQ(m.progressString, "0/2");
  engine->time().setTimeScale(0.5f);
  // 60 frames of 1/60 s at half speed add 0.5 s.
  Frames(60);
  EXPECT_NEAR(m.curSurv, 0.5f, 1e-4f);
  EXPECT_FALSE(m.isWin);
  engine->time().setTimeScale(1.0f);
  // About 1.67 s more would bring the count to 2.17, past the goal, yet it must stop at exactly 2.
  Frames(100);
  EXPECT_TRUE(m.isWin);
  EXPECT_EQ(m.curSurv, 2.0f);
  EXPECT_EQ(m.progressString, "2/2");
}

TEST_F(Battle, EndlessNeverWinsAndShowsTheBareKillCount) {
  GameManager& m = Start(GlobalData::kEndlessMode);
  // Each kill in this mode asks the spawner for one raise, straight from OneDown and without a
  // frame in between.
  for (int i = 0; i < 500; ++i) m.OneDown(1, {0, 0, 0});
  Frames(2);
  EXPECT_FALSE(m.isWin);
  EXPECT_EQ(m.progressString, "500");
  EXPECT_EQ(spawner->raises, 500);
}

TEST(ProgressText, RoundsHalfToEven) {
  // 2.5 and 3.5 together tell the rule apart: rounding half up would give 3 for the first.
  EXPECT_EQ(GameManager::RoundedText(2.5f), "2");
  EXPECT_EQ(GameManager::RoundedText(3.5f), "4");
  EXPECT_EQ(GameManager::RoundedText(36.6f), "37");
  EXPECT_EQ(GameManager::RoundedText(0.4f), "0");
  // Rounding -0.4 in floating point gives negative zero, whose sign must not reach the text.
  EXPECT_EQ(GameManager::RoundedText(-0.4f), "0");
}

TEST_F(Battle, AKillWorthTenPaysEightToTwelveAndOnlyRaisesInEndless) {
  GameManager& m = Start(GlobalData::kKillMode);
  std::set<int> seen;
  // No frame runs in this loop, so passing the goal of 3 does not end the battle while the payouts
  // are sampled.
  for (int i = 0; i < 2000; ++i) {
    const int before = m.thisLevelMoney;
    m.OneDown(10, {0, 0, 0});
    seen.insert(m.thisLevelMoney - before);
  }
  EXPECT_GE(*seen.begin(), 8);
  EXPECT_LE(*seen.rbegin(), 12);
  // The spread has to be real: a fixed payout of 10 would pass the two bounds but not this.
  EXPECT_TRUE(seen.count(8) && seen.count(11));
  EXPECT_EQ(m.curKill, 2000);
  EXPECT_EQ(spawner->raises, 0);
}

TEST_F(Battle, APickupDropsWhereTheRobotDiedAtTheLevelsRate) {
  dm::Template pickup{"pickup", [](dm::Engine& e) -> dm::GameObject& {
                        dm::GameObject& o = e.CreateObject("pickup");
                        o.setTag("Bonus");
                        return o;
                      }};
  GameManager& m = Start(GlobalData::kKillMode);
  m.bonusTemplate = pickup;
  // Set after the start, which would otherwise put the row's 0.3 back. A rate of 1 makes the drop
  // certain, and 0 further down rules it out.
  m.bonusRate = 1.0f;
  m.OneDown(10, {4, 5, 6});
  auto dropped = engine->FindObjectsWithTag("Bonus");
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]->transform().position(), glm::vec3(4, 5, 6));
  m.bonusRate = 0.0f;
  for (int i = 0; i < 200; ++i) m.OneDown(10, {0, 0, 0});
  // Still only the pickup from the first kill; 200 more kills at rate 0 added none.
  EXPECT_EQ(engine->FindObjectsWithTag("Bonus").size(), 1u);
}

TEST_F(Battle, MoneyPickupsPayOnceOrTwiceTheLevelsAmount) {
  GameManager& m = Start(GlobalData::kKillMode);
  // Kind 0 pays the row's truncated 150 once and kind 1 pays it twice, so the sum goes from 150 to
  // 450.
  m.PlayerEatMoney(0);
  EXPECT_EQ(m.thisLevelMoney, 150);
  m.PlayerEatMoney(1);
  EXPECT_EQ(m.thisLevelMoney, 450);
}

// However the battle ends, the scene's end credits the money times the
// level's factor, truncated: 101 x 1.5 = 151.5 credits 151 (and shows 152).
TEST_F(Battle, TeardownCreditsTruncatedMoneyHoweverTheBattleEnds) {
  enum class End { kWon, kLost, kAbandoned };
  for (End end : {End::kWon, End::kLost, End::kAbandoned}) {
    engine = std::make_unique<dm::Engine>();
    engine->store().SetInt("money", 1000);
    GameManager& m = Start(GlobalData::kKillMode);
    m.thisLevelMoney = 101;
    if (end == End::kWon) {
      // Kills worth nothing reach the goal without changing the 101 under test.
      for (int i = 0; i < 3; ++i) m.OneDown(0, {0, 0, 0});
      Frames(1);
      // Winning slows the game, so the speed is put back to normal to get through the lead-in
      // within 120 frames.
      engine->time().setTimeScale(1.0f);
      Frames(120);  // through the lead-in to the result
      EXPECT_NE(m.resultText.find("- 152 -"), std::string::npos) << m.resultText;
    } else if (end == End::kLost) {
      // A loss writes its result text at once, with no frames to wait for. The abandoned battle
      // runs neither branch and must still be paid.
      m.LoseLogic();
      EXPECT_NE(m.resultText.find("- 152 -"), std::string::npos) << m.resultText;
    }
    dm::KeyValueStore& store = engine->store();
    engine->RegisterScene("levelselect", [](dm::Engine&) {});
    // Leaving the scene destroys the manager, and that is when the money is credited. The store
    // belongs to the engine and stays readable afterwards.
    engine->LoadSceneNow("levelselect");
    EXPECT_EQ(store.GetInt("money"), 1000 + 151) << static_cast<int>(end);
  }
}

// The battle's pay and kills are added to whatever the save holds as whole
// numbers held at the largest int: 151 more money, 3 more kills.
TEST_F(Battle, PayAndKillsAddToStoredExtremesExactly) {
  // Each entry puts an extreme value under a key and knows, in reads, what integer the store makes
  // of it.
  for (const testing::StoredExtreme& x : testing::StoredExtremes()) {
    engine = std::make_unique<dm::Engine>();
    dm::KeyValueStore& store = engine->store();
    x.Put(store, "money");
    x.Put(store, "totalKill");
    dm::log::SetQuiet(true);
    GameManager& m = Start(GlobalData::kKillMode);
    m.thisLevelMoney = 101;
    // Set directly rather than through OneDown, which would also add money and upset the 151.
    m.curKill = 3;
    m.LoseLogic();
    engine->RegisterScene("levelselect", [](dm::Engine&) {});
    engine->LoadSceneNow("levelselect");
    dm::log::SetQuiet(false);
    // The expected sum is formed in 64 bits, because a stored 2147483647 plus 151 would overflow
    // an int before the cap could apply.
    EXPECT_EQ(store.GetInt("money"), std::min<int64_t>(int64_t{x.reads} + 151, INT32_MAX))
        << x.what;
    EXPECT_EQ(store.GetInt("totalKill"), std::min<int64_t>(int64_t{x.reads} + 3, INT32_MAX))
        << x.what;
  }
}

// The factor is taken as written: every whole product at every factor in
// tenths is credited whole (the float 1.7f would make 100 x 1.7 come out at
// 169, and 1.3f 90 x 1.3 at 116), and only a really fractional product is
// truncated for the store and rounded half to even for the window.
TEST(BattleMoney, TheCreditAndTheWindowWorkOnTheFactorAsWritten) {
  struct Case {
    int money;
    float mulit;
    int64_t shown, credited;
  };
  // 101 x 1.5 = 151.5 shows the even 152 but credits 151. 103 x 1.5 = 154.5 gives 154 both ways,
  // as the even neighbour is the lower one, and so does 5 x 1.7 = 8.5 with 8.
  for (Case c : {Case{100, 0.7f, 170, 170}, Case{100, 0.9f, 190, 190}, Case{101, 0.5f, 152, 151},
                 Case{103, 0.5f, 154, 154}, Case{3, 0.7f, 5, 5}, Case{7, 0.9f, 13, 13},
                 Case{5, 0.7f, 8, 8}, Case{0, 0.9f, 0, 0}, Case{250, 0.0f, 250, 250}}) {
    EXPECT_EQ(GameManager::ShownMoney(c.money, c.mulit), c.shown) << c.money << " x " << c.mulit;
    EXPECT_EQ(GameManager::CreditedMoney(c.money, c.mulit), c.credited)
        << c.money << " x " << c.mulit;
  }
  // Every factor a level row may hold in tenths, as the float it is read into
  // (0.3f is just below 0.3: 90 x 1.3 in float is 116.99, credited 116).
  for (int tenths = 0; tenths <= 10; ++tenths) {
    const float mulit = static_cast<float>(tenths) / 10.0f;
    for (int money = 0; money <= 5000; money += 10) {
      // Worked out in integers as the reference: money is a multiple of ten, so the division is
      // exact. 90 at 3 tenths gives 9 x 13 = 117.
      const int64_t whole = money / 10 * (10 + tenths);
      EXPECT_EQ(GameManager::CreditedMoney(money, mulit), whole) << money << " x " << mulit;
      EXPECT_EQ(GameManager::ShownMoney(money, mulit), whole) << money << " x " << mulit;
    }
  }
  EXPECT_EQ(GameManager::CreditedMoney(90, 0.3f), 117);
}

TEST_F(Battle, TheResultWindowShowsWhatTheStoreIsCredited) {
  struct Case {
    float mulit;
    int money;
    std::string shown;
  };
  // These products are whole, so the window's rounding and the store's truncation must agree to
  // the last unit.
  for (const Case& c : {Case{0.7f, 100, "170"}, Case{0.9f, 100, "190"}, Case{0.3f, 90, "117"}}) {
    engine = std::make_unique<dm::Engine>();
    LevelDiffData row = Row();
    row.enemyMoneyMulit = c.mulit;
    GameManager& m = Start(GlobalData::kKillMode, row);
    m.thisLevelMoney = c.money;
    m.LoseLogic();
    const std::string& shown = c.shown;
    EXPECT_NE(m.resultText.find("- " + shown + " -"), std::string::npos) << m.resultText;
    engine->RegisterScene("levelselect", [](dm::Engine&) {});
    engine->LoadSceneNow("levelselect");
    // The new engine's store held no money before, so the total equals this battle's credit.
    EXPECT_EQ(std::to_string(engine->store().GetInt("money")), shown);
  }
}

// However the goal and the end of the mech fall within one frame, the battle
// ends once: one result, one occupation gain, the kills added once.
TEST_F(Battle, AnEndingIsWrittenOnceWhenTheGoalAndTheMechsEndShareAFrame) {
  enum class Order { kGiveUpThenGoal, kGoalThenGiveUp, kDeathThenGoal, kGoalTwice };
  struct Case {
    Order order;
    const char* title;
    int occupy;
  };
  // The first real ending decides: a loss leaves the occupation at 50, a win adds 10. Waiting for
  // a revive is not yet an ending, so a goal reached in that frame still wins.
  for (Case c :
       {Case{Order::kGiveUpThenGoal, "YOU LOSE", 50}, Case{Order::kGoalThenGiveUp, "YOU WIN", 60},
        Case{Order::kDeathThenGoal, "YOU WIN", 60}, Case{Order::kGoalTwice, "YOU WIN", 60}}) {
    engine = std::make_unique<dm::Engine>();
    dm::KeyValueStore& store = engine->store();
    store.SetInt("occupyLevel1", 50);
    store.SetInt("totalKill", 4);
    dm::GameObject& reviveWindow = engine->CreateObject("revive");
    reviveWindow.SetActive(false);
    GameManager& m = Start(GlobalData::kKillMode);
    m.reviveWindow = &reviveWindow;
    // The goal is reached but not yet noticed, as only a frame tests it. That lets each case
    // choose what happens before that test.
    for (int i = 0; i < 3; ++i) m.OneDown(0, {0, 0, 0});
    switch (c.order) {
      case Order::kGiveUpThenGoal:
        m.LoseLogic();
        Frames(1);
        break;
      case Order::kGoalThenGiveUp:
        Frames(1);
        m.LoseLogic();
        break;
      case Order::kDeathThenGoal:
        m.StartRoutine(m.ReviveLogic());
        Frames(1);
        break;
      case Order::kGoalTwice:
        Frames(1);
        // The frame above has already started the win, so this second run must find the battle
        // ended and write nothing.
        m.StartRoutine(m.WinLogic());
        break;
    }
    // Long enough for a leftover routine to finish, so that a second result would show in the
    // checks below.
    Frames(400);
    EXPECT_EQ(m.resultTitle, c.title) << static_cast<int>(c.order);
    EXPECT_EQ(store.GetInt("occupyLevel1"), c.occupy) << static_cast<int>(c.order);
    // 4 stored and 3 new kills; adding them twice would give 10.
    EXPECT_EQ(store.GetInt("totalKill"), 7) << static_cast<int>(c.order);
    EXPECT_FALSE(reviveWindow.activeSelf()) << "an ended battle offers no revive";
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
  }
}

// Quitting the game in the middle of a battle ends the engine after the
// runtime's last save: the credit must still reach the disk.
TEST_F(Battle, QuittingMidBattleKeepsTheMoneyOnDisk) {
  const std::string path = ::testing::TempDir() + "/battle_quit.db";
  std::remove(path.c_str());
  std::remove((path + ".good").c_str());  // a missing store would be restored from it
  // Swapped in before the battle starts, so the manager's credit goes to a store with a file
  // behind it.
  engine->SetStore(dm::KeyValueStore::Open(path));
  GameManager& m = Start(GlobalData::kKillMode);
  m.thisLevelMoney = 10;
  // Plays the part of the last regular save, made before the 10 x 1.5 = 15 are credited.
  engine->store().Save();
  // Destroys manager and store together. The file is then opened anew, so the 15 can only come
  // from disk.
  engine.reset();
  EXPECT_EQ(dm::KeyValueStore::Open(path)->GetInt("money"), 15);
}

TEST_F(Battle, AWinRaisesTheOccupationAndFlagsAFirstTakeOver) {
  struct Case {
    int before, gainMin, gainMax, after;
    bool flagged;
  };
  // 99 % is not yet taken over: a win from there is the first take-over.
  for (Case c :
       {Case{95, 10, 10, 100, true}, Case{99, 1, 1, 100, true}, Case{98, 1, 1, 99, false},
        Case{100, 5, 5, 100, false}, Case{40, 0, 0, 40, false}, Case{60, 7, 7, 67, false}}) {
    engine = std::make_unique<dm::Engine>();
    dm::KeyValueStore& store = engine->store();
    // The key carries the level number, and Start plays level 1.
    store.SetInt("occupyLevel1", c.before);
    store.SetInt("totalKill", 7);
    LevelDiffData row = Row();
    row.killModeTotal = 2;
    // With equal limits the random gain has one possible value, so the outcome can be stated
    // exactly.
    row.occupyAddMin = c.gainMin;
    row.occupyAddMax = c.gainMax;
    GameManager& m = Start(GlobalData::kKillMode, row);
    m.OneDown(0, {0, 0, 0});
    m.OneDown(0, {0, 0, 0});
    Frames(1);
    // The win slows the game to 0.3 for the lead-in; once the result is up, time stands still.
    EXPECT_EQ(engine->time().timeScale(), 0.3f);
    Frames(200);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    // Held at 100: 95 + 10 ends there. Only reaching 100 from below sets the flag, so 98 + 1 = 99
    // does not, nor does a win on a level already at 100.
    EXPECT_EQ(store.GetInt("occupyLevel1"), c.after) << c.before;
    EXPECT_EQ(store.GetInt("lastGameTaveoverAnArea"), c.flagged ? 1 : 0) << c.before;
    // Holds the number of the level taken over, here 1, and stays 0 without a take-over.
    EXPECT_EQ(store.GetInt("lastGameTaveoverAreaNum"), c.flagged ? 1 : 0) << c.before;
    EXPECT_EQ(store.GetInt("totalKill"), 9);
    // The window names the gain as drawn, not what was left to add: from 95 it says +10% although
    // only 5 fit.
    EXPECT_NE(m.resultText.find("% (+" + std::to_string(c.gainMin) + "%)"), std::string::npos);
    EXPECT_EQ(m.resultTitle, "YOU WIN");
  }
}

TEST_F(Battle, ALevelOutsideTheTablePlaysTheNearestRow) {
  // Start would set level 1, so the manager is built by hand. With two rows the last index is 1,
  // and level 7 must fall back to it instead of reading past the table.
  GlobalData::curLevel = 7;
  dm::GameObject& o = engine->CreateObject("manager");
  engine->BeginBatch();
  GameManager& m = o.AddComponent<GameManager>();
  m.levelDiffDatas = {Row(), Row()};
  engine->EndBatch();
  EXPECT_EQ(m.totalKill, 3);
}

}  // namespace
}  // namespace dunmarch
