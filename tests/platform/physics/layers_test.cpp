// The layer matrix, and a layer changed at run time (a dying walker moves to
// layer 16 and drops through the ground).
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

constexpr int kGroundLayer = 8;
constexpr int kDying = 16;

class PhysicsLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    Ground(engine, "ground").setLayer(kGroundLayer);
    World(engine).SetLayerCollision(kDying, kGroundLayer, false);
  }
  Engine engine;
};

TEST_F(PhysicsLayers, MatrixDecidesWhoMeetsTheGround) {
  GameObject& alive = DynamicBox(engine, "alive", {0.0f, 1.0f, 0.0f});
  GameObject& dead = DynamicBox(engine, "dead", {3.0f, 1.0f, 0.0f});
  dead.setLayer(kDying);
  Steps(engine, 50);
  EXPECT_NEAR(alive.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(dead.transform().position().y, -2.0f);
  EXPECT_TRUE(World(engine).LayersCollide(kGroundLayer, kGroundLayer));
  EXPECT_FALSE(World(engine).LayersCollide(kGroundLayer, kDying));  // symmetric
}

TEST_F(PhysicsLayers, ARunTimeChangeAppliesFromTheNextStep) {
  GameObject& walker = DynamicBox(engine, "walker", {0.0f, 0.6f, 0.0f});
  auto& log = walker.AddComponent<EventLog>();
  Steps(engine, 30);
  ASSERT_EQ(log.Count("Enter:ground"), 1);
  log.entries.clear();

  walker.setLayer(kDying);
  EXPECT_TRUE(log.entries.empty());  // nothing happens until the world steps
  Steps(engine, 1);
  EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"Exit:ground"}));
  Steps(engine, 40);
  EXPECT_LT(walker.transform().position().y, -1.0f);

  // And back: the matrix change for a pair also waits for the next step.
  walker.setLayer(0);
  walker.transform().setPosition({0.0f, 0.6f, 0.0f});
  walker.GetComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 0.0f});
  World(engine).SetLayerCollision(0, kGroundLayer, false);
  Steps(engine, 30);
  EXPECT_LT(walker.transform().position().y, 0.0f);
}

TEST_F(PhysicsLayers, SceneUnloadRestoresTheDefaults) {
  engine.RegisterScene("next", [](Engine&) {});
  World(engine).setGravity({0.0f, -30.0f, 0.0f});
  engine.LoadSceneNow("next");
  EXPECT_TRUE(World(engine).LayersCollide(kDying, kGroundLayer));
  EXPECT_EQ(World(engine).gravity(), PhysicsWorld::kDefaultGravity);
}

}  // namespace
}  // namespace dm
