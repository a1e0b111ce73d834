// Trigger volumes: enter, stay on every step, exit; switching them off and on.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

// A static 2x2 trigger at the origin and a body floating (no gravity) left of it.
class PhysicsTriggers : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& zone = StaticBox(engine, "zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    volume = zone.GetComponent<BoxCollider>();
    volume->setIsTrigger(true);
    zoneLog = &zone.AddComponent<EventLog>();
    GameObject& m = DynamicBox(engine, "mech", {-3.0f, 0.0f, 0.0f}, {0.5f, 0.5f});
    body = m.GetComponent<RigidBody>();
    body->setUseGravity(false);
    mechLog = &m.AddComponent<EventLog>();
    mech = &m;
  }

  Engine engine;
  BoxCollider* volume = nullptr;
  RigidBody* body = nullptr;
  GameObject* mech = nullptr;
  EventLog* zoneLog = nullptr;
  EventLog* mechLog = nullptr;
};

TEST_F(PhysicsTriggers, EnterStayEveryStepExitWithoutBlocking) {
  body->setVelocity({5.0f, 0.0f, 0.0f});
  Steps(engine, 100);                            // 10 units: through the zone and out
  EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);  // never slowed
  EXPECT_GT(mech->transform().position().x, 6.0f);
  ASSERT_EQ(mechLog->Count("TriggerEnter:zone"), 1);
  ASSERT_EQ(mechLog->Count("TriggerExit:zone"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:mech"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit:mech"), 1);
  EXPECT_EQ(mechLog->Count("Enter:zone"), 0);
  // Inside for 2.5 units (zone width plus the body's) at 0.1 per step.
  const uint64_t in = mechLog->entries.front().step;
  const uint64_t out = mechLog->entries.back().step;
  EXPECT_EQ(mechLog->Count("TriggerStay:zone"), static_cast<int>(out - in - 1));
  EXPECT_NEAR(static_cast<float>(out - in), 25.0f, 2.0f);
}

TEST_F(PhysicsTriggers, SwitchingTheVolumeOffWhileInsideEndsTheOverlap) {
  mech->transform().setPosition({0.0f, 0.0f, 0.0f});
  Steps(engine, 2);
  ASSERT_EQ(mechLog->Kinds(), (std::vector<std::string>{"TriggerEnter:zone", "TriggerStay:zone"}));
  mechLog->entries.clear();
  zoneLog->entries.clear();

  volume->setEnabled(false);
  // At once, not at the next step; both sides are still there to hear it.
  EXPECT_EQ(mechLog->Kinds(), (std::vector<std::string>{"TriggerExit:zone"}));
  EXPECT_EQ(zoneLog->Kinds(), (std::vector<std::string>{"TriggerExit:mech"}));
  Steps(engine, 3);
  EXPECT_EQ(mechLog->entries.size(), 1u);

  volume->setEnabled(true);
  Steps(engine, 1);
  EXPECT_EQ(mechLog->Count("TriggerEnter:zone"), 1);
}

TEST_F(PhysicsTriggers, TurningTheTriggerSolidSwapsOverlapForContact) {
  body->setUseGravity(true);
  mech->transform().setPosition({0.0f, 0.5f, 0.0f});
  Steps(engine, 2);
  ASSERT_EQ(mechLog->Count("TriggerEnter:zone"), 1);
  volume->setIsTrigger(false);
  EXPECT_EQ(mechLog->Count("TriggerExit:zone"), 1);
  Steps(engine, 30);
  EXPECT_EQ(mechLog->Count("Enter:zone"), 1);
  EXPECT_GT(mech->transform().position().y, 1.0f);  // pushed out and resting on top
}

}  // namespace
}  // namespace dm
