// Every battle action shows in the frame of its key: the battlefield drawn
// in the frame the key is pressed differs from the same battle's without
// the key. Physics steps every 0.02 s and frames run at 60 a
// second, so one frame in six takes no step before its updates; each key
// is pressed in that frame and in the frames either side of it. The jump,
// a speed that only physics carries out, showed a frame late, two in that
// frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle_ui/gui_manager.h"
#include "platform/app/app_services.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/window/presentation.h"
#include "tests/battle_ui/real_battle.h"

namespace dunmarch {
namespace {

using testing::RealBattle;

constexpr glm::ivec2 kScreen{640, 360};
// The mech has landed and stands by then; the picture is drawn from the
// frame before the earliest press on, in every run alike.
constexpr int kFirstPress = 60;
constexpr const char* kAim = "mouse-move 600 200";  // ahead and up, clear of the HUD

void OwnEverything(dm::KeyValueStore& store) {
  for (int record = 1; record <= 7; ++record) {
    store.SetInt("gunHave" + std::to_string(record), 1);
    store.SetInt("gunAmmo" + std::to_string(record), record == 1 ? -1 : 20);
  }
}

// The battlefield around the mech, clear of the HUD along the edges: a
// button's pressed face or a rounds count changing is not the action
// showing.
uint64_t BattlefieldHash(const SDL_Surface& s) {
  uint64_t h = 1469598103934665603ull;
  const auto* rows = static_cast<const unsigned char*>(s.pixels);
  for (int y = s.h * 28 / 100; y < s.h * 72 / 100; ++y) {
    const unsigned char* p = rows + static_cast<ptrdiff_t>(y) * s.pitch;
    for (int x = s.w * 15 / 100 * 4; x < s.w * 65 / 100 * 4; ++x) h = (h ^ p[x]) * 1099511628211ull;
  }
  return h;
}

struct Case {
  const char* action;
  int controlType;
  std::string before;  // script lines run from frame 0, the same in both runs
  // The press, as a script event; it may read the battle (a button's place).
  std::function<std::string(RealBattle&)> press;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.action;
}

std::function<std::string(RealBattle&)> Event(std::string e) {
  return [e](RealBattle&) { return e; };
}

std::string Weapon(const char* key) {
  return std::string("2 key ") + key + "\n3 " + kAim + "\n";
}

struct Frame {
  uint64_t picture = 0;
  uint64_t physicsSteps = 0;  // taken in the frame
};

// Plays the battle to `last`, pressing at `pressAt` (none: -1); the frames
// from kFirstPress - 1 on.
std::vector<Frame> Play(const Case& c, int pressAt, int last) {
  std::vector<Frame> frames;
  RealBattle b(c.controlType, OwnEverything);
  if (b.mech == nullptr || b.gui == nullptr) {
    ADD_FAILURE() << "no battle";
    return frames;
  }
  b.engine.app().setScreenSize(kScreen);
  std::string error;
  std::unique_ptr<dm::OffscreenTarget> target = dm::OffscreenTarget::Create(kScreen, error);
  if (!target) {
    ADD_FAILURE() << error;
    return frames;
  }
  dm::ScriptedInput before;
  EXPECT_TRUE(before.Parse(c.before, c.action, error)) << error;
  dm::Renderer& renderer = b.engine.Get<dm::Renderer>();
  dm::PhysicsWorld& physics = b.engine.Get<dm::PhysicsWorld>();
  for (int f = 0; f <= last; ++f) {
    before.Feed(static_cast<uint64_t>(f), b.engine.input());
    if (f == pressAt) {
      dm::ScriptedInput press;
      EXPECT_TRUE(press.Parse("0 " + c.press(b) + "\n", c.action, error)) << error;
      press.Feed(0, b.engine.input());
    }
    if (f == kFirstPress - 1) renderer.AttachTarget(target->renderer());
    const uint64_t steps = physics.stepCount();
    b.engine.RunFrame(RealBattle::kFrame);
    if (f >= kFirstPress - 1)
      frames.push_back({BattlefieldHash(*target->surface()), physics.stepCount() - steps});
  }
  renderer.DetachTarget();
  return frames;
}

// One row per action, its key pressed in the frame that falls between
// physics steps and in the frames either side of it.
class ActionFrame : public ::testing::TestWithParam<Case> {};

TEST_P(ActionFrame, ShowsInTheFrameOfItsKeyWhereverTheFrameFallsBetweenSteps) {
  const Case& c = GetParam();
  const std::vector<Frame> without = Play(c, -1, kFirstPress + 6);
  ASSERT_EQ(without.size(), 8u);
  int between = -1;
  for (int i = 1; i < 7 && between < 0; ++i) {
    if (without[static_cast<size_t>(i)].physicsSteps == 0) between = kFirstPress - 1 + i;
  }
  ASSERT_GE(between, kFirstPress) << "at 60 frames a second one frame in six takes no step";
  for (int at : {between - 1, between, between + 1}) {
    SCOPED_TRACE("pressed in frame " + std::to_string(at) +
                 (at == between ? " (no physics step before its updates)" : ""));
    const std::vector<Frame> with = Play(c, at, at);
    const size_t i = static_cast<size_t>(at - (kFirstPress - 1));
    ASSERT_EQ(with.size(), i + 1);
    EXPECT_EQ(with[i - 1].picture, without[i - 1].picture) << "the battles match before";
    EXPECT_NE(with[i].picture, without[i].picture) << "nothing shows in the frame of the key";
  }
}

constexpr int kDesktop = GuiManager::kDesktopControls;
const char* const kFire = "mouse-down 600 200";

INSTANTIATE_TEST_SUITE_P(
    EveryBattleAction, ActionFrame,
    ::testing::Values(Case{"jump", kDesktop, "", Event("key w")},
                      Case{"walk_right", kDesktop, "", Event("key-down d")},
                      Case{"walk_left", kDesktop, "", Event("key-down a")},
                      Case{"fire_machinegun", kDesktop, std::string("3 ") + kAim + "\n",
                           Event(kFire)},
                      Case{"fire_shotgun", kDesktop, Weapon("2"), Event(kFire)},
                      Case{"fire_sniper", kDesktop, Weapon("3"), Event(kFire)},
                      Case{"fire_laser", kDesktop, Weapon("4"), Event(kFire)},
                      Case{"fire_gauss", kDesktop, Weapon("5"), Event(kFire)},
                      Case{"fire_missile", kDesktop, Weapon("6"), Event(kFire)},
                      Case{"fire_saw", kDesktop, Weapon("7"), Event(kFire)},
                      Case{"next_weapon", kDesktop, "", Event("key e")},
                      Case{"previous_weapon", kDesktop, "", Event("key q")},
                      // Key 1 is the machine gun, already in hand.
                      Case{"weapon_key", kDesktop, "", Event("key 7")},
                      Case{"pause", kDesktop, "", Event("key escape")},
                      Case{"jump_touch_button", 0, "",
                           [](RealBattle& b) {
                             const glm::vec2 at = b.gui->jumpButRect.center();
                             return "mouse-down " + std::to_string(static_cast<int>(at.x)) + " " +
                                    std::to_string(static_cast<int>(at.y));
                           }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.action); });

}  // namespace
}  // namespace dunmarch
