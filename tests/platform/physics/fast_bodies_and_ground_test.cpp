// Fast bullets against thin walls and robots, and bodies crossing the joins
// between ground pieces.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

struct WallCase {
  const char* name;
  BodyType wallType;
};

class PhysicsBullets : public ::testing::TestWithParam<WallCase> {};

TEST_P(PhysicsBullets, ABulletAt30UnitsPerSecondStopsAtAThinWall) {
  Engine engine;
  GameObject& wall = StaticBox(engine, "wall", {3.0f, 0.0f, 0.0f}, {0.05f, 2.0f});
  if (GetParam().wallType != BodyType::kStatic) {
    RigidBody& robot = wall.AddComponent<RigidBody>();
    robot.setBodyType(GetParam().wallType);
    robot.setUseGravity(false);
    robot.setMass(50.0f);
  }
  GameObject& bullet = engine.CreateObject("bullet");
  RigidBody& body = bullet.AddComponent<RigidBody>();
  bullet.AddComponent<CircleCollider>().setRadius(0.05f);
  auto& log = bullet.AddComponent<EventLog>();
  body.setUseGravity(false);
  body.setIsBullet(true);
  body.setMass(0.01f);
  body.setVelocity({30.0f, 0.0f, 0.0f});  // 0.6 units per step, twelve times the wall
  float furthest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Steps(engine, 1);
    furthest = std::max(furthest, bullet.transform().position().x);
  }
  EXPECT_EQ(log.Count("Enter:wall"), 1);
  EXPECT_LT(furthest, wall.transform().position().x);
}

INSTANTIATE_TEST_SUITE_P(Walls, PhysicsBullets,
                         ::testing::Values(WallCase{"Ground", BodyType::kStatic},
                                           WallCase{"Robot", BodyType::kDynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeamCase {
  const char* name;
  std::vector<std::vector<glm::vec2>> pieces;  // each its own object, ends meeting
  bool round;
};

class PhysicsGroundSeams : public ::testing::TestWithParam<SeamCase> {};

TEST_P(PhysicsGroundSeams, ASlidingBodyCrossesTheJoinWithoutCatching) {
  Engine engine;
  const SeamCase& c = GetParam();
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    // Pieces are placed like the endless ground: each object at its own x.
    GameObject& piece = engine.CreateObject("piece" + std::to_string(i));
    const float origin = c.pieces[i].front().x;
    piece.transform().setPosition({origin, 0.0f, 0.0f});
    std::vector<glm::vec2> local;
    for (glm::vec2 p : c.pieces[i]) local.push_back({p.x - origin, p.y});
    piece.AddComponent<EdgeChainCollider>().setPoints(local);
  }
  GameObject& mech = engine.CreateObject("mech");
  mech.transform().setPosition({-3.0f, 0.55f, 0.0f});
  RigidBody& body = mech.AddComponent<RigidBody>();
  body.setFreezeRotation(true);
  if (c.round) {
    mech.AddComponent<CapsuleCollider>().setFriction(0.0f);
    mech.transform().setPosition({-3.0f, 1.05f, 0.0f});
  } else {
    mech.AddComponent<BoxCollider>().setFriction(0.0f);
  }
  Steps(engine, 10);
  body.setVelocity({6.0f, 0.0f, 0.0f});
  float slowest = 6.0f;
  float highest = -1.0f;
  for (int i = 0; i < 40; ++i) {  // 4.8 units: over the join at x = 0
    Steps(engine, 1);
    slowest = std::min(slowest, body.velocity().x);
    highest = std::max(highest, body.velocity().y);
  }
  EXPECT_GT(mech.transform().position().x, 1.0f);
  EXPECT_GT(slowest, 5.5f);  // no catch on the seam's corner
  EXPECT_LT(highest, 0.5f);  // and no hop over it
}

INSTANTIATE_TEST_SUITE_P(
    Joins, PhysicsGroundSeams,
    ::testing::Values(SeamCase{"FlatBox", {{{-6, 0}, {0, 0}}, {{0, 0}, {6, 0}}}, false},
                      SeamCase{"FlatCapsule", {{{-6, 0}, {0, 0}}, {{0, 0}, {6, 0}}}, true},
                      // a slight dip into the next piece
                      SeamCase{"DownSlopeBox", {{{-6, 0}, {0, 0}}, {{0, 0}, {6, -0.3f}}}, false},
                      // the next piece starts with a slope that levels out again
                      SeamCase{"KinkBox",
                               {{{-6, 0}, {-0.5f, 0}, {0, 0.01f}}, {{0, 0.01f}, {0.5f, 0}, {6, 0}}},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
