// The flying gunner: its own shooting distance written into its table, shots
// from the gun's pivot through the muzzle once per cool-down, height keeping
// by thrust, and the wreck that burns as it falls and bursts on the ground.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/fly_gunner.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/physics/edge_chain_collider.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

// Gunners are built by hand here, so the expected numbers below come from MakeGunner and not from
// the catalogue. Shots and Scrap count over the whole scene, so they describe one gunner only
// while no other has fired or burst in the same test.
class FlyGunnerTest : public RobotArmsFixture {
 protected:
  // A gunner with its gun pointing along its facing, a wreck clip, and a
  // table of fly forward, shoot, fly backward, turn.
  FlyGunner& MakeGunner(const glm::vec3& at) {
    FlyGunner& g = MakeRobot<FlyGunner>(at);
    dm::GameObject& root = Part(g.gameObject(), "gun", {0, 0, 0});
    dm::GameObject& muzzle = Part(g.gameObject(), "muzzle", {-0.9f, -0.3f, 0});
    g.shootFlare = &Part(g.gameObject(), "flash", {-0.95f, -0.3f, 0});
    g.myGunRoot = {&root};
    g.myGunFirePoint = {&muzzle};
    g.rangeDamage = {9.0f};
    g.coolDown = {0.0f, 0.0f};
    g.coolDownTime = {0.5f, 0.25f};
    // The zeros are placeholders. On its first frame the gunner scales shootRange by a random
    // factor and writes it into rows 0 to 2: a factor of 1.1 gives {6.6, 50}, {3.3, 6.6} and {-1,
    // 3.3}. A test that needs fixed distances must set them after that frame.
    g.aiDisArray = {{0, 50}, {0, 0}, {-1, 0}, {-50, -1}};
    g.aiActionArray = {0, 1, 2, 3};
    g.allowHeight = {2, 4};
    g.shootRange = {3, 6};
    g.selfDestroyDis = 1000.0f;
    g.exploType = {{0, 3}, {2, 2}};
    g.myScrapPos = &g.gameObject();
    g.myExploPos = {&g.gameObject()};
    auto clip = std::make_shared<dm::AnimationClip>("wreck");
    clip->setLength(1.0f);
    dm::Animation& anim = g.gameObject().AddComponent<dm::Animation>();
    anim.AddClip(clip);
    g.myAnims = &anim;
    g.haveDeathAnim = true;
    g.deathAnimName = "wreck";
    return g;
  }
  int Shots() const {
    int n = 0;
    // A shot that has exploded may still be found by its tag, so it is left out of the count.
    for (dm::GameObject* o : engine.FindObjectsWithTag("EnemyBullet"))
      n += o->GetComponent<EnemyBullet>()->exploded() ? 0 : 1;
    return n;
  }
  int Scrap() const {
    int n = 0;
    for (const auto& e : effects->scrapPatEmitter) n += e->particleCount();
    return n;
  }
};

TEST_F(FlyGunnerTest, EachGunnerDrawsItsOwnDistanceAndHeightAndWritesThemIntoItsTable) {
  for (int i = 0; i < 20; ++i) {
    FlyGunner& g = MakeGunner({-8, 3, 0});
    Frames(1);
    // Dividing by the 3 set in MakeGunner gives back the factor. Its limits put the near bound
    // between 2.25 and 4.05 and the far one between 4.5 and 8.1.
    const float u2 = g.shootRange.x / 3.0f;
    EXPECT_GE(u2, 0.75f - 1e-5f);
    EXPECT_LE(u2, 1.35f + 1e-5f);
    EXPECT_NEAR(g.shootRange.y, 6.0f * u2, 1e-4f) << "one factor for both bounds";
    const float u1 = g.allowHeight.x / 2.0f;
    EXPECT_GE(u1, 0.8f - 1e-5f);
    EXPECT_LE(u1, 1.2f + 1e-5f);
    EXPECT_NEAR(g.allowHeight.y, 4.0f * u1, 1e-4f);
    EXPECT_EQ(g.aiDisArray[0], glm::vec2(g.shootRange.y, 50));
    EXPECT_EQ(g.aiDisArray[1], g.shootRange);
    EXPECT_EQ(g.aiDisArray[2], glm::vec2(-1, g.shootRange.x));
    EXPECT_EQ(g.aiDisArray[3], glm::vec2(-50, -1));
    engine.Destroy(g.gameObject());
  }
}

TEST_F(FlyGunnerTest, ItShootsFromThePivotThroughTheMuzzleOncePerCoolDownWhileInRange) {
  FlyGunner& g = MakeGunner({4.5f, 3, 0});  // facing left, the mech 4.5 ahead
  Frames(1);
  // Fixed distances replace the drawn ones: at a factor of 0.75 the shooting band would end at
  // 4.5, right where the mech stands.
  g.aiDisArray[1] = {3, 6};
  g.aiDisArray[0].x = 6;
  g.aiDisArray[2].y = 3;
  Frames(1);
  ASSERT_EQ(g.curAction, 1);
  // The interval is 0.5 s, or 30 frames. After 28 frames nothing has been fired, the next 8 bring
  // the first shot, and 26 more, 62 in all, bring the second.
  Frames(28);
  EXPECT_EQ(Shots(), 0) << "the first shot waits a whole interval";
  EXPECT_FALSE(g.shootFlare->activeSelf());
  int flashFrames = 0;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    flashFrames += g.shootFlare->activeSelf() ? 1 : 0;
  }
  ASSERT_EQ(Shots(), 1);
  // 0.05 s of flash at 60 frames a second.
  EXPECT_GE(flashFrames, 2) << "the muzzle flashes with the shot";
  EXPECT_LE(flashFrames, 3);
  EXPECT_FALSE(g.shootFlare->activeSelf()) << "and goes out";
  EnemyBullet* shot = dynamic_cast<EnemyBullet*>(NewestRobotShot(*manager).get());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->templateIndex, 0);
  EXPECT_FLOAT_EQ(shot->damage, 9.0f);
  const glm::vec3 v = shot->myBody->velocity();
  EXPECT_NEAR(glm::length(v), FlyGunner::kShotSpeed, 1e-3f);
  const glm::vec3 along = glm::normalize(glm::vec3(-0.9f, -0.3f, 0));
  EXPECT_NEAR(glm::dot(glm::normalize(v), along), 1.0f, 1e-3f);
  Frames(26);
  EXPECT_EQ(Shots(), 2);
  // The mech walks out of range: the gunner stops shooting and closes in.
  mech->transform().setPosition({-4, 0, 0});
  // The mech is now about 8.5 away, past the end of the shooting row at 6 and inside the row for
  // flying forward.
  Frames(2);
  EXPECT_EQ(g.curAction, 0);
}

TEST_F(FlyGunnerTest, ThrustKeepsItInsideItsHeightBand) {
  struct Case {
    float y;
    int sign;  // of the vertical push
  };
  for (Case c : {Case{1.0f, 1}, Case{3.0f, 0}, Case{7.0f, -1}}) {
    FlyGunner& g = MakeGunner({-2, c.y, 0});
    g.turboForce = 300.0f;
    // With no rows there is no action to choose, so only height keeping can move the gunner.
    g.aiDisArray = {};
    Frames(1);
    // The first frame ran with a drawn band, whose ends lie in 1.6 to 2.4 and 3.2 to 4.8. A height
    // of 3 is inside any such band, so that frame gives it no push either and its speed can be
    // compared with exact zero.
    g.allowHeight = {2, 4};
    Frames(10);
    const float vy = g.myBody->velocity().y;
    if (c.sign == 0) {
      EXPECT_FLOAT_EQ(vy, 0.0f) << "at " << c.y;
    } else {
      EXPECT_GT(vy * static_cast<float>(c.sign), 0.0f) << "at " << c.y;
    }
    engine.Destroy(g.gameObject());
    Frames(1);
  }
}

TEST_F(FlyGunnerTest, ItsWreckBurnsAsItFallsAndBurstsIntoScrapOnTheGround) {
  FlyGunner& g = MakeGunner({-3, 4, 0});
  g.aiDisArray = {};
  Frames(1);
  g.TakeHit(500.0f, {0, 0, 0});
  g.TakeHit(500.0f, {0, 0, 0});
  EXPECT_EQ(Kills(*manager), 1) << "two shots in one frame count one kill";
  EXPECT_EQ(Explosions(FlyGunner::kAirExplosion), 1);
  EXPECT_EQ(g.gameObject().layer(), Enemy::kDyingLayer);
  EXPECT_TRUE(g.myBody->useGravity());
  EXPECT_TRUE(g.myAnims->IsPlaying("wreck"));
  // The wreck may be destroyed in any later frame. The reference then turns false, while g would
  // refer to a dead object, so g is not used past this point.
  const dm::ObjectRef wreck = &g.gameObject();
  Frames(20);
  ASSERT_TRUE(wreck) << "still falling";
  EXPECT_GE(Explosions(FlyGunner::kWreckExplosion), 2) << "small blasts on the way down";
  EXPECT_EQ(Scrap(), 0);
  for (int i = 0; i < 90 && wreck; ++i) Frames(1);
  EXPECT_FALSE(wreck) << "gone when it meets the ground";
  EXPECT_EQ(Explosions(FlyGunner::kGroundExplosion), 1);
  // Five is the sum of the second numbers in exploType, 3 and 2.
  EXPECT_EQ(Scrap(), 5);
  EXPECT_EQ(Kills(*manager), 1);
}

TEST_F(FlyGunnerTest, OverAGapTheWreckIsGoneWhenItsTimeRunsOutWithoutTheGroundBurst) {
  for (dm::EdgeChainCollider* ground :
       engine.FindObject("ground")->GetComponentsInChildren<dm::EdgeChainCollider>())
    ground->setEnabled(false);
  struct Case {
    bool deathAnim;
    int lastFrame;  // the wreck is gone by then
  };
  // With the one-second clip the wreck must last 119 frames and be gone within 181 more. Without a
  // clip it has two frames.
  for (Case c : {Case{true, 181}, Case{false, 2}}) {
    FlyGunner& g = MakeGunner({-3, 4, 0});
    g.aiDisArray = {};
    g.haveDeathAnim = c.deathAnim;
    Frames(1);
    g.TakeHit(500.0f, {0, 0, 0});
    const dm::ObjectRef wreck = &g.gameObject();
    if (c.deathAnim) {
      Frames(119);
      EXPECT_TRUE(wreck) << "at least two seconds";
    }
    for (int i = 0; i < c.lastFrame && wreck; ++i) Frames(1);
    EXPECT_FALSE(wreck) << "death clip " << c.deathAnim;
    EXPECT_EQ(Explosions(FlyGunner::kGroundExplosion), 0);
    EXPECT_EQ(Scrap(), 0);
  }
}

}  // namespace
}  // namespace dunmarch
