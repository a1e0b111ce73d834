// The saw: what a cut does with nothing, the ground or robots in reach, and
// the blade's spin.
#include "weapons/saw.h"
#include "game/global_data.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/physics/rigid_body.h"
#include "tests/weapons/weapon_fixture.h"

namespace dunmarch {
namespace {

using SawTest = WeaponFixture;

TEST_F(SawTest, ACutInTheAirSpinsTheBladeUpAndThrowsNoSparks) {
  Saw& saw = Arm<Saw>(kSaw);
  LiveLong(*effects->sawPatEmitter);
  LiveLong(*effects->gunFirePatEmitter[7]);
  Frames(1);
  Shoot(saw);
  EXPECT_GT(saw.bladeRatateSpeed, 0.9f);
  EXPECT_EQ(effects->sawPatEmitter->particleCount(), 0);
  EXPECT_EQ(effects->gunFirePatEmitter[7]->particleCount(), 1);
  // Back toward the idle spin within about a second.
  Frames(60);
  EXPECT_NEAR(saw.bladeRatateSpeed, Saw::kIdleSpin, 0.05f);
  EXPECT_NEAR(saw.bladeRotateAnim.get()->speed, saw.bladeRatateSpeed, 1e-6f);
}

TEST_F(SawTest, CuttingOnlyTheGroundThrowsSparksAndHurtsNothing) {
  Saw& saw = Arm<Saw>(kSaw);
  LiveLong(*effects->sawPatEmitter);
  Frames(1);
  Wall(saw.bladeCenter->transform().position().x + 0.1f);
  TestRobot& robot = Robot(Muzzle(saw) + glm::vec3(3.0f, 0.0f, 0.0f));
  Frames(1);
  Shoot(saw);
  EXPECT_GT(effects->sawPatEmitter->particleCount(), 0);
  EXPECT_EQ(robot.HP, 1000.0f);
}

TEST_F(SawTest, HeavyAndLightRobotsCutTogetherAreThrownAlike) {
  Saw& saw = Arm<Saw>(kSaw);
  Frames(1);
  const glm::vec3 blade = saw.bladeCenter->transform().position();
  TestRobot& light = Robot(blade + glm::vec3(0.6f, 0.3f, 0.0f), 1.0f);
  TestRobot& heavy = Robot(blade + glm::vec3(0.6f, -0.7f, 0.0f), 8.0f);
  Frames(1);
  const glm::vec3 lightBefore = light.myBody->velocity();
  const glm::vec3 heavyBefore = heavy.myBody->velocity();
  Shoot(saw);
  for (TestRobot* r : {&light, &heavy}) EXPECT_NEAR(1000.0f - r->HP, saw.damage, 1e-3f);
  // Forward (the mech faces right) and up, one unit each.
  EXPECT_NEAR(light.myBody->velocity().x - lightBefore.x, 1.0f, 1e-3f);
  EXPECT_NEAR(light.myBody->velocity().y - lightBefore.y, 1.0f, 1e-3f);
  EXPECT_NEAR(heavy.myBody->velocity().x - heavyBefore.x, 1.0f, 1e-3f);
  EXPECT_NEAR(heavy.myBody->velocity().y - heavyBefore.y, 1.0f, 1e-3f);
}

// The motor runs as one loop while cuts follow each other, and stops soon
// after they end; with sound off it never starts.
TEST_F(SawTest, TheMotorLoopsWhileCuttingAndStopsSoonAfter) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    GlobalData::enableSound = soundOn;
    Saw& saw = Arm<Saw>(kSaw);
    dm::SilentAudioDevice& device = *engine->Get<dm::AudioSystem>().silentDevice();
    device.ClearEvents();
    for (int i = 0; i < 30; ++i) {
      saw.FireGun();
      Frames(1);
    }
    const dm::AudioSource& motor = *saw.myAudio.get();
    EXPECT_EQ(motor.isPlaying(), soundOn);
    int starts = 0;
    for (const dm::AudioEvent& e : device.events())
      starts += e.kind == dm::AudioEvent::Kind::kPlayEffect && e.clip == "shot_saw" && e.loop;
    EXPECT_EQ(starts, soundOn ? 1 : 0);
    Frames(30);
    EXPECT_FALSE(motor.isPlaying());
  }
}

}  // namespace
}  // namespace dunmarch
