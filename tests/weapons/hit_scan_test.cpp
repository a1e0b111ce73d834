// The hit-scan kinds against real robots: the shotgun's fall-off, piercing
// rounds, the laser stopped by the ground, robot projectiles shot down, and
// the shotgun's pump that a switch cuts short.
#include "tests/weapons/weapon_fixture.h"
#include "weapons/gauss.h"
#include "weapons/laser.h"
#include "weapons/shotgun.h"
#include "weapons/sniper.h"

namespace dunmarch {
namespace {

using HitScan = WeaponFixture;

TEST_F(HitScan, AShotgunHitAtThreeQuartersOfItsRangeDealsAQuarter) {
  Shotgun& gun = Arm<Shotgun>(kShotgun);
  Frames(1);
  const glm::vec3 muzzle = Muzzle(gun);
  // The box's near face sits at 0.75 of the range.
  TestRobot& robot = Robot(muzzle + glm::vec3(0.75f * gun.maxDis + 0.5f, 0.0f, 0.0f));
  Frames(1);
  const glm::vec3 before = robot.myBody->velocity();
  Shoot(gun);
  EXPECT_NEAR(1000.0f - robot.HP, gun.damage * 0.25f, 1e-3f);
  EXPECT_NEAR(robot.myBody->velocity().x - before.x, gun.power * 0.25f, 1e-3f);
}

TEST_F(HitScan, PiercingRoundsHurtEveryRobotOnTheLineAndShowASparkPerHit) {
  for (int slot : {kSniper, kGauss}) {
    Gun& gun = Arm<Gun>(slot);
    Frames(40);  // the last shot's recoil is over
    const glm::vec3 muzzle = Muzzle(gun);
    TestRobot& near = Robot(muzzle + glm::vec3(2.0f, 0.0f, 0.0f));
    TestRobot& far = Robot(muzzle + glm::vec3(4.0f, 0.0f, 0.0f));
    dm::GameObject& wall = Wall(muzzle.x + 5.0f);
    Frames(1);
    const int sparks = Sparks();
    Shoot(gun);
    EXPECT_NEAR(1000.0f - near.HP, gun.damage, 1e-3f) << "slot " << slot;
    EXPECT_NEAR(1000.0f - far.HP, gun.damage, 1e-3f) << "slot " << slot;
    EXPECT_EQ(Sparks() - sparks, 3 * 15) << "slot " << slot;  // two robots and the ground
    EXPECT_EQ(gun.hits.size(), 3u);
    engine->Destroy(near.gameObject());
    engine->Destroy(far.gameObject());
    engine->Destroy(wall);
    Frames(1);
  }
}

TEST_F(HitScan, TheLaserStopsAtTheGroundAndBurnsNothingBehindIt) {
  Laser& gun = Arm<Laser>(kLaser);
  Frames(1);
  const glm::vec3 muzzle = Muzzle(gun);
  dm::GameObject& wall = Wall(muzzle.x + 1.5f);
  TestRobot& robot = Robot(muzzle + glm::vec3(3.0f, 0.0f, 0.0f));
  Frames(1);
  Shoot(gun);
  EXPECT_EQ(robot.HP, 1000.0f);
  EXPECT_NEAR(gun.gunLineLength, 1.5f, 0.01f);
  // With the ground gone the beam burns the robot, without a push.
  engine->Destroy(wall);
  Frames(1);
  const glm::vec3 before = robot.myBody->velocity();
  gun.cirtRate = 1.0f;  // always critical: double
  Shoot(gun);
  EXPECT_NEAR(1000.0f - robot.HP, 2.0f * gun.damage, 1e-3f);
  EXPECT_EQ(robot.myBody->velocity(), before);
}

TEST_F(HitScan, AShotBurstsARobotProjectileAndGoesOn) {
  Sniper& gun = Arm<Sniper>(kSniper);
  Frames(1);
  const glm::vec3 muzzle = Muzzle(gun);
  // Template 1 can be shot down; it hangs still in the line of fire.
  dm::GameObject& from = engine->CreateObject("robot gun");
  from.transform().setPosition(muzzle + glm::vec3(2.0f, 0.0f, 0.0f));
  manager->GenEnemyBullet(1, from.transform(), 5.0f, 0.0f, 0.0f);
  auto* shot = dynamic_cast<EnemyBullet*>(NewestRobotShot(*manager).get());
  ASSERT_NE(shot, nullptr);
  TestRobot& robot = Robot(muzzle + glm::vec3(4.0f, 0.0f, 0.0f));
  Frames(1);
  Shoot(gun);
  EXPECT_TRUE(shot->exploded());
  EXPECT_NEAR(1000.0f - robot.HP, gun.damage, 1e-3f);
}

TEST_F(HitScan, TheShotgunsPumpFollowsUnlessItIsPutAway) {
  for (bool switchAway : {false, true}) {
    Shotgun& gun = Arm<Shotgun>(kShotgun);
    Frames(1);
    const int shells = Shells(1);
    Shoot(gun);
    Frames(6);
    if (switchAway) Arm<Gun>(kSniper);
    Frames(20);  // past the 0.3 s
    EXPECT_EQ(Shells(1) - shells, switchAway ? 0 : 1) << "switched " << switchAway;
  }
}

}  // namespace
}  // namespace dunmarch
