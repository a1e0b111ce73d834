// The controller: walking with both control sets, facing and backwards
// walking, the aim fraction, the soft lock-on by angle within weapon range,
// slow-downs, jumps and the camera edges.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy.h"
#include "enemies/fly_bomb.h"
#include "platform/animation/animation.h"
#include "platform/physics/shape_colliders.h"
#include "tests/player/mech_fixture.h"

namespace dunmarch {
namespace {

// The tests write button states and the aim stick straight into the fixture's switched-off
// GuiManager, then either run frames or call the controller directly, and read the result from the
// mech, its body and the controller's fields. With the interface off, a state written once holds
// on every later frame until the test changes it. Lock-on targets are plain objects with a layer
// and a collider, placed by angle and distance from the mech's arm part.
constexpr int kEnemyLayer = 9;

class PlayerControlerTest : public MechFixture {
 protected:
  void SetUp() override {
    MechFixture::SetUp();
    Build();
  }
  // No Enemy component is attached, so the lock-on has to work from the layer, the collider and
  // the position alone.
  dm::GameObject& Robot(const glm::vec3& at, int layer = kEnemyLayer) {
    dm::GameObject& o = engine->CreateObject("robot");
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.AddComponent<dm::CircleCollider>().setRadius(0.3f);
    return o;
  }
  glm::vec3 Anchor() const { return player->myArmPart->transform().position(); }
  // A point `distance` away from the anchor, `degrees` above the stick (1, 0).
  glm::vec3 AtAngle(float degrees, float distance) const {
    const float r = glm::radians(degrees);
    return Anchor() + distance * glm::vec3(std::cos(r), std::sin(r), 0.0f);
  }
  float WalkSpeed() const { return player->myLegAnimWalk->speed; }
};

TEST_F(PlayerControlerTest, BothWalkButtonsHeldStandsWithIdleLegs) {
  gui->rightBut = 2;
  Frames(10);
  EXPECT_GT(X(), 0.4f);
  EXPECT_TRUE(player->isWalking);
  const float x = X();
  // The right button is still 2 from above, so both are held from here on.
  gui->leftBut = 2;
  Frames(10);
  EXPECT_EQ(X(), x);
  EXPECT_FALSE(player->isWalking);
}

TEST_F(PlayerControlerTest, AimingAgainstTheWalkFacesTheAimAndPlaysTheWalkBackwards) {
  gui->leftBut = 2;
  gui->shootDir = {100, 0, 0};
  Frames(5);
  EXPECT_LT(X(), 0.0f);
  EXPECT_FALSE(player->facingLeft);
  EXPECT_FALSE(GlobalData::playerFacingLeft);
  // The legs face the aim, so walking left while facing right needs the walk clip reversed; once
  // the aim turns left too, the speed is 1 again.
  EXPECT_EQ(WalkSpeed(), -1.0f);
  EXPECT_GT(player->myLegPart->transform().localScale().x, 0.0f);  // art faces right unmirrored
  gui->shootDir = {-100, 0, 0};
  Frames(2);
  EXPECT_TRUE(player->facingLeft);
  EXPECT_EQ(WalkSpeed(), 1.0f);
  EXPECT_LT(player->myLegPart->transform().localScale().x, 0.0f);
}

TEST_F(PlayerControlerTest, DirectionsMapToAimFractionsWithinEightyNineDegrees) {
  struct Case {
    glm::vec3 dir;
    float fraction;
    bool left;
  };
  // The fraction is elevation / 180 + 0.5, so (1, 1) gives 45 / 180 + 0.5 = 0.75. Straight up and
  // down stop at 89 degrees instead of 90. A leftward direction gives the same fraction as its
  // mirror image, and only the facing flag tells them apart.
  const Case cases[] = {
      {{1, 0, 0}, 0.5f, false},
      {{0, 1, 0}, 89.0f / 180 + 0.5f, false},
      {{0, -1, 0}, 0.5f - 89.0f / 180, false},
      {{1, 1, 0}, 0.75f, false},
      {{-1, 1, 0}, 0.75f, true},
      {{-1, -1, 0}, 0.25f, true},
  };
  for (const Case& c : cases) {
    // DirToFloat also sets curPlayerFacingLeft, so it has to run before the facing check below.
    EXPECT_NEAR(controler->DirToFloat(c.dir), c.fraction, 1e-5f) << c.dir.x << "," << c.dir.y;
    EXPECT_EQ(controler->curPlayerFacingLeft, c.left) << c.dir.x << "," << c.dir.y;
  }
}

TEST_F(PlayerControlerTest, TheLockOnTakesTheSmallestAngleNotTheNearestAndNeverExactlyMaxAss) {
  gui->shootDir = {1, 0, 0};
  controler->maxAss = 25.0f;
  Robot(AtAngle(20, 1.5f));
  dm::GameObject& far = Robot(AtAngle(10, 6.0f));
  EXPECT_EQ(controler->FindAEnemy(), &far);
  EXPECT_FLOAT_EQ(controler->choseEnemyAngle,
                  PlayerControler::AngleDegrees({1, 0, 0}, far.transform().position() - Anchor()));
  // An angle equal to maxAss must be refused, and the robots at 20 and 30 degrees lie outside the
  // new limit, so nothing is left to choose.
  controler->maxAss = controler->choseEnemyAngle;  // the best robot sits exactly at the limit
  Robot(AtAngle(30, 2.0f));
  EXPECT_EQ(controler->FindAEnemy(), nullptr);
}

TEST_F(PlayerControlerTest, AnArmedBombIsATargetAndAFallingWreckIsNot) {
  gui->shootDir = {1, 0, 0};
  // The wreck stays at 2 degrees for the second search, where it would beat the bomb at 15 if its
  // layer were accepted.
  Robot(AtAngle(2, 3.0f), Enemy::kDyingLayer);
  EXPECT_EQ(controler->FindAEnemy(), nullptr);
  dm::GameObject& bomb = Robot(AtAngle(15, 3.0f), FlyBomb::kArmedLayer);
  EXPECT_EQ(controler->FindAEnemy(), &bomb) << "the bomb diving at the mech is the one to shoot";
}

TEST_F(PlayerControlerTest, TheWeaponsRangeLimitsTheSearchBelowFindRange) {
  gui->shootDir = {1, 0, 0};
  controler->findRange = 5.0f;
  // Slot 4 is the weapon in hand at the start. Its reach of 3 is under findRange, so the robot at
  // 4 is refused though it lies exactly on the stick.
  player->gunSpt[4]->maxDis = 3.0f;
  Robot(AtAngle(0, 4.0f));
  EXPECT_EQ(controler->FindAEnemy(), nullptr);
  dm::GameObject& near = Robot(AtAngle(24, 2.5f));
  EXPECT_EQ(controler->FindAEnemy(), &near);  // in range, though farther off the stick
}

TEST_F(PlayerControlerTest, ALockedRobotIsAimedAtInsteadOfTheStick) {
  gui->shootDir = {1, 0, 0};
  Robot(AtAngle(20, 3.0f));
  Frames(1);
  // 20 / 180 + 0.5 is about 0.611; the stick's own direction would give 0.5.
  EXPECT_NEAR(player->AimAnimRate, 20.0f / 180.0f + 0.5f, 0.01f);
}

TEST_F(PlayerControlerTest, TheLockOnMeasuresToTheRobotsBodyAndAimsAtItsMiddle) {
  // A walker close by: its origin at its feet, well below the shoulder, its
  // body a box whose middle is a metre up, and nearer the camera than the arm.
  const glm::vec3 feet = Anchor() + glm::vec3(0.8f, -1.6f, 0.4f);
  dm::GameObject& walker = engine->CreateObject("walker");
  walker.setLayer(kEnemyLayer);
  walker.transform().setPosition(feet);
  dm::BoxCollider& body = walker.AddComponent<dm::BoxCollider>();
  body.setSize({0.8f, 2.0f});
  body.setCenter({0.0f, 1.0f});
  const glm::vec2 toMiddle = glm::vec2(feet) + glm::vec2(0.0f, 1.0f) - glm::vec2(Anchor());
  // The stick on the body's middle: 37 degrees down, the feet 63 degrees down.
  gui->shootDir = glm::vec3(toMiddle, 0.0f);
  // Measured to the feet, the walker would be about 26.6 degrees off the stick and just outside
  // this limit.
  controler->maxAss = 25.0f;
  EXPECT_EQ(controler->FindAEnemy(), &walker);
  // The walker stands 0.4 off the arm in depth, which would add about 22 degrees if z counted.
  EXPECT_NEAR(controler->choseEnemyAngle, 0.0f, 0.01f);
  Frames(1);
  const float degrees = glm::degrees(std::atan2(toMiddle.y, toMiddle.x));
  EXPECT_NEAR(player->AimAnimRate, degrees / 180.0f + 0.5f, 0.01f);
}

TEST_F(PlayerControlerTest, AWeakerSlowDownIsIgnoredAStrongerOneReplacesItAndFullSpeedReturns) {
  const glm::vec3 normal = controler->moveSpeedNormal;
  // The first argument is the share of speed taken away, the second the seconds it lasts.
  controler->CapMoveSpeed(0.5f, 2.0f);
  EXPECT_EQ(controler->moveSpeed, normal * 0.5f);
  Frames(30);
  // The weaker cap is dropped whole, its longer time included: 30 frames have used 0.5 of the 2
  // seconds, so 1.5 remain.
  controler->CapMoveSpeed(0.3f, 5.0f);
  EXPECT_EQ(controler->moveSpeed, normal * 0.5f);
  EXPECT_NEAR(controler->moveSpeedCapTime, 1.5f, 0.02f);
  controler->CapMoveSpeed(0.7f, 2.0f);  // restarts the timer
  EXPECT_NEAR(controler->moveSpeed.x, normal.x * 0.3f, 1e-5f);
  // Two seconds are 120 frames, so the checks fall one frame before the end and one after it,
  // clear of rounding in the timer.
  Frames(119);
  EXPECT_NEAR(controler->moveSpeed.x, normal.x * 0.3f, 1e-5f);
  Frames(2);
  EXPECT_EQ(controler->moveSpeed, normal);
  EXPECT_EQ(controler->moveSpeedCap, 0.0f);
}

TEST_F(PlayerControlerTest, ASlowDownAboveOneStopsWalkingAndJumpsButNeverJumpsDownward) {
  // One minus 1.5 is -0.5; unless stopped at zero, that factor would walk the mech backwards and
  // turn its jump downward.
  controler->CapMoveSpeed(1.5f, 5.0f);
  gui->rightBut = 2;
  Frames(10);
  EXPECT_EQ(X(), 0.0f);
  // There is no ground in this scene to refill the count, so the test grants the jumps itself.
  foot->jumpTimeAllow = 3;
  gui->jumpBut = 1;
  Frames(1);
  EXPECT_GE(body->velocity().y, 0.0f);
}

TEST_F(PlayerControlerTest, JumpsTakeOnlyAPressAndSetAnUpwardSpeedCancellingTheSideways) {
  foot->jumpTimeAllow = 3;
  body->setVelocity({4, -1, 0});
  gui->jumpBut = 2;  // slid onto the button: held, not pressed
  Frames(1);
  EXPECT_EQ(foot->jumpTimeAllow, 3);
  gui->jumpBut = 1;
  Frames(1);
  EXPECT_EQ(foot->jumpTimeAllow, 2);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
  EXPECT_GT(body->velocity().y, controler->jumpPower * 0.9f);
}

TEST_F(PlayerControlerTest, WithTheCameraHeldControlSetZeroStopsAtBothEdgesAndSetOneOnlyAtTheLeft) {
  camera->notFollowingX = true;
  camera->cameraWidth = 2.0f;
  struct Case {
    int set;
    bool left;
    float limit;  // where the mech ends; NaN: it walks on
  };
  // Set 1 at the right edge has no limit to compare with, so it is checked after the loop.
  for (Case c : {Case{0, false, 2.0f}, Case{0, true, -2.0f}, Case{1, true, -2.0f}}) {
    mech->transform().setPosition({0, 0, 0});
    gui->controlButSetType = c.set;
    // Set 0 walks by the buttons and set 1 by the stick; the controls of the other set are cleared
    // so that none carry over between cases.
    gui->leftBut = c.set == 0 && c.left ? 2 : 0;
    gui->rightBut = c.set == 0 && !c.left ? 2 : 0;
    gui->shootDir = c.set == 1 ? glm::vec3(c.left ? -50 : 50, 0, 0) : glm::vec3(0.0f);
    Frames(120);
    EXPECT_NEAR(X(), c.limit, 0.06f) << "set " << c.set << (c.left ? " left" : " right");
  }
  mech->transform().setPosition({0, 0, 0});
  // Control set 1 and the held camera carry over from the loop's last case.
  gui->shootDir = {50, 0, 0};
  Frames(120);
  EXPECT_GT(X(), 5.0f);  // set 1 walks past the right edge
}

TEST_F(PlayerControlerTest, ControlSetOneStepsThroughEverySlotAndWrapsAround) {
  gui->controlButSetType = 1;
  // The state stays at 1, so each frame counts as a new press and moves one slot on.
  gui->retard_changeWeaponBut = 1;
  std::vector<int> seen;
  for (size_t i = 0; i < player->gunGO.size(); ++i) {
    Frames(1);
    seen.push_back(player->curGunIndex);
  }
  // Starting from slot 4, seven steps pass 6, wrap to 0 and come back to 4.
  EXPECT_EQ(seen, (std::vector<int>{5, 6, 0, 1, 2, 3, 4}));
  EXPECT_EQ(controler->curGun, 4);
}

}  // namespace
}  // namespace dunmarch
