// The ground melee kinds: the brute's flinch, attacks and two-step death,
// the small walker's arc reach and flame ray, the husk that pays nothing,
// and a turn when the mech gets behind a walker.
#include <gtest/gtest.h>

#include "enemies/enemy_catalogue.h"
#include "enemies/melee_big.h"
#include "enemies/melee_small.h"
#include "enemies/robot_kinds.h"
#include "enemies/zombie.h"
#include "game/content_paths.h"
#include "platform/animation/animation.h"
#include "tests/enemies/robot_fixture.h"

namespace dunmarch {
namespace {

constexpr int kBrute = 6;
constexpr int kHusk = 5;

class GroundRobots : public RobotFixture {
 protected:
  void SetUp() override {
    RobotFixture::SetUp();
    // With no recovery, the shield lost is the plain sum of the hits, which Taken relies on.
    player->shieldRecSpeed = 0.0f;
    RegisterRobotKinds();
    dm::ContentCheck check;
    ASSERT_TRUE(EnemyCatalogue::Load(ContentRoot(), catalogue, check)) << check.Report();
  }

  // A catalogue robot standing clear of the mech (no ground: no gravity).
  template <typename K>
  K& FromCatalogue(int type, float x, float y = 4.0f) {
    dm::GameObject& o = engine->Instantiate(catalogue.MakeTemplates()[type], {x, y, 0.0f});
    // Gravity goes off before the first frame runs, so the robot has not begun to fall from its
    // height.
    o.GetComponent<dm::RigidBody>()->setUseGravity(false);
    Frames(1);
    return *o.GetComponent<K>();
  }
  // This holds while the shield starts at 100 and the hits in a test add up to less than that.
  float Taken() const { return 100.0f - player->shield; }

  EnemyCatalogue catalogue;
};

TEST_F(GroundRobots, TheBruteFlinchesOnlyWhileWalkingAndWalksAgainAfterTheLastHit) {
  Melee_Big& b = FromCatalogue<Melee_Big>(kBrute, 6.0f);
  dm::Animation& anims = *b.myAnims;
  b.ChangeToAction(0);
  b.TakeHit(1.0f, {0, 0, 0});
  EXPECT_FLOAT_EQ(b.bulletReAction, Melee_Big::kFlinchSeconds);
  EXPECT_TRUE(anims.IsPlaying(b.bulletReActionAnimName));
  Frames(1);
  b.TakeHit(1.0f, {0, 0, 0});  // a stream of hits holds the flinch
  // The second hit sets the timer back to its full length and does not add to what was left.
  EXPECT_FLOAT_EQ(b.bulletReAction, Melee_Big::kFlinchSeconds);
  Frames(3);
  EXPECT_LE(b.bulletReAction, 0.0f);
  EXPECT_TRUE(anims.GetState(b.myAnimWalkName)->fading());  // fading back in

  b.ChangeToAction(1);
  b.TakeHit(1.0f, {0, 0, 0});
  EXPECT_LE(b.bulletReAction, 0.0f);  // attacking: no flinch
}

TEST_F(GroundRobots, EachBruteAttackSwitchesOnItsOwnVolumesAndOffWhenLeft) {
  Melee_Big& b = FromCatalogue<Melee_Big>(kBrute, 6.0f);
  // The attack is picked inside ChangeToAction, so meleeType is read after the call, and the
  // twenty rounds give different attacks a chance to come up.
  for (int tries = 0; tries < 20; ++tries) {
    b.ChangeToAction(1);
    const glm::ivec3 group = b.meleeTriggerGroup[b.meleeType];
    for (size_t v = 0; v < b.myMeleeAttackTrigger.size(); ++v) {
      // Only the first number of the group is compared, so each attack is expected to switch on
      // exactly one volume.
      const bool mine = static_cast<int>(v) == group.x;
      EXPECT_EQ(b.myMeleeAttackTrigger[v]->enabled(), mine) << "attack " << b.meleeType;
    }
    EXPECT_FLOAT_EQ(b.curActionDelay, b.myAnimMeleeAttack[b.meleeType]->length());
    b.LeaveCurAction();
    EXPECT_FALSE(b.myMeleeAttackTrigger[group.x]->enabled());
  }
}

TEST_F(GroundRobots, TheBruteDiesInTwoStepsAndIsCountedOnce) {
  Melee_Big& b = FromCatalogue<Melee_Big>(kBrute, 6.0f);
  dm::ObjectRef robot = &b.gameObject();
  const float deathLength = b.myAnims->GetState(b.deathAnimName)->length();
  b.ChangeToAction(1);  // killed mid-attack
  b.TakeHit(1e4f, {0, 0, 0});
  b.TakeHit(1e4f, {0, 0, 0});
  EXPECT_EQ(Kills(*manager), 1);
  EXPECT_EQ(robot->layer(), Enemy::kDyingLayer);
  EXPECT_GE(b.curActionDelay, 1.5f * deathLength);
  EXPECT_LE(b.curActionDelay, 1.8f * deathLength);
  // The delay lies between 1.5 and 1.8 clip lengths. At 1.45 the robot must still be there;
  // another 0.4 makes 1.85, past the longest delay, and two spare frames cover the rounding down.
  Frames(static_cast<int>(1.45f * deathLength * 60.0f));
  EXPECT_TRUE(robot);  // still falling
  Frames(static_cast<int>(0.4f * deathLength * 60.0f) + 2);
  EXPECT_FALSE(robot);
  EXPECT_EQ(Kills(*manager), 1);
}

TEST_F(GroundRobots, ABruteWithoutADeathAnimationBlowsUpAtItsNextStep) {
  Melee_Big& b = FromCatalogue<Melee_Big>(kBrute, 6.0f);
  b.haveDeathAnim = false;
  dm::ObjectRef robot = &b.gameObject();
  b.TakeHit(1e4f, {0, 0, 0});
  Frames(1);
  EXPECT_FALSE(robot);
}

// A hand-made small walker whose arc centre or nozzle is placed by the test.
class SmallWalker : public GroundRobots {
 protected:
  // One object serves as both arc centre and nozzle. The flame's ray starts at behind and runs
  // through tip, so a test aims it by placing the two.
  Melee_Small& Walker(bool advanced) {
    Melee_Small& w = MakeRobot<Melee_Small>({3.0f, 4.0f, 0.0f});
    w.advanced = advanced;
    w.meleeDamage = {10.0f};
    // Without a push the mech stays at the origin, and the distances in the case tables stay true.
    w.meleePower = 0.0f;
    w.lightningRange = 0.5f;
    w.playerLayer = dm::LayerBit(mech->layer());
    tip = &engine->CreateObject("tip");
    behind = &engine->CreateObject("behind");
    w.lightningTF = tip;
    w.flamePos = tip;
    w.flameDir = behind;
    Frames(1);
    return w;
  }
  // Both are null until Walker has been called.
  dm::GameObject* tip = nullptr;
  dm::GameObject* behind = nullptr;
};

TEST_F(SmallWalker, TheArcHitsWhatLiesWithinItsReachOfTheMechsBounds) {
  // The mech's hull spans x from -0.4 to 0.4 at the origin.
  struct Case {
    float x;
    bool hit;
  };
  Melee_Small& w = Walker(false);
  float taken = 0.0f;
  // The reach is 0.5 and the hull ends at 0.4, so an arc at 0.9 just touches, while 0.91 leaves a
  // gap of 0.51.
  for (Case c : {Case{0.9f, true}, Case{0.89f, true}, Case{0.91f, false}, Case{-0.9f, true}}) {
    tip->transform().setPosition({c.x, 1.0f, 0.0f});
    // The hit lands inside this call: no frame runs before the damage is read.
    w.ChangeToAction(1);
    if (c.hit) taken += 10.0f;
    EXPECT_FLOAT_EQ(Taken(), taken) << "arc at " << c.x;
    w.LeaveCurAction();
  }
}

TEST_F(SmallWalker, TheFlameHitsOnlyWhereItsShortRayMeetsTheMech) {
  struct Case {
    float behindX;  // the ray starts here and runs 1.5 toward -x
    bool hit;
  };
  Melee_Small& w = Walker(true);
  float taken = 0.0f;
  // From 1.8 the ray ends at 0.3, inside the hull's edge at 0.4; from 2.0 it ends at 0.5, just
  // short. From -1.8 the hull is only 1.4 away, but the ray points away from it.
  for (Case c : {Case{1.8f, true}, Case{2.0f, false}, Case{-1.8f, false}}) {
    behind->transform().setPosition({c.behindX, 1.0f, 0.0f});
    tip->transform().setPosition({c.behindX - 0.2f, 1.0f, 0.0f});
    w.ChangeToAction(1);
    if (c.hit) taken += 10.0f;
    EXPECT_FLOAT_EQ(Taken(), taken) << "ray from " << c.behindX;
    w.LeaveCurAction();
  }
}

TEST_F(GroundRobots, AWalkerPassedByTheMechTurnsAndWalksBack) {
  Melee_Small& w = MakeRobot<Melee_Small>({2.0f, 4.0f, 0.0f});
  w.advanced = true;
  w.moveSpeed = 1.0f;
  // The rows are walk, strike and turn. The mech starts 2 ahead, in the first row; moved to 5 it
  // is about 3 behind, in the third, and after the turn it is about 3 ahead again.
  w.aiDisArray = {{1.0f, 40.0f}, {0.0f, 1.0f}, {-40.0f, -0.3f}};
  w.aiActionArray = {0, 1, 2};
  Frames(2);
  EXPECT_EQ(w.curAction, 0);
  EXPECT_TRUE(w.facingLeft);
  mech->transform().setPosition({5.0f, 0.0f, 0.0f});  // now behind it
  Frames(4);  // leave the walk, choose the turn, turn, walk again
  EXPECT_FALSE(w.facingLeft);
  EXPECT_EQ(w.curAction, 0);
  const float x = w.transform().position().x;
  Frames(5);
  EXPECT_GT(w.transform().position().x, x);
}

TEST_F(GroundRobots, AHuskDestroyedCountsNoKillAndPaysNothing) {
  Zombie& z = FromCatalogue<Zombie>(kHusk, 5.0f);
  dm::ObjectRef robot = &z.gameObject();
  z.TakeHit(1e4f, {0, 0, 0});
  Frames(1);
  EXPECT_FALSE(robot);
  EXPECT_EQ(Kills(*manager), 0);
  EXPECT_EQ(LevelMoney(*manager), 0);
}

}  // namespace
}  // namespace dunmarch
