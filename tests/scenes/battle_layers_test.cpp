// The battle's physics layers: what the player's weapons hit, handed out by
// the battle manager, and the pairs that never touch.
#include <gtest/gtest.h>

#include "game/battle_layers.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_colliders.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

class BattleLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.LoadSceneNow("maingame");
    engine.RunFrame(1.0f / 60.0f);
  }
  void TearDown() override {
    Gun::ClearShared();
    GlobalData::ResetAll();
    dm::log::SetQuiet(false);
  }
  dm::Engine engine;
};

TEST_F(BattleLayersTest, AWeaponRayPassesTheMechAndHitsARobotBehindIt) {
  const BattleLayers& layers = TestContent()->layers;
  dm::GameObject* mech = engine.FindObject("Player");
  ASSERT_NE(mech, nullptr);
  const glm::vec3 chest = mech->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  dm::GameObject& robot = engine.CreateObject("robot");
  robot.setTag("Enemy");
  robot.setLayer(layers.Layer("enemy"));
  robot.transform().setPosition(chest + glm::vec3(3.0f, 0.0f, 0.0f));
  robot.AddComponent<dm::BoxCollider>().setSize({1.0f, 1.0f});
  engine.RunFrame(1.0f / 60.0f);

  // The mask came from the battle's layers through the manager.
  ASSERT_NE(Gun::playerGunMask, 0u);
  EXPECT_EQ(Gun::playerGunMask, layers.playerGunMask);
  // From behind the mech, straight through it toward the robot.
  const glm::vec3 from = chest - glm::vec3(2.0f, 0.0f, 0.0f);
  dm::PhysicsWorld& world = engine.Get<dm::PhysicsWorld>();
  const auto hit = world.Raycast(from, {1, 0, 0}, 10.0f, Gun::playerGunMask);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &robot);
  // Without the mask the mech itself would be in the way.
  const auto any = world.Raycast(from, {1, 0, 0}, 10.0f);
  ASSERT_TRUE(any.has_value());
  EXPECT_NE(&any->collider->gameObject(), &robot);
}

TEST_F(BattleLayersTest, PlayerShotsNeverTouchTheMechOrEachOther) {
  const BattleLayers& layers = TestContent()->layers;
  const dm::PhysicsWorld& world = engine.Get<dm::PhysicsWorld>();
  const int bullet = layers.Layer("playerBullet");
  EXPECT_FALSE(world.LayersCollide(bullet, layers.Layer("player")));
  EXPECT_FALSE(world.LayersCollide(bullet, bullet));
  EXPECT_TRUE(world.LayersCollide(bullet, layers.Layer("enemy")));
  EXPECT_TRUE(world.LayersCollide(bullet, layers.Layer("ground")));
}

}  // namespace
}  // namespace dunmarch
