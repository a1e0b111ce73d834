// The cannon: when its first shot comes, a volley from every barrel, backing
// off to the firing zone, a shot that survives leaving the zone, a turn in
// the middle of an approach, and its one-time reward.
#include <gtest/gtest.h>

#include <set>

#include "enemies/canon.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

// The mech stands near x = 0, so a cannon's x is also its distance: 12 makes it approach, 4.5 fire
// and 1.5 back off.
class CanonTest : public RobotArmsFixture {
 protected:
  // A cannon facing left on the ground, with one barrel pointing up-left and
  // a volley of three; rows: approach beyond 6, fire from 3 to 6, back off
  // below 3, turn when the mech is behind.
  Canon& MakeCanon(const glm::vec3& at) {
    Canon& c = MakeRobot<Canon>(at);
    c.rangeDamage = {12.0f};
    c.moveSpeed = 1.0f;
    c.bulletSpeed = 5.0f;
    c.selfDestroyDis = 1000.0f;
    // Each distance row pairs with the action at the same index: 4.5 lies in {3, 6}, row 1, so
    // action 1. A negative distance means the mech is behind.
    c.aiDisArray = {{6, 50}, {3, 6}, {0, 3}, {-50, 0}};
    c.aiActionArray = {0, 1, 2, 3};
    // Each pair is a scrap emitter's index and the number of pieces it throws: 4 from emitter 0
    // and 3 from emitter 1.
    c.exploType = {{0, 4}, {1, 3}};
    c.myExploPos = {&c.gameObject()};
    dm::GameObject& root = c.gameObject();
    c.fireDir = &Part(root, "pivot", {-0.3f, 0.6f, 0});
    c.firePos = &Part(root, "muzzle", {-0.9f, 0.9f, 0});
    for (int k = 0; k < 3; ++k) {
      // The muzzle rises twice as fast as the pivot, so the barrels point along (-0.6, 0.1),
      // (-0.6, 0.3) and (-0.6, 0.5), and a shot can be matched to its barrel by direction.
      const float lift = 0.2f * static_cast<float>(k);
      c.fireDirs.emplace_back(&Part(root, "pivot k", {-0.3f, 0.6f + lift, 0}));
      c.firePoss.emplace_back(&Part(root, "muzzle k", {-0.9f, 0.7f + 2 * lift, 0}));
    }
    c.shootFlare = &Part(root, "flare", {-1.0f, 0.9f, 0});
    return c;
  }
  // Shots that have exploded but can still be found by tag are left out. The engine owns the
  // bullets, so fetch the list again after running frames.
  std::vector<EnemyBullet*> LiveShots() const {
    std::vector<EnemyBullet*> out;
    for (dm::GameObject* o : engine.FindObjectsWithTag("EnemyBullet"))
      if (EnemyBullet* b = o->GetComponent<EnemyBullet>(); !b->exploded()) out.push_back(b);
    return out;
  }
};

TEST_F(CanonTest, TheFirstShotComesOneSecondOverTheSpeedFactorAfterItChoosesToFire) {
  struct Case {
    float speedFactor;
    int frames;  // 1 / factor seconds
  };
  for (Case c : {Case{1.0f, 60}, Case{1.25f, 48}}) {
    GlobalData::enemySpeedModifer = c.speedFactor;
    Canon& canon = MakeCanon({4.5f, 0.5f, 0});
    Frames(1);
    ASSERT_EQ(canon.curAction, 1) << c.speedFactor;
    EXPECT_FALSE(canon.shootFlare->activeSelf());
    // With the frame above this makes 60 frames at factor 1, or 48 at 1.25, still without a shot;
    // the two frames after it leave room for float rounding.
    Frames(c.frames - 1);
    EXPECT_TRUE(LiveShots().empty()) << c.speedFactor;
    Frames(2);
    ASSERT_EQ(LiveShots().size(), 1u) << c.speedFactor;
    EXPECT_TRUE(canon.shootFlare->activeSelf()) << "the muzzle flashes";
    Frames(2);
    EXPECT_FALSE(canon.shootFlare->activeSelf());
    EnemyBullet& shot = *LiveShots()[0];
    EXPECT_EQ(shot.templateIndex, canon.bulletType);
    EXPECT_FLOAT_EQ(shot.damage, 12.0f);
    // Clears this case's shots and cannon, so the next case counts from none.
    for (EnemyBullet* s : LiveShots()) s->Explo();
    engine.Destroy(canon.gameObject());
    Frames(1);
  }
}

TEST_F(CanonTest, AVolleyFiresEveryBarrelInOneFrameEachFromItsPivotThroughItsMuzzle) {
  Canon& canon = MakeCanon({4.5f, 0.5f, 0});
  canon.mulitBullet = true;
  Frames(63);
  const std::vector<EnemyBullet*> shots = LiveShots();
  ASSERT_EQ(shots.size(), 3u);
  // Holds barrel indexes, not shots, so three shots along one barrel would give a size of 1.
  std::set<int> seen;
  for (EnemyBullet* s : shots) {
    const glm::vec3 v = glm::normalize(s->myBody->velocity());
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 barrel =
          canon.firePoss[k]->transform().position() - canon.fireDirs[k]->transform().position();
      // A dot product of 0.999 allows about 2.6 degrees, while the barrels are at least 13 degrees
      // apart, so a shot matches one barrel at most.
      if (glm::dot(v, glm::normalize(barrel)) > 0.999f) seen.insert(k);
    }
  }
  EXPECT_EQ(seen.size(), 3u) << "one shot along each barrel";
}

TEST_F(CanonTest, BackingOffEndsAtTheEdgeOfItsZoneAndThenItFires) {
  Canon& canon = MakeCanon({1.5f, 0.5f, 0});
  Frames(1);
  ASSERT_EQ(canon.curAction, 2);
  const float edge = canon.aiDisArray[2].y;  // jittered by the creation step
  EXPECT_NEAR(edge, 3.0f, 0.2001f);
  // The cap ends the loop even if the cannon never stops backing off; the checks below then fail
  // instead of the test hanging.
  for (int i = 0; i < 200 && canon.curAction == 2; ++i) Frames(1);
  EXPECT_NEAR(canon.transform().position().x, edge, 0.05f) << "away from the mech, to the edge";
  EXPECT_EQ(canon.curAction, 1);
  EXPECT_FALSE(NewestRobotShot(*manager));
  Frames(62);
  EXPECT_TRUE(NewestRobotShot(*manager));
}

TEST_F(CanonTest, LeavingTheFiringZoneDuringTheWaitStillEndsInAShot) {
  Canon& canon = MakeCanon({4.5f, 0.5f, 0});
  Frames(10);
  ASSERT_EQ(canon.curAction, 1);
  // Puts the mech about 24.5 away, in the approach row, while the shot is still pending.
  mech->transform().setPosition({-20, 0, 0});
  Frames(52);
  EXPECT_EQ(LiveShots().size(), 1u);
  Frames(1);
  EXPECT_EQ(canon.curAction, 0) << "then it rolls after the mech";
}

TEST_F(CanonTest, TheMechJumpingBehindItMidApproachTurnsItAround) {
  Canon& canon = MakeCanon({12.0f, 0.5f, 0});
  Frames(10);
  ASSERT_EQ(canon.curAction, 0);
  EXPECT_LT(canon.transform().position().x, 12.0f) << "rolling toward the mech";
  // The cannon is still near x = 12 and facing left, so the mech is now about 8 behind it, in the
  // turning row.
  mech->transform().setPosition({20, 0, 0});
  Frames(1);
  EXPECT_FALSE(canon.haveCurAction && canon.curAction == 0) << "the approach ends";
  Frames(2);
  EXPECT_FALSE(canon.facingLeft);
  EXPECT_LT(canon.transform().localScale().x, 0.0f) << "mirrored to face right";
  Frames(5);
  EXPECT_EQ(canon.curAction, 0);
  const float x = canon.transform().position().x;
  Frames(10);
  EXPECT_GT(canon.transform().position().x, x) << "now rolling right, after the mech";
}

TEST_F(CanonTest, DestroyedItPaysOnceBurstsIntoScrapAndIsGoneAtOnce) {
  Canon& canon = MakeCanon({4.5f, 0.5f, 0});
  canon.myMoney = 50;
  Frames(1);
  canon.TakeHit(500.0f, {0, 0, 0});
  // The second hit lands before a frame has removed the cannon. Paying twice would give at least
  // 80, above the limit of 60 checked below.
  canon.TakeHit(500.0f, {0, 0, 0});
  EXPECT_EQ(Kills(*manager), 1);
  EXPECT_GE(LevelMoney(*manager), 40);
  EXPECT_LE(LevelMoney(*manager), 60);
  EXPECT_EQ(Explosions(0), 1);
  EXPECT_EQ(effects->scrapPatEmitter[0]->particleCount(), 4);
  EXPECT_EQ(effects->scrapPatEmitter[1]->particleCount(), 3);
  // Taken while the cannon still exists; the reference turns false once the object is destroyed.
  const dm::ObjectRef gone = &canon.gameObject();
  Frames(1);
  EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace dunmarch
