// Ray casts (nearest and all hits), circle overlaps and closest points on bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

constexpr int kRobotLayer = 9;
constexpr int kGroundLayer = 8;

// Two 1x1 robot boxes standing on the ground at x = 2 and x = 5, a small
// trigger between them, and a shallow ray down to the right through all of
// them into the ground.
class PhysicsQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    Ground(engine, "ground").setLayer(kGroundLayer);
    StaticBox(engine, "near", {2.0f, 0.5f, 0.0f}, {1.0f, 1.0f}).setLayer(kRobotLayer);
    StaticBox(engine, "far", {5.0f, 0.5f, 0.0f}, {1.0f, 1.0f}).setLayer(kRobotLayer);
    GameObject& sensor = StaticBox(engine, "sensor", {3.5f, 0.5f, 0.0f}, {0.5f, 0.5f});
    sensor.GetComponent<BoxCollider>()->setIsTrigger(true);
    sensor.setLayer(kRobotLayer);
  }

  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
  }

  Engine engine;
  // Enters near at x = 1.5 (y 0.95), far at x = 4.5 (y 0.45), the ground at x = 7.2.
  const glm::vec3 origin{0.0f, 1.2f, -3.0f};
  const glm::vec3 direction{6.0f, -1.0f, 0.0f};
};

struct RayCase {
  const char* name;
  float maxDistance;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<std::string> expected;
};

class PhysicsRays : public PhysicsQueries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRays, AllHitsComeNearestFirstWithinMaskAndDistance) {
  const RayCase& c = GetParam();
  std::vector<RaycastHit> hits =
      World(engine).RaycastAll(origin, direction, c.maxDistance, c.mask, c.triggers);
  EXPECT_EQ(Names(hits), c.expected);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  std::optional<RaycastHit> nearest =
      World(engine).Raycast(origin, direction, c.maxDistance, c.mask, c.triggers);
  ASSERT_EQ(nearest.has_value(), !c.expected.empty());
  if (nearest) {
    EXPECT_EQ(nearest->collider->gameObject().name(), c.expected.front());
  }
}

const float kLong = 100.0f;
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRays,
    ::testing::Values(
        RayCase{"Everything", kLong, kAllLayers, QueryTriggers::kIgnore, {"near", "far", "ground"}},
        RayCase{"WithTriggers",
                kLong,
                kAllLayers,
                QueryTriggers::kCollide,
                {"near", "sensor", "far", "ground"}},
        RayCase{
            "RobotsOnly", kLong, LayerBit(kRobotLayer), QueryTriggers::kIgnore, {"near", "far"}},
        RayCase{"GroundOnly", kLong, LayerBit(kGroundLayer), QueryTriggers::kIgnore, {"ground"}},
        // far's left face is at x = 4.5: 4.5 * sqrt(37) / 6 = 4.56 along the ray
        RayCase{"StopsShortOfFar", 4.5f, kAllLayers, QueryTriggers::kIgnore, {"near"}},
        RayCase{"ReachesFar", 4.7f, kAllLayers, QueryTriggers::kIgnore, {"near", "far"}},
        RayCase{"NothingOnMask", kLong, LayerBit(3), QueryTriggers::kIgnore, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, HitsReportEntryPointNormalAndDistance) {
  std::vector<RaycastHit> hits = World(engine).RaycastAll(origin, direction);
  ASSERT_EQ(hits.size(), 3u);
  const float unit = std::sqrt(37.0f) / 6.0f;  // ray length per unit of x
  EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, 0.95f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[0].distance, 1.5f * unit, 1e-3f);
  EXPECT_NEAR(hits[2].point.x, 7.2f, 1e-3f);
  EXPECT_NEAR(hits[2].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 7.2f * unit, 1e-3f);
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  EXPECT_FALSE(World(engine).Raycast(origin, {0.0f, 0.0f, 1.0f}));  // no x/y direction
}

TEST_F(PhysicsQueries, CircleOverlapFindsEachColliderOnceWithinMask) {
  auto names = [&](float x, float r, LayerMask mask, QueryTriggers t = QueryTriggers::kIgnore) {
    std::vector<std::string> out;
    for (Collider* c : World(engine).OverlapCircle({x, 0.5f, 0.0f}, r, mask, t))
      out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(3.5f, 0.2f, kAllLayers), V{});  // only the trigger is there
  EXPECT_EQ(names(3.5f, 0.2f, kAllLayers, QueryTriggers::kCollide), V{"sensor"});
  EXPECT_EQ(names(3.5f, 1.2f, kAllLayers), (V{"far", "ground", "near"}));
  EXPECT_EQ(names(3.5f, 1.2f, LayerBit(kRobotLayer)), (V{"far", "near"}));
  EXPECT_EQ(names(3.5f, 0.45f, LayerBit(kRobotLayer)), V{});  // gaps of 1 to each side
  EXPECT_EQ(names(-5.0f, 0.45f, kAllLayers), V{});            // ground is 0.5 below
  EXPECT_EQ(names(-5.0f, 0.55f, kAllLayers), V{"ground"});
}

TEST_F(PhysicsQueries, ClosestPointOnBoundsClampsInXYAndKeepsDepth) {
  GameObject& tilted = StaticBox(engine, "tilted", {10.0f, 5.0f, 0.0f}, {2.0f, 2.0f});
  tilted.transform().setEulerAngles({0.0f, 0.0f, 45.0f});
  Steps(engine, 1);  // turned by code: picked up before the step
  Collider& c = *tilted.GetComponent<BoxCollider>();
  const float h = std::sqrt(2.0f);  // the turned square's bounds reach out this far
  Bounds b = c.bounds();
  EXPECT_NEAR(b.min.x, 10.0f - h, 1e-4f);
  EXPECT_NEAR(b.max.y, 5.0f + h, 1e-4f);
  struct Case {
    glm::vec3 from, expected;
  };
  for (const Case& k : {Case{{0.0f, 5.0f, -1.0f}, {10.0f - h, 5.0f, -1.0f}},
                        Case{{20.0f, 20.0f, 0.0f}, {10.0f + h, 5.0f + h, 0.0f}},
                        Case{{10.5f, 5.5f, 2.0f}, {10.5f, 5.5f, 2.0f}}}) {  // inside: itself
    glm::vec3 p = c.ClosestPointOnBounds(k.from);
    EXPECT_NEAR(p.x, k.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, k.expected.y, 1e-4f);
    EXPECT_EQ(p.z, k.expected.z);
  }
}

}  // namespace
}  // namespace dm
