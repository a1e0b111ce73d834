// The foot sensor's jump count: the ground jump, walking off an edge, the
// protect lock between a touch and an exit in the same frame, the third jump.
#include <gtest/gtest.h>

#include "platform/physics/shape_colliders.h"
#include "tests/player/mech_fixture.h"

namespace dunmarch {
namespace {

class JumpCheckerTest : public MechFixture {
 protected:
  void SetUp() override {
    MechFixture::SetUp();
    Build();
    ground = &engine->CreateObject("ground").AddComponent<dm::BoxCollider>();
  }
  // One physics step in which the feet touch something, then the frame's update.
  void Touch() { foot->OnTriggerStay(*ground); }
  void Leave() { foot->OnTriggerExit(*ground); }
  void EndFrame() { foot->Update(); }

  dm::BoxCollider* ground = nullptr;
};

TEST_F(JumpCheckerTest, WalkingOffAnEdgeLeavesTwoJumpsInTheAir) {
  Touch();
  EndFrame();
  Leave();
  EXPECT_EQ(foot->jumpTimeAllow, 2);
  EXPECT_TRUE(player->isJumping);
  EXPECT_TRUE(foot->JumpOnce());
  EXPECT_TRUE(foot->JumpOnce());
  EXPECT_FALSE(foot->JumpOnce());
}

TEST_F(JumpCheckerTest, AJumpFromTheGroundCostsOneJumpWhenTheFeetLeaveInALaterFrame) {
  struct Case {
    bool refilledAfterJump;  // the feet still overlap the ground in the step after the jump
    bool exitInLaterFrame;   // false: the exit follows that touch in the same frame
    int left;
  };
  // An exit right after a touch is protected, so the refilled count stays.
  for (Case c : {Case{false, true, 2}, Case{true, true, 2}, Case{true, false, 3}}) {
    Touch();
    EndFrame();
    ASSERT_TRUE(foot->JumpOnce());
    EXPECT_EQ(foot->jumpTimeAllow, 2);
    if (c.refilledAfterJump) {
      Touch();
      EXPECT_EQ(foot->jumpTimeAllow, 3);
    }
    if (c.exitInLaterFrame) EndFrame();
    Leave();
    EXPECT_EQ(foot->jumpTimeAllow, c.left) << c.refilledAfterJump << c.exitInLaterFrame;
    EndFrame();
  }
}

TEST_F(JumpCheckerTest, ThreeJumpsUsedRefuseTheFourthAndLandingRefills) {
  Touch();
  EndFrame();
  EXPECT_TRUE(foot->JumpOnce());
  EXPECT_TRUE(foot->JumpOnce());
  EXPECT_TRUE(foot->JumpOnce());
  EXPECT_FALSE(foot->JumpOnce());
  EXPECT_EQ(foot->jumpTimeAllow, 0);
  Leave();
  Touch();  // a robot's top counts like the ground
  EXPECT_EQ(foot->jumpTimeAllow, 3);
  EXPECT_FALSE(player->isJumping);
}

}  // namespace
}  // namespace dunmarch
