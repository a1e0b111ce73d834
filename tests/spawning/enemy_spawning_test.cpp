// The random spawner and the placed triggers, through the battle manager's
// GenEnemy with a small catalogue of marked robots on a hand-laid ground:
// the share of robots from behind, robots standing on the ground and none
// over a gap, the live-robot limit, big waves, the endless battle's step,
// unknown types dropped with a log line, and trigger lists released in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/store/kv_store.h"
#include "scenes/battle_setup.h"
#include "spawning/enemy_random_creater.h"
#include "spawning/enemy_trigger.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "tests/support/class_wide_state.h"

namespace dunmarch {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGenHeight = 0.5f;

// A robot of catalogue type `type`: tagged, named by its type, no behaviour.
dm::Template Robot(int type) {
  dm::Template t{"robot" + std::to_string(type), [type](dm::Engine& e) -> dm::GameObject& {
                   dm::GameObject& o = e.CreateObject("robot" + std::to_string(type));
                   o.setTag("Enemy");
                   return o;
                 }};
  t.data["genHeight"] = kGenHeight;
  t.data["genHeightOffset"] = 0.0f;
  return t;
}

LevelDiffData Row() {
  LevelDiffData row;
  row.randomEnemyArray = {0, 1};
  row.enemyCreatDelay = 0.1f;
  row.bigWaveType = {2};
  row.bigWaveTime = 20.0f;
  row.bigWaveCount = 10;
  row.killModeTotal = 100000;
  return row;
}

// Ground from x = `from` to `to` at height 1, a camera at x = 0 and the
// spawner's ray caster high above; robots appear 11 units either side.
class Spawning : public ::testing::Test {
 protected:
  void SetUp() override { ResetClassWideState(); }
  void TearDown() override { ResetClassWideState(); }

  void Build(LevelDiffData row, float from = -50.0f, float to = 50.0f) {
    dm::GameObject& ground = engine->CreateObject("ground");
    ground.AddComponent<dm::EdgeChainCollider>().setPoints({{from, 1.0f}, {to, 1.0f}});
    camera_ = &engine->CreateObject("camera");
    dm::GameObject& caster = engine->CreateObject("caster");
    caster.transform().setPosition({0, 40, 3});
    caster.transform().setEulerAngles({0, 0, 180});  // its up axis points down
    dm::GameObject& catalogueObject = engine->CreateObject("catalogue");
    EnemyData& catalogue = catalogueObject.AddComponent<EnemyData>();
    catalogue.enemyTemplate = {Robot(0), Robot(1), Robot(2)};
    dm::GameObject& s = engine->CreateObject("spawner");
    engine->BeginBatch();
    spawner_ = &s.AddComponent<EnemyRandomCreater>();
    spawner_->groundTestCaster = &caster;
    spawner_->groundCastLayer = 1u << 0;
    spawner_->cameraTF = camera_;
    spawner_->cameraDis = 11.0f;
    dm::GameObject& m = engine->CreateObject("manager");
    manager_ = &AddBattleManager(m);
    SetLevelRows(*manager_, {row});
    SetSpawner(*manager_, spawner_);
    SetEnemyCatalogue(*manager_, &catalogue);
    engine->EndBatch();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  int Count(const std::string& name) {
    int n = 0;
    for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy")) n += o->name() == name;
    return n;
  }
  void ClearRobots() {
    for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy")) engine->Destroy(*o);
    Frames(1);
  }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  dm::GameObject* camera_ = nullptr;
  EnemyRandomCreater* spawner_ = nullptr;
  BattleServices* manager_ = nullptr;
};

TEST_F(Spawning, AboutThreeInTenComeFromBehindAndAllStandOnTheGround) {
  Build(Row());
  spawner_->creatLeftRate = 0.3f;
  Frames(60 * 60);
  int behind = 0, ahead = 0;
  for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy")) {
    const glm::vec3 p = o->transform().position();
    EXPECT_NEAR(std::abs(p.x), 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f + kGenHeight, 1e-3f) << "on the ground, at the type's height";
    // The caster keeps to the ground lane's depth; robots stand a little nearer.
    EXPECT_LT(p.z, -0.1f + 1e-4f);
    EXPECT_GT(p.z, -0.2f - 1e-4f);
    (p.x < 0.0f ? behind : ahead) += 1;
  }
  ASSERT_GT(behind + ahead, 400);
  EXPECT_NEAR(static_cast<float>(behind) / static_cast<float>(behind + ahead), 0.3f, 0.04f);
  EXPECT_GT(Count("robot0"), 0);
  EXPECT_GT(Count("robot1"), 0);
  EXPECT_EQ(Count("robot2"), 0) << "the big-wave list is not used by normal spawns";
}

TEST_F(Spawning, AColumnWithoutGroundGetsNoRobotAndTheTimerGoesOn) {
  Build(Row(), 0.0f, 50.0f);  // ground only ahead of the camera
  spawner_->creatLeftRate = 0.5f;
  Frames(30 * 60);
  ASSERT_GT(Count("robot0") + Count("robot1"), 50);
  for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy"))
    EXPECT_GT(o->transform().position().x, 0.0f) << "a robot over the gap";
}

TEST_F(Spawning, TheLevelsLiveRobotLimitHoldsTheCount) {
  LevelDiffData row = Row();
  row.maxEnemyCount = 4;
  Build(row);
  Frames(20 * 60);
  EXPECT_EQ(engine->FindObjectsWithTag("Enemy").size(), 4u);
  dm::GameObject* one = engine->FindObjectsWithTag("Enemy").front();
  engine->Destroy(*one);
  Frames(2 * 60);
  EXPECT_EQ(engine->FindObjectsWithTag("Enemy").size(), 4u) << "a free place is filled again";
}

TEST_F(Spawning, ABigWaveStartsOnItsClockMakesItsAttemptsAndEnds) {
  struct Case {
    int count;
    int made;  // attempts of one wave: at least one
  };
  for (Case c : {Case{10, 10}, Case{0, 1}}) {
    ResetClassWideState();
    engine = std::make_unique<dm::Engine>();
    LevelDiffData row = Row();
    row.haveBigWave = true;
    row.bigWaveCount = c.count;
    row.enemyCreatDelay = 1000.0f;  // normal spawns out of the way
    Build(row);
    spawner_->curBrushCD = 1000.0f;
    Frames(20 * 60 - 2);
    EXPECT_FALSE(spawner_->bigWaving) << "not before twenty seconds";
    Frames(3);
    ASSERT_TRUE(spawner_->bigWaving) << "at twenty seconds";
    // The wave's attempts wait for the running spawn timer, then come a
    // twentieth of a second apart.
    spawner_->curBrushCD = 0.0f;
    Frames(c.made * 3 - 2);
    EXPECT_EQ(Count("robot2"), c.made) << "count " << c.count;
    Frames(60);
    EXPECT_FALSE(spawner_->bigWaving);
    EXPECT_EQ(Count("robot2"), c.made) << "count " << c.count;
    // The attempt after the wave's last one is a normal spawn, a twentieth
    // of a second later; then the normal timer takes over.
    EXPECT_EQ(Count("robot0") + Count("robot1"), 1);
  }
}

TEST_F(Spawning, AHundredEndlessKillsSpeedTheSpawnerAndToughenTheRobotsUpToTheirCaps) {
  GlobalData::curMode = GlobalData::kEndlessMode;
  LevelDiffData row = Row();
  row.enemyCreatDelay = 2.0f;
  row.enemyAttackMulit = 1.2f;
  row.enemyHPMulit = 0.8f;  // above its cap of 1.5 already
  Build(row);
  for (int i = 0; i < 100; ++i) manager_->OneDown(0, {0, 0, 0});
  EXPECT_NEAR(spawner_->brushCD, 2.0f * std::pow(0.99f, 100.0f), 1e-3f);
  EXPECT_FLOAT_EQ(GlobalData::enemyAttackModifer, 2.5f) << "2.2 + 100 x 0.01, capped";
  EXPECT_FLOAT_EQ(GlobalData::enemyHPModifer, 1.5f);
  EXPECT_NEAR(GlobalData::enemySpeedModifer, 1.0f + 100 * 0.0015f, 1e-4f);
}

TEST_F(Spawning, TypesTheCatalogueDoesNotHoldAreDroppedWithALogLine) {
  dm::log::SetQuiet(true);
  LevelDiffData row = Row();
  row.randomEnemyArray = {0, 7, 1};
  row.bigWaveType = {-1, 2};
  Build(row);
  EXPECT_EQ(spawner_->enemyType, (std::vector<int>{0, 1}));
  EXPECT_EQ(spawner_->bigWaveType, (std::vector<int>{2}));
  const std::string log = dm::log::Tail(4);
  EXPECT_NE(log.find("enemy type 7"), std::string::npos) << log;
  EXPECT_NE(log.find("enemy type -1"), std::string::npos) << log;
}

// A trigger volume on the ground, its spawn point ahead, and a ball that
// falls through it.
class Triggers : public Spawning {
 protected:
  EnemyTrigger& Place(std::vector<int> list, bool oneTime) {
    dm::GameObject& o = engine->CreateObject("trigger");
    o.transform().setPosition({0, 2, 0});
    dm::BoxCollider& box = o.AddComponent<dm::BoxCollider>();
    box.setSize({1, 2});
    box.setIsTrigger(true);
    dm::GameObject& at = engine->CreateObject("brushPos");
    at.transform().setPosition({10, 1, 0});
    EnemyTrigger& t = o.AddComponent<EnemyTrigger>();
    t.enemyArray = std::move(list);
    t.isOneTimeUse = oneTime;
    t.brushPos = &at;
    return t;
  }
  void Touch() {
    dm::GameObject& ball = engine->CreateObject("ball");
    ball.transform().setPosition({0, 5, 0});
    ball.AddComponent<dm::RigidBody>();
    ball.AddComponent<dm::CircleCollider>().setRadius(0.3f);
  }
  // Names of the robots in the order they were made.
  std::vector<std::string> Released() {
    std::vector<std::string> names;
    for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy")) names.push_back(o->name());
    return names;
  }
};

TEST_F(Triggers, AListOfFourReleasesItsLastThreeInOrderATenthApartOnce) {
  LevelDiffData row = Row();
  row.randomEnemyArray = {};
  Build(row);
  EnemyTrigger& t = Place({0, 2, 1, 0}, true);
  dm::GameObject* trigger = &t.gameObject();
  Frames(30);
  EXPECT_TRUE(Released().empty()) << "nothing before a touch";
  Touch();
  int frames = 0;
  while (!t.isActive && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(t.isActive);
  // Each release a tenth of a second (six or seven frames) after the last.
  std::vector<int> gaps;
  int since = 0;
  for (int i = 0; i < 60 && Released().size() < 3; ++i) {
    const size_t before = Released().size();
    Frames(1);
    ++since;
    if (Released().size() > before) {
      gaps.push_back(since);
      since = 0;
    }
  }
  ASSERT_EQ(gaps.size(), 3u);
  for (int gap : gaps) {
    EXPECT_GE(gap, 6);
    EXPECT_LE(gap, 7);
  }
  EXPECT_EQ(Released(), (std::vector<std::string>{"robot2", "robot1", "robot0"}));
  for (dm::GameObject* o : engine->FindObjectsWithTag("Enemy"))
    EXPECT_NEAR(o->transform().position().x, 10.0f, 1e-3f);
  Frames(30);
  EXPECT_EQ(Released().size(), 3u);
  EXPECT_TRUE(engine->FindObjectsWithTag("Enemy").size() == 3u);
  EXPECT_EQ(engine->FindObject("trigger"), nullptr) << "a one-time trigger is gone";
  (void)trigger;
}

TEST_F(Triggers, AReusableTriggerRunsAgainAShortListReleasesNothingAndFrozenTimeWaits) {
  LevelDiffData row = Row();
  row.randomEnemyArray = {};
  Build(row);
  EnemyTrigger& t = Place({1, 0}, false);
  t.isActive = true;
  engine->time().setTimeScale(0.0f);
  Frames(120);
  EXPECT_TRUE(Released().empty()) << "frozen time releases nothing";
  engine->time().setTimeScale(1.0f);
  Frames(30);
  EXPECT_EQ(Released(), std::vector<std::string>{"robot0"});
  EXPECT_FALSE(t.isActive);
  EXPECT_EQ(t.curEnemy, 0);
  t.isActive = true;  // a new touch
  Frames(30);
  EXPECT_EQ(Released(), (std::vector<std::string>{"robot0", "robot0"}));
  EnemyTrigger& single = Place({2}, false);
  single.isActive = true;
  Frames(30);
  EXPECT_EQ(Count("robot2"), 0) << "entry 0 is never released";
  EXPECT_FALSE(single.isActive) << "the run ended after one delay";
}

TEST(EnemyWaveData, SelectsAListByIndexAndKeepsTheLastForOthers) {
  dm::Engine engine;
  EnemyWaveData& w = engine.CreateObject("waves").AddComponent<EnemyWaveData>();
  w.test_flyonly = {1, 4};
  w.test_walkonly = {0, 2};
  w.test_flyandwalk = {0, 1, 2, 4};
  EXPECT_TRUE(w.selectArrayFromIndex(5).empty());
  EXPECT_EQ(w.selectArrayFromIndex(1), (std::vector<int>{0, 2}));
  EXPECT_EQ(w.selectArrayFromIndex(-1), (std::vector<int>{0, 2}));
  EXPECT_EQ(w.selectArrayFromIndex(0), (std::vector<int>{1, 4}));
  EXPECT_EQ(w.selectArrayFromIndex(2), (std::vector<int>{0, 1, 2, 4}));
}

}  // namespace
}  // namespace dunmarch

namespace dunmarch {
namespace {

// The battle itself, with the catalogue's robots: the first level's robots
// arrive on their own, made from the catalogue, standing on the ground.
TEST(SpawningInBattle, TheFirstLevelsRobotsArriveFromTheCatalogueOnTheGround) {
  ResetClassWideState();
  dm::log::SetQuiet(true);
  {
    dm::Engine engine;
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.store().SetInt("RetardLookPlayTut", 1);
    engine.LoadSceneNow("maingame");
    dm::GameObject* mech = engine.FindObject("Player");
    ASSERT_NE(mech, nullptr);
    int most = 0;
    for (int i = 0; i < 12 * 60; ++i) {
      engine.RunFrame(kFrame);
      most = std::max(most, static_cast<int>(engine.FindObjectsWithTag("Enemy").size()));
    }
    EXPECT_GE(most, 2) << "robots arrive every three seconds or so";
    const std::vector<dm::GameObject*> robots = engine.FindObjectsWithTag("Enemy");
    for (dm::GameObject* o : robots) {
      const Enemy* enemy = o->GetComponent<Enemy>();
      ASSERT_NE(enemy, nullptr) << o->name() << " is not a robot of the catalogue";
      if (!enemy->useGravity) continue;
      // A walker stands on the ground: nothing below it is far away.
      const std::optional<dm::RaycastHit> below = engine.Get<dm::PhysicsWorld>().Raycast(
          o->transform().position() + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 50.0f, dm::LayerBit(0));
      ASSERT_TRUE(below.has_value()) << o->name() << " is over no ground";
      EXPECT_LT(below->distance, 3.0f) << o->name() << " floats above the ground";
    }
  }
  ResetClassWideState();
}

}  // namespace
}  // namespace dunmarch
