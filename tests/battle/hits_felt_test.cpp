// Hits are felt in the battle as the game builds it: every weapon's hit on
// every kind of robot is heard, the husk falls apart with a sound of its own
// (and, as its kind has it, counts no kill and pays nothing), and a blow on
// the mech sounds (the shield's or the hull's) and shakes the camera for a
// moment, dying away. The sounds are listened to on the silent device, which
// records what would have played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/physics/collider.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_fixture.h"
#include "weapons/gun.h"
#include "weapons/weapon_records.h"
#include "world/camera_controler.h"

namespace dunmarch {
namespace {

using K = dm::InputEvent::Kind;

constexpr int kSparkWalker = 0;
constexpr int kFlyGunner = 4;
constexpr int kHusk = 5;
constexpr int kRobotTypes = 8;

class HitsFelt : public ::dunmarch::testing::BattleFixture {
 protected:
  void SetUp() override {
    ::dunmarch::testing::BattleStart start;
    start.mode = GlobalData::kKillMode;
    start.content = Content();
    start.fill = [](dm::KeyValueStore& store) {
      // Every weapon owned and full.
      for (int r = 1; r <= 7; ++r) {
        store.SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, r), 1);
        const WeaponRecordContent* rec = TestContent()->weapons->Find(r);
        if (rec != nullptr && rec->maxAmmo > 0 &&
            TestContent()->firstStart.intiAmmo[static_cast<size_t>(r)] != -1)
          store.SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, r), rec->maxAmmo);
      }
      GlobalData::controlType = 0;
    };
    ASSERT_NO_FATAL_FAILURE(EnterBattle(start));
    camera_ = CameraOf(*manager_);
    ASSERT_NE(camera_, nullptr);
    // The robots come one at a time, from the test.
    engine_.FindObject("EnemyCreater")->SetActive(false);
    ClearRobots();
  }
  virtual std::shared_ptr<const GameContent> Content() const { return TestContent(); }

  dm::SilentAudioDevice& Device() { return *engine_.Get<dm::AudioSystem>().silentDevice(); }
  int Heard(const char* clip) {
    int n = 0;
    for (const dm::AudioEvent& e : Device().events())
      n += e.kind == dm::AudioEvent::Kind::kPlayEffect && e.clip == clip ? 1 : 0;
    return n;
  }
  void ClearRobots() {
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy")) engine_.Destroy(*o);
    Frame();
  }
  // A robot of `type`, made by the battle manager as a spawner asks for one,
  // `ahead` units in front of the mech (on its right).
  Enemy* Spawn(int type, float ahead) {
    manager_->GenEnemy(type, mech_->transform().position() + glm::vec3(ahead, 0.0f, 0.0f));
    Frame();
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy"))
      if (Enemy* e = o->GetComponent<Enemy>()) return e;
    return nullptr;
  }
  // A finger on the fire pad, pointed from the shoulder the shots leave at
  // the middle of the robot's body.
  void AimAt(const Enemy& robot) {
    const dm::Collider* body = robot.gameObject().GetComponentInChildren<dm::Collider>();
    const glm::vec3 middle = body != nullptr ? body->bounds().center() : robot.Body().position();
    glm::vec2 dir = glm::vec2(middle - mech_->playerControler->AnchorPosition());
    if (glm::length(dir) < 1e-3f) dir = {1.0f, 0.0f};
    Touch(fingerDown_ ? K::kTouchMove : K::kTouchDown,
          gui_->firePadRect.center() + glm::normalize(dir) * 80.0f, kFinger);
    fingerDown_ = true;
  }
  void LiftFinger() {
    if (fingerDown_) Touch(K::kTouchUp, gui_->firePadRect.center(), kFinger);
    fingerDown_ = false;
    Frame();
  }
  // Fires at the robot until `done` says so or `seconds` pass; true if done.
  // A weapon that fires once per press is pressed afresh every few frames.
  template <typename Done>
  bool FireAt(const dm::Ref<Enemy>& robot, float seconds, Done done) {
    const Gun* gun = mech_->gunSpt[static_cast<size_t>(mech_->curGunIndex)].get();
    const bool presses = gun != nullptr && gun->singleShot;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      if (done()) break;
      if (robot && (!presses || frame % 6 < 3)) {
        AimAt(*robot);
      } else if (fingerDown_) {
        Touch(K::kTouchUp, gui_->firePadRect.center(), kFinger);
        fingerDown_ = false;
      }
      mech_->shield = mech_->maxShield;  // the robot's blows never end the test
      mech_->HP = mech_->maxHP;
      Frame();
    }
    LiftFinger();
    return done();
  }
  void TakeWeapon(size_t slot) {
    mech_->DontUseCurGun();
    mech_->UseThisGun(static_cast<int>(slot));
    Frame();
  }

  CameraControler* camera_ = nullptr;
  static constexpr int kFinger = 1;
  bool fingerDown_ = false;
};

TEST_F(HitsFelt, EveryWeaponsHitOnEveryKindOfRobotIsHeard) {
  ASSERT_EQ(mech_->gunSpt.size(), 7u);
  for (size_t slot = 0; slot < mech_->gunSpt.size(); ++slot) {
    TakeWeapon(slot);
    const std::string weapon = mech_->gunSpt[slot]->gameObject().name();
    const bool saw = weapon.find("saw") != std::string::npos;
    for (int type = 0; type < kRobotTypes; ++type) {
      // The gunner hovers out of the saw's reach and never comes down to it.
      if (saw && type == kFlyGunner) continue;
      SCOPED_TRACE(weapon + " on robot type " + std::to_string(type));
      Enemy* robot = Spawn(type, saw ? 1.2f : 2.5f);
      ASSERT_NE(robot, nullptr);
      Device().ClearEvents();
      const dm::Ref<Enemy> target = robot;
      EXPECT_TRUE(FireAt(target, 4.0f, [&] { return Heard("robot_hit") > 0; }))
          << "no hit heard; the robot " << (target ? "is still there" : "is gone");
      ClearRobots();
    }
  }
}

TEST_F(HitsFelt, OneRayThroughTwoRobotsRingsOnce) {
  size_t gauss = mech_->gunSpt.size();
  for (size_t slot = 0; slot < mech_->gunSpt.size(); ++slot)
    if (mech_->gunSpt[slot]->gameObject().name() == "gun_gauss") gauss = slot;
  ASSERT_LT(gauss, mech_->gunSpt.size());
  TakeWeapon(gauss);
  // Two walkers one behind the other; the ray aimed at the far one's middle
  // passes through the near one on its way down from the shoulder.
  const glm::vec3 at = mech_->transform().position();
  manager_->GenEnemy(kSparkWalker, at + glm::vec3(2.5f, 0.0f, 0.0f));
  manager_->GenEnemy(kSparkWalker, at + glm::vec3(3.6f, 0.0f, 0.0f));
  Frame();
  std::vector<dm::Ref<Enemy>> robots;
  for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy"))
    if (Enemy* e = o->GetComponent<Enemy>()) robots.emplace_back(e);
  ASSERT_EQ(robots.size(), 2u);
  const bool farFirst = robots[0]->Body().position().x > robots[1]->Body().position().x;
  const dm::Ref<Enemy> far = robots[farFirst ? 0 : 1];
  const dm::Ref<Enemy> near = robots[farFirst ? 1 : 0];
  const float full = near->HP;
  // A walker the ray killed is gone by now: that was a hit too.
  const auto hurt = [full](const dm::Ref<Enemy>& e) { return !e || e->HP < full; };
  Device().ClearEvents();
  // One press: the gauss fires once per press.
  for (int frame = 0; frame < 30 && !hurt(near) && far; ++frame) {
    AimAt(*far);
    Frame();
  }
  LiftFinger();
  ASSERT_TRUE(hurt(near)) << "the ray never reached the near walker";
  EXPECT_TRUE(hurt(far)) << "the ray stopped at the near walker";
  EXPECT_EQ(Heard("robot_hit"), 1);
}

TEST_F(HitsFelt, TheHuskDiesWithASoundButCountsNoKillAndPaysNothing) {
  const dm::Ref<Enemy> husk = Spawn(kHusk, 2.5f);
  ASSERT_TRUE(husk);
  const int kills = Kills(*manager_);
  const int money = LevelMoney(*manager_);
  Device().ClearEvents();
  ASSERT_TRUE(FireAt(husk, 20.0f, [&] { return !husk; })) << "the husk outlived the gun";
  EXPECT_EQ(Heard("husk_death"), 1);
  EXPECT_GT(Heard("robot_hit"), 0);
  EXPECT_EQ(Kills(*manager_), kills);
  EXPECT_EQ(LevelMoney(*manager_), money);
  const std::map<std::string, int64_t>& facts = engine_.app().facts();
  ASSERT_EQ(facts.count("kills"), 1u) << "the battle states its kills from the start";
  EXPECT_EQ(facts.at("kills"), kills);
  // The others die with their explosion and count: a spark walker, for one.
  const dm::Ref<Enemy> walker = Spawn(kSparkWalker, 2.5f);
  ASSERT_TRUE(walker);
  Device().ClearEvents();
  ASSERT_TRUE(FireAt(walker, 20.0f, [&] { return !walker || !walker->imAlive; }));
  EXPECT_EQ(Heard("husk_death"), 0);
  EXPECT_EQ(Kills(*manager_), kills + 1);
  EXPECT_EQ(facts.at("kills"), kills + 1) << "and states each one";
  EXPECT_GT(LevelMoney(*manager_), money);
}

// The battle layout's blow shake, unlike the defaults: a stronger, longer
// one than the game ships with.
class HitsFeltStoredShake : public HitsFelt {
 protected:
  static constexpr float kGrade = 0.07f;
  static constexpr float kSeconds = 0.4f;
  std::shared_ptr<const GameContent> Content() const override {
    auto content = std::make_shared<GameContent>(*TestContent());
    content->maingame.hitShakeGrade = kGrade;
    content->maingame.hitShakeTime = kSeconds;
    return content;
  }
};

TEST_F(HitsFeltStoredShake, ABlowOnTheMechIsHeardAndShakesTheCameraForAMomentDyingAway) {
  struct Case {
    const char* name;
    bool shieldUp;
    const char* sound;
    const char* notSound;
  };
  const Case cases[] = {{"on the shield", true, "shield_hit", "mech_hurt"},
                        {"on the hull", false, "mech_hurt", "shield_hit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRobots();
    for (int i = 0; i < 60; ++i) Frame();  // any earlier shake dies away
    ASSERT_EQ(camera_->CameraSize(), camera_->normalCameraSize);
    ASSERT_NE(Spawn(kSparkWalker, 0.9f), nullptr);
    Device().ClearEvents();
    bool struck = false;
    for (int frame = 0; frame < 60 * 10 && !struck; ++frame) {
      mech_->HP = mech_->maxHP;
      mech_->shield = c.shieldUp ? mech_->maxShield : 0.0f;
      mech_->shieldRecDelay = mech_->MaxshieldRecDelay;  // a shield down stays down
      Frame();
      struck = c.shieldUp ? mech_->shield < mech_->maxShield : mech_->HP < mech_->maxHP;
    }
    ASSERT_TRUE(struck) << "the walker never struck";
    // One blow only: the walker goes before it can strike again.
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy")) engine_.Destroy(*o);
    EXPECT_EQ(Heard(c.sound), 1);
    EXPECT_EQ(Heard(c.notSound), 0);
    // From the blow's frame or the next (the camera may have moved before
    // the walker struck), the size pulses either side of normal, starting at
    // the layout's grade, each pulse smaller than the one before, and is
    // back to normal once the layout's time is over.
    std::vector<float> pulses;
    for (int frame = 0; frame < 40; ++frame) {
      pulses.push_back(camera_->CameraSize() / camera_->normalCameraSize - 1.0f);
      Frame();
    }
    const size_t first = pulses[0] != 0.0f ? 0 : 1;
    EXPECT_NEAR(pulses[first], kGrade, 1e-5f) << "the first pulse widens the view by the grade";
    const size_t frames = static_cast<size_t>(std::lround(kSeconds * 60.0f));
    for (size_t i = first + 1; i < first + frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      EXPECT_LT(std::abs(pulses[i]), std::abs(pulses[i - 1]));
      EXPECT_LT(pulses[i] * pulses[i - 1], 0.0f) << "either side";
    }
    for (size_t i = first + frames; i < pulses.size(); ++i)
      EXPECT_EQ(pulses[i], 0.0f) << "frame " << i;
  }
}

}  // namespace
}  // namespace dunmarch
