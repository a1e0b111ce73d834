// The scrolling background: layer offsets wrap, buildings scatter by depth
// and wrap round their zone.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "world/back_ground_manager.h"

namespace dunmarch {
namespace {

dm::Template House() {
  return {"house", [](dm::Engine& e) -> dm::GameObject& { return e.CreateObject("house"); }};
}

class Background : public ::testing::Test {
 protected:
  // The fields are filled in before EndBatch so the component has them when it scatters its
  // buildings. Tests read smallBuildingInstance straight after Make, without running a frame.
  BackGroundManager& Make(int buildings, glm::vec3 zone) {
    root = &engine.CreateObject("root");
    // The root stands away from the origin, so a building placed in world space instead of
    // relative to its root would show up in the local position checks.
    root->transform().setPosition({100, 3, 20});
    dm::GameObject& o = engine.CreateObject("background");
    engine.BeginBatch();
    BackGroundManager& b = o.AddComponent<BackGroundManager>();
    b.smallBuildingTemplate = {House()};
    // One entry per building; every 0 picks the single house template.
    b.smallBuildingNeedCrate.assign(buildings, 0);
    b.smallBuildingRoot = root;
    b.smallBuildingGenZone = zone;
    engine.EndBatch();
    return b;
  }
  dm::Engine engine;
  dm::GameObject* root = nullptr;
};

TEST_F(Background, LayerOffsetsScrollWithTheCameraAndWrapIntoRange) {
  BackGroundManager& b = Make(0, {10, 0, 0});
  b.bGOffset = {1.2f, -1.3f, 0.5f, 0.0f};
  b.bGRollingSpeed = {0.0f, 0.0f, 0.0f, 0.25f};
  // Zero movement still wraps offsets that start out of range, and the sign is kept: 1.2 becomes
  // 0.2 and -1.3 becomes -0.3.
  b.bGRolling(0.0f);
  EXPECT_NEAR(b.bGOffset[0], 0.2f, 1e-6f);
  EXPECT_NEAR(b.bGOffset[1], -0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(b.bGOffset[2], 0.5f);  // no movement, no change
  b.bGRolling(2.0f);
  EXPECT_FLOAT_EQ(b.bGOffset[3], 0.5f);
  // The offset goes from 0.5 to 0.5 + 0.25 * 30 = 8, so several whole turns must come off in one
  // call, leaving 0.
  b.bGRolling(30.0f);  // one long jump still lands inside [-1, 1]
  EXPECT_GE(b.bGOffset[3], -1.0f);
  EXPECT_LE(b.bGOffset[3], 1.0f);
  EXPECT_NEAR(b.bGOffset[3], 0.0f, 1e-5f);
}

TEST_F(Background, NearerBuildingsAreLargerAndFaster) {
  BackGroundManager& b = Make(40, {12, 0, 0.6f});
  ASSERT_EQ(b.smallBuildingInstance.size(), 40u);
  for (size_t i = 0; i < 40; ++i) {
    dm::GameObject* house = b.smallBuildingInstance[i].get();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->parent(), root);
    const glm::vec3 local = house->transform().localPosition();
    EXPECT_LE(std::abs(local.x), 12.0f);
    // Lower z means nearer. At r = -0.6 the speed is 0.5 * 1.6 = 0.8 and the scale 1.15 * 1.2 =
    // 1.38; at r = 0.6 they are 0.2 and 1.02.
    const float r = local.z;  // depth drawn from the zone
    EXPECT_LE(std::abs(r), 0.6f + 1e-5f);
    EXPECT_NEAR(b.smallBuildingRollingSpeed[i], 0.5f * (1.0f - r), 1e-5f);
    EXPECT_NEAR(house->transform().localScale().x, (1.0f - 0.25f * r) * 1.2f, 1e-5f);
  }
}

TEST_F(Background, FlatZoneGivesEveryBuildingTheNormalSpeedAndScale) {
  BackGroundManager& b = Make(5, {12, 0, 0});
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(b.smallBuildingRollingSpeed[i], 0.5f);
    EXPECT_FLOAT_EQ(b.smallBuildingInstance[i]->transform().localScale().y, 1.2f);
  }
}

TEST_F(Background, BuildingsMoveAgainstTheCameraAndWrapToTheOtherEdge) {
  BackGroundManager& b = Make(1, {10, 0, 0});
  dm::Transform& house = b.smallBuildingInstance[0]->transform();
  house.setLocalPosition({9.5f, 0, 0});
  // The flat zone gives a speed of 0.5, so a camera step of -2 moves the house by +1, from 9.5 to
  // 10.5. It may overshoot the edge at 10, because wrapping waits for the next call.
  b.smallBuildingRollong(-2.0f);  // camera went left: buildings go right
  EXPECT_FLOAT_EQ(house.localPosition().x, 10.5f);
  // The house lands 0.01 inside the opposite edge, at -9.99, so the following call moves it
  // normally instead of wrapping it back.
  b.smallBuildingRollong(-2.0f);  // outside on the right: wraps, does not move
  EXPECT_FLOAT_EQ(house.localPosition().x, -10.0f + 0.01f);
  b.smallBuildingRollong(2.0f);
  EXPECT_FLOAT_EQ(house.localPosition().x, -11.0f + 0.01f);
  b.smallBuildingRollong(2.0f);
  EXPECT_FLOAT_EQ(house.localPosition().x, 10.0f - 0.01f);
  b.smallBuildingRollong(0.0f);
  EXPECT_FLOAT_EQ(house.localPosition().x, 10.0f - 0.01f);
}

}  // namespace
}  // namespace dunmarch
