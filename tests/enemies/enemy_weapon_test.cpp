// The turret pieces: the weapon's attack rhythm and its animation choice, the
// rotating gun's shot along its muzzle, and the spinners' drawn spins.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/rotate_gun.h"
#include "enemies/rotater.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

// Drives the turret pieces through their public calls. Attack asks Aim, then either shoots or
// plays the animation, and starts a wait that runs down as frames pass. The counting weapon stands
// in for a real one by replacing Aim and Shoot, so the rhythm can be tested without projectiles.
// The rotating gun and the spinners are tested with their real code, and values the tests do not
// set are the components' own.
class CountingWeapon : public EnemyWeapon {
 public:
  bool Aim() override { return aims; }
  void Shoot() override { ++shots; }
  bool aims = true;
  int shots = 0;
};

class Turrets : public RobotArmsFixture {};

TEST_F(Turrets, AWeaponAttacksOncePerAttackRateAndOnlyWhenItsAimAgrees) {
  CountingWeapon& w = engine.CreateObject("turret").AddComponent<CountingWeapon>();
  w.attackRate = 0.5f;
  w.aims = false;
  w.Attack();
  EXPECT_EQ(w.shots, 0);
  EXPECT_FLOAT_EQ(w.curAttack, 0.0f) << "a refused aim starts no wait";
  w.aims = true;
  int attacks = 0;
  // With a wait of half a second, the first attack comes at frame 0 and the second around frame
  // 30. The third would be due around frame 60, after the loop has ended, so the total is 2.
  for (int frame = 0; frame < 60; ++frame) {  // asked every frame for a second
    w.Attack();
    attacks = w.shots;
    Frames(1);
  }
  EXPECT_EQ(attacks, 2);
}

TEST_F(Turrets, AWeaponWithAnAnimationPlaysItInsteadOfShooting) {
  dm::GameObject& o = engine.CreateObject("turret");
  auto clip = std::make_shared<dm::AnimationClip>("fire");
  clip->setLength(0.5f);
  dm::Animation& anim = o.AddComponent<dm::Animation>();
  anim.AddClip(clip);
  anim.SetDefaultState("fire");
  // Stopped first, so that finding the clip playing later proves that Attack started it.
  anim.Stop();
  CountingWeapon& w = o.AddComponent<CountingWeapon>();
  w.haveAnimation = true;
  w.Attack();
  EXPECT_EQ(w.shots, 0);
  EXPECT_TRUE(anim.IsPlaying("fire"));
  // Playing the animation starts the same full wait as a shot does.
  EXPECT_FLOAT_EQ(w.curAttack, w.attackRate);
}

TEST_F(Turrets, TheRotatingGunShootsTemplateZeroAlongItsMuzzle) {
  dm::GameObject& o = engine.CreateObject("turret");
  RotateGun& gun = o.AddComponent<RotateGun>();
  dm::GameObject& muzzle = engine.CreateObject("muzzle", &o);
  muzzle.transform().setPosition({-3, 4, -0.2f});
  muzzle.transform().setEulerAngles({-30, 90, 0});  // nose along +x, tipped 30 degrees up
  gun.firePos = {&muzzle};
  // Fires at once, with no frame run before it, because a new weapon has no wait left.
  gun.Attack();
  // The cast gives null both when nothing was fired and when the newest shot is of another type.
  EnemyBullet* shot = dynamic_cast<EnemyBullet*>(NewestRobotShot(*manager).get());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->templateIndex, 0);
  // The test sets none of these, so damage 5, speed 3 and power 1 are the gun's own values.
  EXPECT_FLOAT_EQ(shot->damage, 5.0f);
  EXPECT_FLOAT_EQ(shot->speed, 3.0f);
  EXPECT_FLOAT_EQ(shot->power, 1.0f);
  const glm::vec3 v = shot->myBody->velocity();
  // Speed 3 at 30 degrees is about 2.6 along x and 1.5 up; length and angle are checked apart.
  EXPECT_NEAR(glm::length(v), 3.0f, 1e-3f);
  EXPECT_NEAR(glm::degrees(std::atan2(v.y, v.x)), 30.0f, 0.1f);
  // An exact match is possible because no frame has run since the shot.
  EXPECT_EQ(shot->transform().position(), muzzle.transform().position());
}

TEST_F(Turrets, SpinnersDrawTheirOwnSpinAndKeepIt) {
  float slowest = 1e9f, fastest = -1e9f;
  for (int i = 0; i < 40; ++i) {
    dm::GameObject& o = engine.CreateObject("spinner");
    o.transform().setEulerAngles({10, 20, 0});
    Rotater& r = o.AddComponent<Rotater>();
    // Read straight after adding the component, so the start angle must be drawn at that moment
    // and not in a later frame.
    const float start = o.transform().eulerAngles().z;
    EXPECT_GE(start, -1e-3f);
    EXPECT_LT(start, 360.0f);
    EXPECT_NEAR(o.transform().eulerAngles().x, 10.0f, 1e-3f) << "x and y are kept";
    EXPECT_NEAR(o.transform().eulerAngles().y, 20.0f, 1e-3f);
    EXPECT_LE(std::abs(r.rotateSpeed), 1800.0f);
    slowest = std::min(slowest, r.rotateSpeed);
    fastest = std::max(fastest, r.rotateSpeed);
  }
  // With an even draw between -1800 and 1800, 40 spinners all missing one of these sides is a
  // matter of one in tens of millions.
  EXPECT_LT(slowest, -500.0f);
  EXPECT_GT(fastest, 500.0f);

  dm::GameObject& o = engine.CreateObject("spinner");
  Rotater& r = o.AddComponent<Rotater>();
  // Replaces the drawn speed: 90 degrees a second for 30 frames gives 45 degrees.
  r.rotateSpeed = 90.0f;
  const glm::quat start = o.transform().rotation();
  Frames(30);
  // Undoing the start rotation removes the drawn start angle, so only the turn made since then is
  // measured.
  const glm::vec3 right = glm::inverse(start) * o.transform().right();
  EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), 45.0f, 0.01f);
}

}  // namespace
}  // namespace dunmarch
