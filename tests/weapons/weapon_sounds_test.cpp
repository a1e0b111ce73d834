// Every weapon sounds its own shot when it fires, through its own source,
// and stays silent with sound switched off or when it refuses an empty shot;
// and each kicks the arm with its own motion (the laser with none).
#include "game/global_data.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "tests/weapons/weapon_fixture.h"
#include "weapons/missile_launcher.h"

namespace dunmarch {
namespace {

class WeaponSounds : public WeaponFixture {
 protected:
  // One shot; the launcher is held until its lock completes and the missile
  // leaves.
  void FireOnce(Gun& gun, int slot) {
    if (slot != kMissile) {
      Shoot(gun);
      return;
    }
    auto& launcher = static_cast<MissileLauncher&>(gun);
    launcher.FireGun();
    for (int i = 0; i < 200 && launcher.haveLockTarget; ++i) {
      launcher.FireGun();
      Frames(1);
    }
  }
};

TEST_F(WeaponSounds, EachWeaponPlaysItsOwnShotOnlyWhenItFires) {
  struct Case {
    int slot;
    const char* sound;
  };
  const Case cases[] = {
      {kShotgun, "shot_shotgun"}, {kSniper, "shot_sniper"},         {kLaser, "shot_laser"},
      {kGauss, "shot_gauss"},     {kMachinegun, "shot_machinegun"}, {kMissile, "shot_missile"},
      {kSaw, "shot_saw"}};
  dm::SilentAudioDevice& device = *engine->Get<dm::AudioSystem>().silentDevice();
  const auto played = [&](const char* sound) {
    int n = 0;
    for (const dm::AudioEvent& e : device.events())
      n += e.kind == dm::AudioEvent::Kind::kPlayEffect && e.clip == sound;
    return n;
  };
  for (const Case& c : cases) {
    for (float ammo : {5.0f, 0.0f}) {
      for (bool soundOn : {true, false}) {
        SCOPED_TRACE(std::string(c.sound) + (soundOn ? " on" : " off") + " ammo " +
                     std::to_string(ammo));
        GlobalData::enableSound = soundOn;
        Gun& gun = Arm<Gun>(c.slot, ammo);
        Frames(1);
        TestRobot& robot = Robot(Muzzle(gun) + glm::vec3(3.0f, 0.0f, 0.0f));
        Frames(1);
        device.ClearEvents();
        FireOnce(gun, c.slot);
        EXPECT_EQ(played(c.sound), soundOn && ammo > 0.0f ? 1 : 0);
        for (const Case& other : cases) {
          if (other.slot == c.slot) continue;
          EXPECT_EQ(played(other.sound), 0) << other.sound;
        }
        engine->Destroy(robot.gameObject());
        Frames(40);
      }
    }
  }
}

TEST_F(WeaponSounds, EachWeaponKicksTheArmWithItsOwnMotion) {
  struct Case {
    int slot;
    const char* motion;  // null: none
  };
  const Case cases[] = {{kShotgun, "arm_recoil_heavy"},
                        {kSniper, "arm_recoil_sniper"},
                        {kLaser, nullptr},
                        {kGauss, "arm_recoil_gauss"},
                        {kMachinegun, "arm_recoil_light"},
                        {kMissile, "arm_recoil_missile"},
                        {kSaw, "arm_saw_shudder"}};
  dm::Animation& arm = *player->myArmAnims.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Gun& gun = Arm<Gun>(c.slot);
    Frames(60);  // every earlier motion is over
    TestRobot& robot = Robot(Muzzle(gun) + glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(1);
    FireOnce(gun, c.slot);
    for (const std::string& name : player->myArmAnimSpcName) {
      const dm::AnimationState* state = arm.GetState(name);
      ASSERT_NE(state, nullptr) << name;
      const bool playing = state->enabled && state->weight > 0.0f;
      EXPECT_EQ(playing, c.motion != nullptr && name == c.motion) << name;
    }
    engine->Destroy(robot.gameObject());
  }
}

}  // namespace
}  // namespace dunmarch
