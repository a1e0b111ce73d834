// The battle camera: following with look-ahead, bounds, shake pulses, and
// the movement it hands to the background.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "world/back_ground_manager.h"
#include "world/camera_controler.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Camera : public ::testing::Test {
 protected:
  CameraControler& Make(float mechX, float followOffsetX = 0.0f) {
    mech = &engine.CreateObject("mech");
    mech->transform().setPosition({mechX, 0, 0});
    dm::GameObject& o = engine.CreateObject("camera");
    o.transform().setPosition({0, 2, -10});
    engine.BeginBatch();
    CameraControler& c = o.AddComponent<CameraControler>();
    c.tfToFollow = mech;
    c.followOffsetX = followOffsetX;
    c.followOffsetY = 2.0f;
    engine.EndBatch();
    return c;
  }
  float X(const CameraControler& c) const { return c.transform().position().x; }

  dm::Engine engine;
  dm::GameObject* mech = nullptr;
};

TEST_F(Camera, StartsOnTheMechPlusItsOffsetWhereverTheMechStands) {
  CameraControler& c = Make(50.0f, 1.5f);
  EXPECT_FLOAT_EQ(X(c), 51.5f);
  EXPECT_FLOAT_EQ(c.cameraLeftEnd, 51.5f);
  EXPECT_FLOAT_EQ(c.cameraWidth, 1.3f * c.normalCameraSize);
  // Standing still, the offset eases toward no lead: the camera drifts left
  // to the mech but never past its start, which is the left bound.
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(X(c), 51.5f);
  EXPECT_TRUE(c.notFollowingX);
}

TEST_F(Camera, OffsetEasesFromTheFollowOffsetToTheAimedLead) {
  CameraControler& c = Make(0.0f, -2.0f);
  c.cameraLeftEnd = -100.0f;
  engine.RunFrame(kFrame);
  const float t = kFrame * c.damping;
  EXPECT_NEAR(c.fakeFollowerX, -2.0f + 2.0f * t, 1e-5f);
  EXPECT_NEAR(X(c), c.fakeFollowerX, 1e-5f);
  c.SetFakePointerX({3, 0, 0});  // straight right: a lead of one unit
  EXPECT_FLOAT_EQ(c.fakePointerX, 1.0f);
  for (int i = 0; i < 240; ++i) engine.RunFrame(kFrame);
  EXPECT_NEAR(c.fakeFollowerX, 1.0f, 1e-3f);
  c.SetFakePointerX({0, 1, 0});  // straight up: no lead
  EXPECT_EQ(c.fakePointerX, 0.0f);
  c.SetFakePointerX({0, 0, 0});
  EXPECT_EQ(c.fakePointerX, 0.0f);
  for (int i = 0; i < 240; ++i) engine.RunFrame(kFrame);
  EXPECT_NEAR(c.fakeFollowerX, 0.0f, 1e-3f);
}

TEST_F(Camera, StaysAtItsLastPlaceWhenTheTargetLeavesTheBounds) {
  CameraControler& c = Make(10.0f);
  c.cameraRightEnd = 20.0f;
  mech->transform().setPosition({14, 0, 0});
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(X(c), 14.0f);
  EXPECT_FALSE(c.notFollowingX);
  mech->transform().setPosition({3, 0, 0});  // left of the bound at 10
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(X(c), 14.0f);  // not clamped to 10: it stays put
  EXPECT_TRUE(c.notFollowingX);
  mech->transform().setPosition({25, 0, 0});
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(X(c), 14.0f);
  mech->transform().setPosition({18, 0, 0});
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(X(c), 18.0f);
  EXPECT_TRUE(c.notFollowingX);  // once set, kept for the battle
}

TEST_F(Camera, FollowsHeightWithDamping) {
  CameraControler& c = Make(0.0f);
  mech->transform().setPosition({0, 10, 0});
  engine.RunFrame(kFrame);
  const float t = kFrame * c.dampingY;
  EXPECT_NEAR(c.transform().position().y, 2.0f + (12.0f - 2.0f) * t, 1e-4f);
}

TEST_F(Camera, AShakePulsesTheSizeAndAPauseHoldsItBack) {
  CameraControler& c = Make(0.0f);
  const float normal = c.normalCameraSize;
  c.AddShake(0.1f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(c.CameraSize(), normal * 1.1f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(c.CameraSize(), normal);
  EXPECT_EQ(c.shakeGrade, 0.0f);

  c.shakeDownSpeed = 0.1f;
  c.RaiseShake(0.25f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(c.CameraSize(), normal * 1.25f);
  engine.time().setTimeScale(0.0f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(c.CameraSize(), normal);
  EXPECT_FLOAT_EQ(c.shakeGrade, 0.15f);  // kept while paused
  engine.time().setTimeScale(1.0f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(c.CameraSize(), normal * (1.0f - 0.15f));  // the next pulse, below normal
}

TEST_F(Camera, ExplosionShakesAddUpToTheCapAndWeaponShakesOnlyRaise) {
  CameraControler& c = Make(0.0f);
  c.maxShakeGrade = 0.3f;
  c.AddShake(0.2f);
  c.AddShake(0.2f);
  EXPECT_FLOAT_EQ(c.shakeGrade, 0.3f);
  c.RaiseShake(0.1f);
  EXPECT_FLOAT_EQ(c.shakeGrade, 0.3f);
  c.RaiseShake(0.5f);
  EXPECT_FLOAT_EQ(c.shakeGrade, 0.5f);  // weapon shakes are not capped
}

TEST_F(Camera, TellsTheBackgroundHowFarItMoved) {
  dm::GameObject& bg = engine.CreateObject("background");
  BackGroundManager& b = bg.AddComponent<BackGroundManager>();
  b.bGOffset = {0.0f};
  b.bGRollingSpeed = {0.1f};
  CameraControler& c = Make(0.0f);
  c.backGroundManager = &b;
  engine.RunFrame(kFrame);
  EXPECT_EQ(b.bGOffset[0], 0.0f);  // no movement, no scroll
  mech->transform().setPosition({2, 0, 0});
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(b.bGOffset[0], 0.1f * 2.0f);
}

}  // namespace
}  // namespace dunmarch
