// GenEnemy: a robot of the asked type placed above the ground point at its
// placement height with a little random depth, keeping its template's own
// rotation, under the enemies' parent; unknown types are skipped.
#include <gtest/gtest.h>

#include <memory>

#include "battle/game_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dunmarch {
namespace {

class GenEnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
    catalogue = &engine->CreateObject("catalogue").AddComponent<EnemyData>();
    dm::Template robot;
    robot.name = "robot";
    robot.build = [](dm::Engine& e) -> dm::GameObject& {
      dm::GameObject& o = e.CreateObject("robot");
      o.setTag("Enemy");
      o.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // authored facing the other way
      return o;
    };
    robot.data["genHeight"] = 1.5f;
    robot.data["genHeightOffset"] = 0.5f;
    catalogue->enemyTemplate = {robot, dm::Template{}};
    parent = &engine->CreateObject("Enemies");
    dm::GameObject& o = engine->CreateObject("manager");
    engine->BeginBatch();
    manager = &o.AddComponent<GameManager>();
    manager->levelDiffDatas = {LevelDiffData()};
    manager->enemyData = catalogue;
    manager->enemyParentTF = parent;
    engine->EndBatch();
  }
  void TearDown() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(false);
  }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  EnemyData* catalogue = nullptr;
  dm::GameObject* parent = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(GenEnemyTest, PlacesTheRobotAtItsHeightWithARandomDepthAndItsOwnRotation) {
  float lowY = 1e9f, highY = -1e9f;
  for (int i = 0; i < 200; ++i) manager->GenEnemy(0, {10.0f, 2.0f, 1.0f});
  std::vector<dm::GameObject*> robots = engine->FindObjectsWithTag("Enemy");
  ASSERT_EQ(robots.size(), 200u);
  for (dm::GameObject* r : robots) {
    const glm::vec3 p = r->transform().position();
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_GE(p.y, 3.0f);
    EXPECT_LE(p.y, 4.0f);
    EXPECT_GE(p.z, 1.0f - 0.2f - 1e-6f);
    EXPECT_LE(p.z, 1.0f - 0.1f + 1e-6f);
    lowY = std::min(lowY, p.y);
    highY = std::max(highY, p.y);
    EXPECT_NEAR(r->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(r->parent(), parent);
    EXPECT_TRUE(r->activeInHierarchy());
  }
  EXPECT_LT(lowY, 3.1f);  // the spread reaches both sides of the height
  EXPECT_GT(highY, 3.9f);
}

TEST_F(GenEnemyTest, AnUnknownOrEmptyTypeSpawnsNothing) {
  for (int type : {-1, 1, 2, 7}) manager->GenEnemy(type, {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(engine->FindObjectsWithTag("Enemy").empty());
}

}  // namespace
}  // namespace dunmarch
