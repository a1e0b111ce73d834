// The missile launcher's lock and the missile's flight and blast, against
// real robots.
#include "platform/physics/rigid_body.h"
#include "tests/weapons/weapon_fixture.h"
#include "weapons/missile_launcher.h"

namespace dunmarch {
namespace {

using MissileTest = WeaponFixture;

// Null when the manager holds no newest missile, or holds one of another type, since dynamic_cast
// passes null through. The tests read null as the end of the flight.
Missile* Last(BattleServices& m) {
  return dynamic_cast<Missile*>(NewestMissile(m).get());
}

TEST_F(MissileTest, ALockIsFoundAlongTheBarrelWithinReachAndLostWhenTheBarrelTurnsAway) {
  MissileLauncher& gun = Arm<MissileLauncher>(kMissile);
  // A short reach set by hand, so the distances below do not depend on the value in the content.
  gun.lockDis = 2.0f;
  Frames(1);
  const glm::vec3 muzzle = Muzzle(gun);
  // Nothing in reach: no lock, no marker.
  gun.FireGun();
  Frames(1);
  EXPECT_FALSE(gun.haveLockTarget);
  EXPECT_EQ(effects->missileTagPatEmitter->particleCount(), 0);
  // 2.5 away (its near face at 2.0 + a hair): out of reach until it comes closer.
  TestRobot& robot = Robot(muzzle + glm::vec3(2.55f, 0.0f, 0.0f));
  // The robot's half-width is 0.5, so its near face lies at 2.55 - 0.5 = 2.05, just past the reach
  // of 2.0. Moved to 1.5, the face lies at 1.0, well inside.
  Frames(1);
  gun.FireGun();
  EXPECT_FALSE(gun.haveLockTarget);
  robot.transform().setPosition(muzzle + glm::vec3(1.5f, 0.0f, 0.0f));
  Frames(1);
  gun.FireGun();
  ASSERT_TRUE(gun.haveLockTarget);
  EXPECT_EQ(gun.targetTag.get(), &robot.gameObject());
  // Held: the count runs down and the marker shows.
  gun.FireGun();
  EXPECT_LT(gun.curLockTime, gun.lockTime);
  EXPECT_GT(effects->missileTagPatEmitter->particleCount(), 0);
  // 40 degrees off the barrel: the lock is gone and must be found again.
  robot.transform().setPosition(muzzle + 1.5f * glm::vec3(0.766f, 0.643f, 0.0f));
  // 0.766 and 0.643 are the cosine and sine of 40 degrees, so the robot is still 1.5 from the
  // muzzle and distance cannot be what costs the lock.
  Frames(1);
  gun.FireGun();
  EXPECT_FALSE(gun.haveLockTarget);
}

TEST_F(MissileTest, ACompleteLockLaunchesOneMissilePerRoundAndAnEmptyOneOnlyCoolsDown) {
  for (float ammo : {3.0f, 0.0f}) {
    MissileLauncher& gun = Arm<MissileLauncher>(kMissile, ammo);
    Frames(40);  // the last launch's recoil is over
    TestRobot& robot = Robot(Muzzle(gun) + glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(1);
    // Forget the missile of the previous pass, which could otherwise make the empty launcher look
    // as if it had fired.
    NewestMissile(*manager) = nullptr;
    gun.FireGun();  // the lock
    int frames = 0;
    // No frame runs inside this loop: a FireGun call takes one frame's time off the lock, so the
    // calls times kFrame give the time held. The cap of 200 turns a lock that never completes into
    // a failure instead of a hang.
    while (gun.haveLockTarget && frames < 200) {
      gun.FireGun();
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, gun.lockTime, 2 * kFrame);
    // The full cooldown is still there because no frame has run since the lock completed.
    EXPECT_FLOAT_EQ(gun.nextShoot, gun.shootSpeed) << "ammo " << ammo;
    EXPECT_EQ(Last(*manager) != nullptr, ammo > 0.0f) << "ammo " << ammo;
    // 3 rounds become 2, while 0 stays 0 and does not go to -1.
    EXPECT_EQ(gun.ammo, ammo > 0.0f ? ammo - 1.0f : 0.0f);
    // A robot left standing would be a second target in the next pass.
    engine->Destroy(robot.gameObject());
    Frames(1);
  }
}

TEST_F(MissileTest, TheBlastFallsOffWithTheDistanceToEachRobotsNearestEdge) {
  dm::GameObject& at = engine->CreateObject("launch");
  at.transform().setPosition({4.0f, 6.0f, 0.0f});
  const float range = 1.0f;
  manager->GenMissile(at.transform(), {1, 0, 0}, 100.0f, nullptr, range);
  Missile* missile = Last(*manager);
  ASSERT_NE(missile, nullptr);
  // The blast is measured from this point, not from the missile's own position.
  const glm::vec3 centre = missile->frontExploTF->transform().position();
  TestRobot& touching = Robot(centre + glm::vec3(0.3f, 0.0f, 0.0f));  // the centre is inside it
  // Its centre is 1.0 away and its edge 0.5: half the range, so half of the 100 damage, leaving
  // 950 HP.
  TestRobot& half = Robot(centre - glm::vec3(0.5f + range * 0.5f, 0.0f, 0.0f));
  // Its edge is 1.0 away, exactly the range, where the damage has fallen to zero.
  TestRobot& edge = Robot(centre - glm::vec3(0.0f, 0.5f + range, 0.0f));
  Frames(1);
  missile->Explo();
  EXPECT_NEAR(1000.0f - touching.HP, 100.0f, 1e-3f);
  EXPECT_NEAR(1000.0f - half.HP, 50.0f, 0.5f);
  EXPECT_EQ(edge.HP, 1000.0f);
  Frames(1);
  EXPECT_EQ(Last(*manager), nullptr);
  EXPECT_EQ(effects->exploPatEmitter[2]->particleCount(), 1);
}

TEST_F(MissileTest, AMissileWithoutATargetFliesStraightAndExplodesAfterTwoSeconds) {
  dm::GameObject& at = engine->CreateObject("launch");
  at.transform().setPosition({0.0f, 8.0f, 0.0f});
  manager->GenMissile(at.transform(), {1, 0, 0}, 10.0f, nullptr, 0.5f);
  Missile* missile = Last(*manager);
  ASSERT_NE(missile, nullptr);
  Frames(60);
  const glm::vec3 p = missile->transform().position();
  const float speed = missile->myRB->velocity().x;
  // Launched from x = 0, so p.x is the distance flown in 60 frames.
  EXPECT_GT(p.x, missile->flySpeed * 0.9f);
  EXPECT_NEAR(p.y, 8.0f, 0.01f);
  EXPECT_GT(speed, missile->flySpeed);  // pushed on by its thrust
  Frames(55);
  // Still flying after 60 + 55 = 115 frames and gone after 125, which brackets two seconds at 60
  // frames a second.
  ASSERT_NE(Last(*manager), nullptr);
  Frames(10);
  EXPECT_EQ(Last(*manager), nullptr);
  EXPECT_EQ(effects->exploPatEmitter[2]->particleCount(), 1);
}

TEST_F(MissileTest, AMissileTurnsItsNoseTowardItsTarget) {
  dm::GameObject& at = engine->CreateObject("launch");
  at.transform().setPosition({-1.0f, 3.0f, 0.0f});
  TestRobot& robot = Robot({3.0f, 5.5f, 0.0f});  // within the robots' reach of the mech
  Frames(1);
  manager->GenMissile(at.transform(), {1, 0, 0}, 10.0f, &robot.transform(), 0.5f);
  Missile* missile = Last(*manager);
  ASSERT_NE(missile, nullptr);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // A missile that hit early would be parked, and the checks after the loop would read a spent
    // copy.
    ASSERT_NE(Last(*manager), nullptr) << "frame " << i;
  }
  // The nose starts level, at y = 0. The robot lies along (4, 2.5), a unit vector with y of about
  // 0.53, so 0.3 is over half of that.
  EXPECT_GT(missile->transform().forward().y, 0.3f);
  EXPECT_GT(missile->transform().position().y, 3.0f);
}

TEST_F(MissileTest, ALockOnARobotShotEndsWithThatShotAndNeverFollowsItsCopyIntoItsNextFlight) {
  dm::GameObject& at = engine->CreateObject("launch");
  at.transform().setPosition({4.0f, 6.0f, 0.0f});
  manager->GenEnemyBullet(0, at.transform(), 1.0f, 0.0f, 0.0f);
  EnemyBulletBase* shot = NewestRobotShot(*manager).get();
  ASSERT_NE(shot, nullptr);
  manager->GenMissile(at.transform(), {1, 0, 0}, 10.0f, &shot->transform(), 0.5f);
  Missile* missile = Last(*manager);
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(missile->attackTarget.get(), &shot->gameObject());
  shot->Explo();  // shot down: parked in its rack
  // The shot's object lives on in its rack, so the lock has to end with the flight and cannot wait
  // for the object to be destroyed.
  EXPECT_EQ(missile->attackTarget.get(), nullptr);
  manager->GenEnemyBullet(0, at.transform(), 1.0f, 0.0f, 0.0f);
  // Without this reuse the next check would prove little, as a different copy could not be
  // mistaken for the old target.
  ASSERT_EQ(NewestRobotShot(*manager).get(), shot) << "the same copy flies again";
  EXPECT_EQ(missile->attackTarget.get(), nullptr) << "the missile flies straight on";
}

TEST_F(MissileTest, ASpentMissileIsWokenWholeForTheNextLaunch) {
  dm::GameObject& at = engine->CreateObject("launch");
  at.transform().setPosition({4.0f, 40.0f, 0.0f});  // high above everything
  manager->GenMissile(at.transform(), {1, 0, 0}, 10.0f, nullptr, 0.5f);
  Missile* first = Last(*manager);
  ASSERT_NE(first, nullptr);
  // Read before the flight burns it, as the measure for the refill.
  const float fuel = first->fuel;
  Frames(static_cast<int>(fuel / kFrame) + 5);  // its fuel runs out
  EXPECT_EQ(Last(*manager), nullptr);
  EXPECT_TRUE(first->parked());
  const size_t objects = engine->objectCount();
  manager->GenMissile(at.transform(), {0, 1, 0}, 10.0f, nullptr, 0.5f);
  ASSERT_EQ(Last(*manager), first);
  EXPECT_EQ(engine->objectCount(), objects) << "nothing built";
  EXPECT_FLOAT_EQ(first->fuel, fuel);
  EXPECT_EQ(first->attacks, 1);
  EXPECT_EQ(first->transform().position(), at.transform().position());
  Frames(1);
  // The first flight went along +x, so upward speed shows that the old heading is gone.
  EXPECT_GT(first->myRB->velocity().y, 0.9f * first->flySpeed) << "launched along its new nose";
  // If the fuel lasts N frames, this makes N - 9 since the relaunch, too many for a copy woken
  // with an empty tank.
  Frames(static_cast<int>(fuel / kFrame) - 10);
  EXPECT_EQ(Last(*manager), first) << "still flying on its refilled fuel";
}

}  // namespace
}  // namespace dunmarch
