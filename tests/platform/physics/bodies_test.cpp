// Bodies: gravity, forces, the fixed step under the time scale, and the link
// between transforms and bodies.
#include <gtest/gtest.h>

#include <cmath>

#include <box2d/b2_body.h>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

class PhysicsBodies : public ::testing::Test {
 protected:
  RigidBody& Floating(const std::string& name, const glm::vec3& at) {
    GameObject& o = DynamicBox(engine, name, at);
    return *o.GetComponent<RigidBody>();
  }
  Engine engine;
};

TEST_F(PhysicsBodies, GravitySwitchAndSceneGravity) {
  RigidBody& falling = Floating("falling", {0.0f, 0.0f, 0.0f});
  RigidBody& hovering = Floating("hovering", {5.0f, 0.0f, 0.0f});
  hovering.setUseGravity(false);
  Steps(engine, 50);  // one second
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(falling.transform().position().y, -4.9f, 0.15f);
  EXPECT_EQ(hovering.velocity().y, 0.0f);
  EXPECT_EQ(hovering.transform().position().y, 0.0f);

  hovering.setUseGravity(true);
  World(engine).setGravity({0.0f, -20.0f, 0.0f});
  Steps(engine, 50);
  EXPECT_NEAR(hovering.velocity().y, -20.0f, 0.01f);
  EXPECT_NEAR(falling.velocity().y, -29.81f, 0.01f);
}

TEST_F(PhysicsBodies, AddedForceLastsOneStepAndHeavierBodiesGainLess) {
  RigidBody& light = Floating("light", {0.0f, 0.0f, 0.0f});
  RigidBody& heavy = Floating("heavy", {5.0f, 0.0f, 0.0f});
  heavy.setMass(4.0f);
  for (RigidBody* b : {&light, &heavy}) {
    b->setUseGravity(false);
    b->AddForce({100.0f, 0.0f, 7.0f});  // z is ignored
  }
  Steps(engine, 3);
  EXPECT_NEAR(light.velocity().x, 100.0f * kStep, 1e-4f);  // F / m * dt, once
  EXPECT_NEAR(heavy.velocity().x, 100.0f * kStep / 4.0f, 1e-4f);
  EXPECT_EQ(light.velocity().z, 0.0f);

  heavy.AddForce({0.0f, 2.0f, 0.0f}, ForceMode::kVelocityChange);
  heavy.AddForce({0.0f, 4.0f, 0.0f}, ForceMode::kImpulse);
  EXPECT_NEAR(heavy.velocity().y, 3.0f, 1e-4f);  // both at once, no step needed
}

// What a benchmark replaying the battle in Box2D alone relies on: the watcher
// sees a move by code already on the body, and the force that will act in
// this step, which is gone by the next.
TEST_F(PhysicsBodies, AStepWatcherSeesCodeMovesAndPendingForcesBeforeTheStep) {
  struct Watcher : PhysicsWorld::StepWatcher {
    RigidBody* body = nullptr;
    std::vector<glm::vec3> forces;
    std::vector<float> xs;
    void BeforeStep(const b2World& world, float dt) override {
      EXPECT_EQ(dt, kStep);
      EXPECT_EQ(world.GetBodyCount(), 1);
      forces.push_back(body->pendingForce());
      xs.push_back(world.GetBodyList()->GetPosition().x);
    }
    void AfterStep(const b2World&) override {}
  } watcher;
  RigidBody& pushed = Floating("pushed", {0.0f, 0.0f, 0.0f});
  pushed.setUseGravity(false);
  watcher.body = &pushed;
  World(engine).setStepWatcher(&watcher);
  pushed.transform().setPosition({3.0f, 0.0f, 0.0f});
  pushed.AddForce({10.0f, 0.0f, 0.0f});
  pushed.AddForce({0.0f, 1.0f, 0.0f}, ForceMode::kAcceleration);
  Steps(engine, 2);
  World(engine).setStepWatcher(nullptr);
  ASSERT_EQ(watcher.forces.size(), 2u);
  EXPECT_EQ(watcher.xs[0], 3.0f);
  EXPECT_EQ(watcher.forces[0], glm::vec3(10.0f, 1.0f, 0.0f));  // mass 1
  EXPECT_EQ(watcher.forces[1], glm::vec3(0.0f));
}

TEST_F(PhysicsBodies, TimeScaleSetsHowManyStepsAFrameRuns) {
  struct Case {
    float scale;
    uint64_t steps;  // over 60 frames of 1/60 s
  };
  for (Case c : {Case{1.0f, 50}, Case{0.3f, 15}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.scale);
    Engine e;
    GameObject& o = DynamicBox(e, "o", {0.0f, 0.0f, 0.0f});
    e.time().setTimeScale(c.scale);
    for (int i = 0; i < 60; ++i) e.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(World(e).stepCount(), c.steps);
    if (c.steps == 0) {
      EXPECT_EQ(o.transform().position().y, 0.0f);
    }
  }
}

TEST_F(PhysicsBodies, TransformsMoveBodiesAndBodiesMoveTransforms) {
  Ground(engine, "ground");
  GameObject& walker = DynamicBox(engine, "walker", {0.0f, 0.5f, 2.0f});
  RigidBody& body = *walker.GetComponent<RigidBody>();
  Steps(engine, 10);
  // Walking by moving the transform: the body follows, gravity and contacts still apply.
  for (int i = 0; i < 20; ++i) {
    walker.transform().Translate({0.1f, 0.0f, 0.0f});
    Steps(engine, 1);
  }
  EXPECT_NEAR(body.position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(walker.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(walker.transform().position().z, 2.0f);  // depth kept for drawing

  // A push moves the transform; a body on a child object follows its parent.
  body.setVelocity({0.0f, 5.0f, 0.0f});
  Steps(engine, 5);
  EXPECT_GT(walker.transform().position().y, 0.9f);

  GameObject& parent = engine.CreateObject("enemies");
  parent.transform().setPosition({100.0f, 0.0f, 0.0f});
  GameObject& robot = DynamicBox(engine, "robot", {0.0f, 0.0f, 0.0f});
  robot.SetParent(&parent, false);
  robot.GetComponent<RigidBody>()->setUseGravity(false);
  robot.GetComponent<RigidBody>()->setVelocity({1.0f, 0.0f, 0.0f});
  Steps(engine, 50);
  EXPECT_NEAR(robot.transform().position().x, 101.0f, 1e-3f);
  EXPECT_NEAR(robot.transform().localPosition().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsBodies, TurningToFaceLeftMirrorsChildColliders) {
  // A gun sticking out to the right of the mech: after a turn of 180 degrees
  // about y it sticks out to the left, and the body is not upside down.
  GameObject& mech = engine.CreateObject("mech");
  mech.AddComponent<RigidBody>().setUseGravity(false);
  GameObject& gun = engine.CreateObject("gun", &mech);
  gun.transform().setLocalPosition({1.5f, 0.5f, 0.0f});
  gun.AddComponent<BoxCollider>().setSize({1.0f, 0.2f});
  auto gunTop = [&](float x) {
    auto hit = World(engine).Raycast({x, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(gunTop(1.5f), 0.6f, 1e-3f);
  EXPECT_LT(gunTop(-1.5f), -99.0f);
  mech.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
  Steps(engine, 1);
  EXPECT_NEAR(gunTop(-1.5f), 0.6f, 1e-3f);
  EXPECT_LT(gunTop(1.5f), -99.0f);
  EXPECT_NEAR(mech.transform().eulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(PhysicsBodies, ABodyAddedLaterTakesOverColliderAndRemovingItLeavesThemStatic) {
  GameObject& crate = StaticBox(engine, "crate", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f});
  Collider& box = *crate.GetComponent<BoxCollider>();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  RigidBody& body = crate.AddComponent<RigidBody>();
  EXPECT_EQ(box.attachedRigidbody(), &body);
  Steps(engine, 10);
  EXPECT_LT(crate.transform().position().y, 5.0f);
  engine.Destroy(body);
  engine.RunFrame(0.0f);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_TRUE(box.inWorld());
  const float y = crate.transform().position().y;
  Steps(engine, 10);
  EXPECT_EQ(crate.transform().position().y, y);
}

TEST_F(PhysicsBodies, DragSlowsAndFrozenRotationStaysUpright) {
  RigidBody& dragged = Floating("dragged", {0.0f, 0.0f, 0.0f});
  dragged.setUseGravity(false);
  dragged.setDrag(2.0f);
  dragged.setVelocity({10.0f, 0.0f, 0.0f});
  Steps(engine, 50);
  EXPECT_NEAR(dragged.velocity().x, 10.0f * std::pow(1.0f / (1.0f + kStep * 2.0f), 50.0f), 1e-3f);

  // Dropped on a corner, a free box tips over; a frozen one does not.
  StaticBox(engine, "corner", {10.0f, -2.0f, 0.0f}, {1.0f, 1.0f});
  RigidBody& free = Floating("free", {10.4f, 0.0f, 0.0f});
  RigidBody& frozen = Floating("frozen", {10.4f, 5.0f, 0.0f});
  frozen.setFreezeRotation(true);
  Steps(engine, 60);
  EXPECT_GT(std::abs(free.angularVelocity()) + std::abs(free.transform().eulerAngles().z), 1.0f);
  EXPECT_EQ(frozen.transform().eulerAngles().z, 0.0f);
}

}  // namespace
}  // namespace dm
