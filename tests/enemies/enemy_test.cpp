// The robot base: the action table, melee windows, the hit routine with its
// knock-back and flash, the walker death's reward, removal when far away,
// damage sparks and gun aiming.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "enemies/melee_trigger.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/enemies/robot_fixture.h"

namespace dunmarch {
namespace {

// Chooses an action, records it and leaves it at once, so it chooses again every frame.
class Chooser : public Enemy {
 public:
  std::vector<int> chosen;
  std::set<int> refusedRows;
  bool CheckAction(int row) override { return refusedRows.count(row) == 0; }
  void ChangeToAction(int index) override {
    chosen.push_back(index);
    LeaveCurAction();
  }
};

// Dies as the walkers do, and is removed when its action 99 starts.
class Walker : public Enemy {
 public:
  void Die() override { WalkerDeath(); }
  void ChangeToAction(int index) override {
    Enemy::ChangeToAction(index);
    if (index == kDyingAction) RemoveSelf();
  }
};

using EnemyTest = RobotFixture;

TEST_F(EnemyTest, TheFirstRowWhoseZoneHoldsTheMechWins) {
  struct Case {
    float dis;  // wanted playerDis
    bool facingLeft;
    std::set<int> refused;
    int want;  // -1: no row matches
  };
  const Case cases[] = {
      {1.0f, true, {}, 10},    // lower bound of row 0
      {3.0f, true, {}, 10},    // upper bound of row 0, also inside row 1: the lower row wins
      {5.0f, true, {}, 11},    // upper bound of row 1
      {5.01f, true, {}, -1},   // beyond every zone
      {0.5f, true, {}, -1},    // in the gap between the zones
      {-1.0f, true, {}, 12},   // the mech behind
      {-5.0f, false, {}, 12},  // facing right, the mech behind on the left
      {2.0f, false, {0}, 11},  // row 0 refused: the next matching row
  };
  for (const Case& c : cases) {
    // Facing left the distance is own x - mech x; facing right mech x - own x.
    Chooser& r =
        MakeRobot<Chooser>({c.facingLeft ? c.dis : -c.dis, 5.0f, 0.0f});  // clear of the mech
    r.facingLeft = c.facingLeft;
    r.refusedRows = c.refused;
    r.aiDisArray = {{1.0f, 3.0f}, {2.0f, 5.0f}, {-5.0f, -1.0f}};
    r.aiActionArray = {10, 11, 12};
    Frames(1);
    EXPECT_FLOAT_EQ(r.playerDis, c.dis);
    if (c.want < 0) {
      EXPECT_TRUE(r.chosen.empty()) << "dis " << c.dis;
    } else {
      EXPECT_EQ(r.chosen, std::vector<int>{c.want}) << "dis " << c.dis;
    }
    engine->Destroy(r.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyTest, WithNoMatchingRowTheRobotKeepsTestingUntilOneMatches) {
  Chooser& r = MakeRobot<Chooser>({6.0f, 0.0f, 0.0f});
  r.aiDisArray = {{0.0f, 4.0f}};
  r.aiActionArray = {0};
  Frames(5);
  EXPECT_TRUE(r.chosen.empty());
  r.transform().setPosition({3.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(r.chosen, std::vector<int>{0});
}

TEST_F(EnemyTest, TurningMirrorsTheRobotAndReversesItsDistanceAndWalk) {
  Walker& r = MakeRobot<Walker>({2.0f, 0.0f, 0.0f});
  r.moveSpeed = 1.0f;
  Frames(1);
  r.CalcDis();
  EXPECT_FLOAT_EQ(r.playerDis, 2.0f);
  r.RotateBody();
  EXPECT_FALSE(r.facingLeft);
  EXPECT_FLOAT_EQ(r.transform().localScale().x, -1.0f);
  r.CalcDis();
  EXPECT_FLOAT_EQ(r.playerDis, -2.0f);
  r.WalkStep();  // forward is now +x
  EXPECT_GT(r.transform().position().x, 2.0f);
  r.WalkStep(true);
  EXPECT_FLOAT_EQ(r.transform().position().x, 2.0f);
}

// A robot with one attack whose volume covers the mech standing point-blank.
class MeleeWindow : public EnemyTest {
 protected:
  Walker& Striker() {
    player->shieldRecSpeed = 0.0f;  // what the mech took stays readable
    Walker& r = MakeRobot<Walker>({1.0f, 0.0f, 0.0f});
    dm::GameObject& v = engine->CreateObject("volume", &r.gameObject());
    dm::BoxCollider& box = v.AddComponent<dm::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({4.0f, 4.0f});
    box.setEnabled(false);
    v.AddComponent<MeleeTrigger>().myEnemySpt = &r;
    r.myMeleeAttackTrigger = {&box};
    r.meleeTriggerGroup = {{0, Enemy::kNoTrigger, Enemy::kNoTrigger}};
    r.meleeTriggerDelay = {{0.2f, 0.3f}};
    r.meleeDamage = {10.0f};
    r.meleePower = 0.0f;  // the mech stays where the volume is
    Frames(1);
    return r;
  }
  float Taken() const { return 100.0f - player->shield; }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(MeleeWindow, OpensAfterTheWindUpAndDealsOneHitThoughTheMechStaysInside) {
  Walker& r = Striker();
  r.EnableMeleeTrigerGroup(0, true);
  Seconds(0.15f);
  EXPECT_EQ(Taken(), 0.0f);  // volume on, window not yet open
  Seconds(0.2f);
  EXPECT_EQ(Taken(), 10.0f);
  EXPECT_EQ(r.meleeUseful, 0);
  Seconds(0.5f);
  EXPECT_EQ(Taken(), 10.0f);
  // The next attack opens a new window.
  r.EnableMeleeTrigerGroup(0, false);
  r.EnableMeleeTrigerGroup(0, true);
  Seconds(0.3f);
  EXPECT_EQ(Taken(), 20.0f);
}

TEST_F(MeleeWindow, ClosesWhenTheAttackIsLeftAndStaysClosedAfterIt) {
  Walker& r = Striker();
  r.EnableMeleeTrigerGroup(0, true);
  Seconds(0.1f);
  r.EnableMeleeTrigerGroup(0, false);  // left before the wind-up ended
  EXPECT_FALSE(r.myMeleeAttackTrigger[0]->enabled());
  Seconds(0.6f);
  EXPECT_EQ(r.meleeUseful, 0);
  EXPECT_EQ(Taken(), 0.0f);
}

TEST_F(MeleeWindow, ARobotKilledMidAttackDealsNoHit) {
  Walker& r = Striker();
  r.EnableMeleeTrigerGroup(0, true);
  r.imAlive = false;
  Seconds(0.4f);
  EXPECT_EQ(Taken(), 0.0f);
}

TEST_F(EnemyTest, KnockBackIsThePushDividedByTheMass) {
  for (float mass : {1.0f, 4.0f}) {
    Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f}, mass);
    Frames(1);
    r.TakeHit(1.0f, {4.0f, 2.0f, 0.0f});
    const glm::vec3 v = r.myBody->velocity();
    EXPECT_FLOAT_EQ(v.x, 4.0f / mass);
    EXPECT_FLOAT_EQ(v.y, 2.0f / mass);
    engine->Destroy(r.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyTest, AHitFlashesWhiteAndEndsGreyThoughItsStarterIsGone) {
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  dm::MeshRenderer& paint = r.gameObject().AddComponent<dm::MeshRenderer>(
      dm::Mesh::Quad({1.0f, 1.0f}), dm::Material::Make(nullptr, glm::vec4(0.5f)));
  r.renderArray = {&paint};
  Frames(1);
  dm::GameObject& gun = engine->CreateObject("gun");
  r.TakeHit(5.0f, {0.0f, 0.0f, 0.0f});
  engine->Destroy(gun);
  EXPECT_EQ(paint.material().color, glm::vec4(1.0f));
  EXPECT_FLOAT_EQ(r.HP, 95.0f);
  Frames(3);
  EXPECT_EQ(paint.material().color, glm::vec4(1.0f));
  Frames(4);
  EXPECT_EQ(paint.material().color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(EnemyTest, AHitToExactlyZeroKillsWithoutAFlash) {
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  dm::MeshRenderer& paint = r.gameObject().AddComponent<dm::MeshRenderer>(
      dm::Mesh::Quad({1.0f, 1.0f}), dm::Material::Make(nullptr, glm::vec4(0.5f)));
  r.renderArray = {&paint};
  r.HPMax = 10.0f;
  Frames(1);
  r.TakeHit(10.0f, {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(r.imAlive);
  EXPECT_EQ(paint.material().color, glm::vec4(0.5f));
}

TEST_F(EnemyTest, TwoKillingShotsInOneFrameCountOneKillAndPayOnce) {
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  r.HPMax = 10.0f;
  r.myMoney = 50;
  Frames(1);
  dm::ObjectRef robot = &r.gameObject();
  r.TakeHit(30.0f, {0.0f, 0.0f, 0.0f});
  r.TakeHit(30.0f, {0.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(Kills(*manager), 1);
  EXPECT_GE(LevelMoney(*manager), 40);
  EXPECT_LE(LevelMoney(*manager), 60);
  EXPECT_FALSE(robot);
}

TEST_F(EnemyTest, ARobotTooFarFromTheMechVanishesWithoutAKill) {
  struct Case {
    float x;
    bool kept;
  };
  for (Case c : {Case{7.9f, true}, Case{8.1f, false}, Case{-8.1f, false}}) {
    Walker& r = MakeRobot<Walker>({c.x, 0.0f, 0.0f});
    dm::ObjectRef robot = &r.gameObject();
    Frames(2);
    EXPECT_EQ(static_cast<bool>(robot), c.kept) << "x " << c.x;
    if (robot) engine->Destroy(*robot);
    Frames(1);
  }
  EXPECT_EQ(Kills(*manager), 0);
}

TEST_F(EnemyTest, DamageSparkPointsLightUpAsHealthFalls) {
  struct Case {
    float hp;
    int level;
  };
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  r.damagePos.assign(4, dm::ObjectRef(&r.gameObject()));
  r.damageDir = r.damagePos;
  for (Case c : {Case{100, 0}, Case{80, 1}, Case{30, 3}, Case{0, 4}, Case{-5, 4}}) {
    r.HP = c.hp;
    r.CalDamageSpark();
    EXPECT_EQ(r.damageLevel, c.level) << "hp " << c.hp;
  }
}

TEST_F(EnemyTest, TheGunSweepsFromStraightUpToStraightDownWhicheverWayTheRobotFaces) {
  struct Case {
    glm::vec3 root;  // the gun's pivot, the mech at the origin
    float rate;
  };
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  for (bool left : {true, false}) {
    r.facingLeft = left;
    for (Case c : {Case{{0, -2, 0}, 0.0f}, Case{{3, 0, 0}, 0.5f}, Case{{-3, 0, 0}, 0.5f},
                   Case{{0, 2, 0}, 1.0f}, Case{{2, -2, 5}, 0.25f}}) {
      EXPECT_NEAR(r.CalGunRotateRate(c.root), c.rate, 1e-5f);
    }
  }
}

TEST_F(EnemyTest, ACoolDownPassesAtZeroAndRestartsFromItsLength) {
  Walker& r = MakeRobot<Walker>({3.0f, 0.0f, 0.0f});
  r.coolDown = {0.0f};
  r.coolDownTime = {0.5f};
  EXPECT_TRUE(r.CheckNResetCD(0));
  EXPECT_FLOAT_EQ(r.coolDown[0], 0.5f);
  EXPECT_FALSE(r.CheckNResetCD(0));
  EXPECT_FALSE(r.CheckCD(7));  // no such timer
}

}  // namespace
}  // namespace dunmarch
