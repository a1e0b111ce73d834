// The first level's battle as the game builds it, aimed with the desktop
// mouse or the pad's right stick at a robot's body: it dies, from pressed
// against the mech out to eight units with the machine gun, and pressed
// against it with every ray weapon and the missile launcher (whose lock ray
// starts inside the robot). Shots leave the shoulder, 1.6 units above the
// feet, and the muzzle lies 1.4 units out along the arm, so a robot close by
// sits below the shoulder, behind the muzzle or around it.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "tests/support/class_wide_state.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using K = dm::InputEvent::Kind;

// Enemy types and weapon slots of the content.
constexpr int kSparkWalker = 0, kFlameWalker = 2, kHusk = 5;
constexpr float kHull = 0.4f;  // the mech's capsule radius
constexpr int kShotgun = 0, kSniper = 1, kLaser = 2, kGauss = 3, kMachinegun = 4, kMissile = 5;

enum class Device { kMouse, kPad };

class AimOnTheBody : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    engine_.random().Seed(7);
    dm::KeyValueStore& store = engine_.store();
    RunFirstStart(store, TestContent()->firstStart, 0);
    store.SetInt("RetardLookPlayTut", 1);
    store.SetInt("controlType", 2);  // keys and mouse
    for (int i = 1; i < 8; ++i) store.SetInt("gunHave" + std::to_string(i), 1);
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    engine_.LoadSceneNow("maingame");
    Frame();
    // The robots of each case come alone.
    engine_.FindObject("EnemyCreater")->SetActive(false);
    manager_ = BattleManagerOn(engine_.FindObject("GameManager"));
    mech_ = MechOf(*manager_);
    ASSERT_NE(mech_, nullptr);
    mech_->isGod = true;                   // the robots' blows and the revive stay out of the count
    for (int i = 0; i < 30; ++i) Frame();  // the mech lands
  }
  void TearDown() override {
    dm::log::SetQuiet(false);
    ResetClassWideState();
  }

  void Frame() { engine_.RunFrame(kFrame); }
  void Mouse(K kind, glm::vec2 at) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine_.input().Push(e);
  }
  void Take(int slot) {
    mech_->DontUseCurGun();
    mech_->UseThisGun(slot);
  }

  // Where a robot of `type` stands with `gap` units between its body and
  // the hull, on the mech's right (side 1) or left (side -1).
  glm::vec3 Beside(int type, float gap, float side) const {
    const glm::vec3 at = mech_->transform().position();
    const float half = TestContent()->robots->Find(type)->bodySize.x * 0.5f;
    return {at.x + side * (kHull + half + gap), at.y, at.z};
  }
  Enemy* Spawn(int type, float gap, float side) {
    manager_->GenEnemy(type, Beside(type, gap, side));
    Enemy* robot = nullptr;
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy")) {
      if (Enemy* e = o->GetComponent<Enemy>(); e != nullptr && e->imAlive) robot = e;
    }
    return robot;
  }
  // Holds the robot at its gap, as the crowd behind it would; the mech is
  // pushed off what touches it, so the place follows the mech.
  void Hold(Enemy& robot, int type, float gap, float side) {
    glm::vec3 p = robot.transform().position();
    p.x = Beside(type, gap, side).x;
    robot.transform().setPosition(p);
    if (dm::RigidBody* body = robot.gameObject().GetComponent<dm::RigidBody>()) {
      glm::vec3 v = body->velocity();
      v.x = 0.0f;
      body->setVelocity(v);
    }
  }
  glm::vec3 BodyCentre(const Enemy& robot) const {
    const dm::Collider* body = robot.gameObject().GetComponentInChildren<dm::Collider>();
    return body != nullptr ? body->bounds().center() : robot.transform().position();
  }
  // The pixel of the middle of the robot's body.
  glm::vec2 OnTheBody(const Enemy& robot) {
    const dm::Camera* camera = engine_.Get<dm::Renderer>().mainCamera();
    return camera->WorldToScreenPoint(BodyCentre(robot), engine_.app().screenSize());
  }
  void PadAxis(const char* axis, float value) {
    dm::InputEvent e;
    e.kind = K::kPadAxis;
    e.key = axis;
    e.position.x = value;
    engine_.input().Push(e);
  }
  // The mouse on the middle of the robot's body, or the pad's right stick
  // leaning from the shoulder toward it; the button or trigger as `fire` says.
  void Aim(Device device, const Enemy& robot, bool fire, bool wasFiring) {
    if (device == Device::kPad) {
      const PlayerControler* controler = mech_->playerControler.get();
      const glm::vec2 lean =
          glm::normalize(glm::vec2(BodyCentre(robot) - controler->AnchorPosition()));
      PadAxis("rightx", lean.x);
      PadAxis("righty", lean.y);
      if (fire != wasFiring) PadAxis("righttrigger", fire ? 1.0f : 0.0f);
      return;
    }
    pointer_ = OnTheBody(robot);
    Mouse(K::kMouseMove, pointer_);
    if (fire != wasFiring) Mouse(fire ? K::kMouseDown : K::kMouseUp, pointer_);
  }
  void LetGo(Device device) {
    if (device == Device::kPad) {
      for (const char* axis : {"rightx", "righty", "righttrigger"}) PadAxis(axis, 0.0f);
      return;
    }
    Mouse(K::kMouseUp, pointer_);
  }
  // Aims at the body of a robot kept at `gap` and fires (pressed afresh
  // every few frames for a weapon that fires once per press), and says how
  // many seconds it lived: -1 if it still stands after `limit`.
  float SecondsToKill(int type, float gap, float side, bool clicks, Device device = Device::kMouse,
                      float limit = 3.0f) {
    const dm::Ref<Enemy> robot = Spawn(type, gap, side);
    if (!robot) return -2.0f;
    bool down = false;
    float seconds = -1.0f;
    const int frames = static_cast<int>(limit / kFrame);
    for (int f = 0; f < frames; ++f) {
      Enemy* e = robot.get();
      if (e == nullptr || !e->imAlive) {
        seconds = static_cast<float>(f) * kFrame;
        break;
      }
      Hold(*e, type, gap, side);
      const bool wanted = !clicks || f % 6 < 3;
      Aim(device, *e, wanted, down);
      down = wanted;
      Frame();
    }
    LetGo(device);
    Frame();
    if (dm::GameObject* left = robot ? &robot->gameObject() : nullptr) engine_.Destroy(*left);
    Frame();
    return seconds;
  }

  dm::Engine engine_;
  BattleServices* manager_ = nullptr;
  Player* mech_ = nullptr;
  glm::vec2 pointer_{0.0f};
};

TEST_F(AimOnTheBody, TheMachineGunKillsAWalkerAtEveryDistanceUpToEightUnits) {
  struct Case {
    int type;
    float gap;
    float side;
  };
  const Case cases[] = {
      {kSparkWalker, 0.0f, 1}, {kSparkWalker, 0.5f, 1},  {kSparkWalker, 1.0f, 1},
      {kSparkWalker, 2.0f, 1}, {kSparkWalker, 3.0f, 1},  {kSparkWalker, 4.0f, 1},
      {kSparkWalker, 5.0f, 1}, {kSparkWalker, 6.0f, 1},  {kSparkWalker, 7.0f, 1},
      {kSparkWalker, 8.0f, 1}, {kSparkWalker, 0.0f, -1}, {kSparkWalker, 3.0f, -1},
      {kFlameWalker, 0.0f, 1}, {kFlameWalker, 2.0f, 1},  {kHusk, 0.0f, 1},
      {kHusk, 2.0f, 1},
  };
  Take(kMachinegun);
  for (const Case& c : cases) {
    const float seconds = SecondsToKill(c.type, c.gap, c.side, false);
    EXPECT_GE(seconds, 0.0f) << "type " << c.type << " at " << c.gap << " units, side " << c.side;
  }
}

TEST_F(AimOnTheBody, ThePadsRightStickLeaningAtABodyKillsItNearAndFar) {
  Take(kMachinegun);
  for (float gap : {0.0f, 3.0f, 7.0f}) {
    EXPECT_GE(SecondsToKill(kSparkWalker, gap, 1, false, Device::kPad), 0.0f) << gap << " units";
  }
}

TEST_F(AimOnTheBody, EveryRayWeaponAndTheLauncherKillAWalkerPressedAgainstTheMech) {
  struct Case {
    int slot;
    bool clicks;  // fires once per press
  };
  for (const Case& c : {Case{kShotgun, true}, Case{kSniper, true}, Case{kLaser, false},
                        Case{kGauss, true}, Case{kMissile, false}}) {
    Take(c.slot);
    EXPECT_GE(SecondsToKill(kSparkWalker, 0.0f, 1, c.clicks), 0.0f) << "slot " << c.slot;
  }
}

}  // namespace
}  // namespace dunmarch
