// A desktop player's battle follows the hand: a finger on a touch screen
// brings the touch set's buttons, and the first key, click, wheel turn or
// move of the mouse brings the desktop set back; the pad, in hand, plays
// the desktop set. Every kind of event reaches the same rule, in the battle
// as the game builds it, frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "controls/control_device.h"
#include "platform/ui/screen_picture.h"
#include "tests/battle_ui/real_battle.h"

namespace dunmarch {
namespace {

using testing::RealBattle;
using Dev = ControlDevice;

constexpr int kTouchSet = GuiManager::kTouchSetOnDesktop;
constexpr int kDesktopSet = GuiManager::kDesktopControls;

// A finger in the middle of the screen, on none of the buttons, from frame 2.
const std::string kFinger = "2 touch-down 1 640 420\n4 touch-up 1\n";

TEST(DeviceSwitch, TheDesktopBattlesButtonsFollowTheDeviceInHand) {
  const struct {
    const char* name;
    int controlType;
    std::string script;  // the pointer starts at 300 300 and the pad is plugged in
    int set;
    Dev device;
  } kCases[] = {
      {"nothing yet", kDesktopSet, "", kDesktopSet, Dev::kDesktop},
      {"a finger", kDesktopSet, kFinger, kTouchSet, Dev::kTouch},
      {"a finger, then a key", kDesktopSet, kFinger + "8 key d\n", kDesktopSet, Dev::kDesktop},
      {"a finger, then the mouse moved", kDesktopSet, kFinger + "8 mouse-move 300 330\n",
       kDesktopSet, Dev::kDesktop},
      {"a finger, then the mouse drifting", kDesktopSet, kFinger + "8 mouse-move 302 302\n",
       kTouchSet, Dev::kTouch},
      {"a finger, then a click", kDesktopSet,
       kFinger + "8 mouse-down 300 300\n9 mouse-up 300 300\n", kDesktopSet, Dev::kDesktop},
      {"a finger, then a side button", kDesktopSet,
       kFinger + "8 mouse-down 300 300 x1\n9 mouse-up 300 300 x1\n", kDesktopSet, Dev::kDesktop},
      {"a finger, then the wheel", kDesktopSet, kFinger + "8 wheel -1\n", kDesktopSet,
       Dev::kDesktop},
      {"a finger, then a pad button", kDesktopSet, kFinger + "8 pad x\n", kDesktopSet, Dev::kPad},
      {"a finger, then the stick", kDesktopSet, kFinger + "8 pad-axis rightx 0.8\n", kDesktopSet,
       Dev::kPad},
      {"the pad, then a finger", kDesktopSet, "1 pad x\n" + kFinger, kTouchSet, Dev::kTouch},
      {"the pad, then the mouse moved", kDesktopSet, "1 pad x\n6 mouse-move 340 300\n", kDesktopSet,
       Dev::kDesktop},
      {"the pad unplugged after a finger", kDesktopSet, kFinger + "8 pad x\n10 pad-disconnect\n",
       kTouchSet, Dev::kTouch},
      {"a touch set chosen: a finger", kTouchSet, kFinger, kTouchSet, Dev::kTouch},
      {"a touch set chosen: a key", kTouchSet, kFinger + "8 key d\n", kTouchSet, Dev::kTouch},
      {"the move pad's set chosen: a key", 1, kFinger + "8 key d\n", 1, Dev::kTouch},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealBattle b(c.controlType, nullptr);
    ASSERT_NE(b.gui, nullptr);
    b.Play("0 pad-connect\n0 mouse-move 300 300\n", 2);
    b.Play(c.script, 14);
    EXPECT_EQ(b.gui->controlButSetType, c.set);
    for (size_t set = 0; set < b.gui->controlButSets.size(); ++set)
      EXPECT_EQ(b.gui->controlButSets[set]->activeSelf(), static_cast<int>(set) == c.set) << set;
    EXPECT_EQ(DeviceInUse(b.engine.input()), c.device);
  }
}

// The touch that brings the touch set's buttons already presses the one it
// lands on, and the buttons take touches where they are drawn.
TEST(DeviceSwitch, TheFirstTouchPressesTheButtonItLandsOn) {
  RealBattle b(kDesktopSet, nullptr);
  ASSERT_NE(b.gui, nullptr);
  const glm::vec2 jump = b.gui->jumpButGUI->GetScreenRect().center();
  const std::string at =
      std::to_string(static_cast<int>(jump.x)) + " " + std::to_string(static_cast<int>(jump.y));
  b.Play("3 touch-down 1 " + at + "\n", 4);
  ASSERT_EQ(b.gui->controlButSetType, kTouchSet);
  EXPECT_EQ(b.gui->jumpBut, 1) << "the landing is the jump";
  b.Play("0 touch-up 1\n4 touch-down 2 " + at + "\n", 5);
  EXPECT_EQ(b.gui->jumpBut, 1) << "and the next one";
}

}  // namespace
}  // namespace dunmarch
