// The machine gun and its bullets: out along the barrel whichever way the
// mech faces and aims, a real robot hurt once (double on a critical), the
// ground ends a bullet with a spark, and one that meets nothing expires.
#include "weapons/machinegun.h"
#include "platform/physics/rigid_body.h"
#include "tests/weapons/weapon_fixture.h"

namespace dunmarch {
namespace {

using MachinegunTest = WeaponFixture;

PlayerBullet* Last(BattleServices& m) {
  return dynamic_cast<PlayerBullet*>(NewestPlayerBullet(m).get());
}

TEST_F(MachinegunTest, BulletsLeaveAlongTheBarrelWhicheverWayTheMechFacesAndAims) {
  struct Case {
    bool left;
    float aim;  // 0.5 level, 0.75 up 45 degrees
    glm::vec2 want;
  };
  const float d = 0.70710678f;
  for (Case c : {Case{false, 0.5f, {1, 0}}, Case{false, 0.75f, {d, d}}, Case{true, 0.5f, {-1, 0}},
                 Case{true, 0.75f, {-d, d}}}) {
    Machinegun& gun = Arm<Machinegun>(kMachinegun, Gun::kUnlimited);
    gun.spread = 0.0f;
    controler->curPlayerFacingLeft = c.left;
    Frames(40);  // the last shot's recoil is over
    player->AimAnimRate = c.aim;
    player->HoldWeapon();
    Shoot(gun);
    PlayerBullet* bullet = Last(*manager);
    ASSERT_NE(bullet, nullptr);
    Frames(1);  // the bullet's first frame gives it its speed
    const glm::vec3 v = bullet->myRB->velocity();
    EXPECT_NEAR(v.x / bullet->flySpeed, c.want.x, 0.04f) << "left " << c.left << " aim " << c.aim;
    EXPECT_NEAR(v.y / bullet->flySpeed, c.want.y, 0.04f) << "left " << c.left << " aim " << c.aim;
  }
}

TEST_F(MachinegunTest, ABulletHurtsTheRobotItMeetsOnceAndDoublesOnACritical) {
  for (float crit : {0.0f, 1.0f}) {
    Machinegun& gun = Arm<Machinegun>(kMachinegun, Gun::kUnlimited);
    gun.spread = 0.0f;
    gun.cirtRate = crit;
    Frames(1);
    TestRobot& robot = Robot(Muzzle(gun) + glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(1);
    Shoot(gun);
    Frames(30);
    EXPECT_NEAR(1000.0f - robot.HP, gun.damage * (crit > 0.0f ? 2.0f : 1.0f), 1e-3f)
        << "crit " << crit;
    EXPECT_EQ(Last(*manager), nullptr);  // gone with its hit
    engine->Destroy(robot.gameObject());
    Frames(1);
  }
}

TEST_F(MachinegunTest, TheGroundEndsABulletWithASparkAndOneThatMeetsNothingExpires) {
  Machinegun& gun = Arm<Machinegun>(kMachinegun, Gun::kUnlimited);
  gun.spread = 0.0f;
  Frames(1);
  dm::GameObject& wall = Wall(Muzzle(gun).x + 2.0f);
  Frames(1);
  int sparks = Sparks();
  Shoot(gun);
  Frames(20);
  EXPECT_EQ(Last(*manager), nullptr);
  EXPECT_EQ(Sparks() - sparks, 3);
  engine->Destroy(wall);
  Frames(1);
  sparks = Sparks();
  Shoot(gun);
  ASSERT_NE(Last(*manager), nullptr);
  Frames(170);  // a little under 3 s of flight
  EXPECT_NE(Last(*manager), nullptr);
  Frames(12);
  EXPECT_EQ(Last(*manager), nullptr);
  EXPECT_EQ(Sparks(), sparks);
}

TEST_F(MachinegunTest, ASpentBulletIsWokenWholeForALaterShotAndItsOldHandlesStayNull) {
  Machinegun& gun = Arm<Machinegun>(kMachinegun, Gun::kUnlimited);
  gun.spread = 0.0f;
  Frames(1);
  dm::GameObject& wall = Wall(Muzzle(gun).x + 2.0f);
  Frames(1);
  Shoot(gun);
  PlayerBullet* first = Last(*manager);
  ASSERT_NE(first, nullptr);
  const FlightRef<PlayerBulletBase> firstFlight = NewestPlayerBullet(*manager);
  const TargetRef asTarget(&first->gameObject());
  Frames(20);  // into the wall
  EXPECT_EQ(firstFlight.get(), nullptr);
  EXPECT_EQ(asTarget.get(), nullptr);
  EXPECT_TRUE(first->parked());
  EXPECT_LT(first->transform().position().y, -1000.0f) << "out of play";
  engine->Destroy(wall);
  Frames(1);
  const size_t objects = engine->objectCount();
  Shoot(gun);
  PlayerBullet* again = Last(*manager);
  ASSERT_EQ(again, first) << "the parked copy flies again";
  EXPECT_EQ(engine->objectCount(), objects) << "nothing built";
  EXPECT_EQ(firstFlight.get(), nullptr) << "an old handle never reaches the new flight";
  EXPECT_EQ(asTarget.get(), nullptr);
  EXPECT_EQ(again->attacks, 1);
  EXPECT_NEAR(again->transform().position().y, Muzzle(gun).y, 0.05f);
  Frames(1);  // launched on its first frame after the shot, as a new one is
  EXPECT_NEAR(again->myRB->velocity().x, again->flySpeed, 0.05f);
  Frames(170);  // its fuel was filled again: a little under 3 s of flight
  EXPECT_EQ(Last(*manager), again);
  Frames(12);
  EXPECT_EQ(Last(*manager), nullptr);
}

}  // namespace
}  // namespace dunmarch
