// The desktop's mouse on menu and window buttons, as desktop toolkits have
// it: the press holds the button with its pressed look, the release inside
// it acts, a press dragged off does nothing, and the button under the
// pointer is lit. A finger keeps the phone's way and acts as it lands.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "platform/core/engine.h"
#include "player/player_controler.h"
#include "presentation/texture_controler.h"
#include "screens/menu_manager.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

// Added to the frame of the first press after a screen or window opens. Later presses in the same
// test use frame 0, because the earlier runs have already outlasted the grace.
constexpr int kSettle = 20;  // past a window's grace at 60 frames a second
// A menu button's colour when it is neither held nor lit. The tests compare it exactly, so even a
// slight leftover tint fails.
const glm::vec4 kAuthored{0.5f, 0.5f, 0.5f, 0.5f};

// Builds one input script line: At(20, "mouse-down", "640 360") gives "20 mouse-down 640 360" and
// a newline, so calls can be joined with +. Frames count from the start of the Play call that gets
// the script.
std::string At(int frame, const char* verb, const std::string& where) {
  return std::to_string(frame) + " " + verb + " " + where + "\n";
}

TEST(ButtonClicks, AMenuButtonActsOnTheReleaseInsideItNotOnThePress) {
  RealScreens s("clicks-release");
  s.Open("menu");
  const std::string option = s.At("butOption");
  // The press lands on frame 20 of 23, which leaves two more held frames in which a button acting
  // on the press would have changed the scene.
  s.Play(At(kSettle, "mouse-down", option), kSettle + 3);
  EXPECT_EQ(s.engine().currentScene(), "menu") << "held: nothing yet";
  MenuManager* m = s.Manager<MenuManager>();
  ASSERT_NE(m, nullptr);
  dm::ScreenPicture* button = s.Picture("butOption");
  EXPECT_EQ(m->heldButton(), button);
  EXPECT_NEAR(button->color().x, TouchScreen::kHeldTint, 1e-6f) << "held looks pressed";
  const TextureControler* faces = button->gameObject().GetComponent<TextureControler>();
  ASSERT_NE(faces, nullptr);
  EXPECT_GT(faces->bePushedInfo, 0) << "and shows its pressed face";
  // The release gets a single frame, so the scene must change within it. The menu's pointers taken
  // above are not used after this.
  s.Play(At(0, "mouse-up", option), 1);
  EXPECT_EQ(s.engine().currentScene(), "option") << "let go inside: it acts";
}

TEST(ButtonClicks, APressDraggedOffTheButtonDoesNothingAndComesBackLit) {
  RealScreens s("clicks-drag-off");
  s.Open("menu");
  MenuManager* m = s.Manager<MenuManager>();
  ASSERT_NE(m, nullptr);
  dm::ScreenPicture* option = s.Picture("butOption");
  const dm::Rect r = option->GetScreenRect();
  // Far below the menu's buttons, on none of them.
  const std::string off = std::to_string(static_cast<int>(r.center().x)) + " 2";
  // Pressed on frame 20 and moved off on 22, with one frame more for the tint to go. The tint
  // follows the pointer while heldButton follows the press, so the two are checked apart.
  s.Play(At(kSettle, "mouse-down", s.At("butOption")) + At(kSettle + 2, "mouse-move", off),
         kSettle + 4);
  EXPECT_NEAR(option->color().x, kAuthored.x, 1e-6f) << "dragged off, it looks up again";
  EXPECT_EQ(m->heldButton(), option) << "but the press still holds it";
  s.Play(At(0, "mouse-move", s.At("butOption")), 2);
  EXPECT_NEAR(option->color().x, TouchScreen::kHeldTint, 1e-6f) << "back on it, pressed again";
  // The move comes a frame before the release, so the pointer is already outside when the button
  // is let go.
  s.Play(At(0, "mouse-move", off) + At(1, "mouse-up", off), 4);
  EXPECT_EQ(s.engine().currentScene(), "menu") << "let go outside: nothing";
  EXPECT_EQ(m->heldButton(), nullptr);
  EXPECT_EQ(option->color(), kAuthored);
  // A press that began off every button and ends on one is no click either.
  s.Play(At(0, "mouse-down", off) + At(1, "mouse-move", s.At("butOption")) +
             At(2, "mouse-up", s.At("butOption")),
         4);
  EXPECT_EQ(s.engine().currentScene(), "menu");
}

TEST(ButtonClicks, TheButtonUnderThePointerIsLitAndOnlyThatOne) {
  RealScreens s("clicks-hover");
  s.Open("menu");
  MenuManager* m = s.Manager<MenuManager>();
  ASSERT_NE(m, nullptr);
  dm::ScreenPicture* start = s.Picture("butStart");
  dm::ScreenPicture* option = s.Picture("butOption");
  s.Play(At(0, "mouse-move", s.At("butStart")), 2);
  EXPECT_EQ(m->litButton(), start);
  EXPECT_NEAR(start->color().x, TouchScreen::kHoverTint, 1e-6f);
  s.Play(At(0, "mouse-move", s.At("butOption")), 2);
  EXPECT_EQ(m->litButton(), option);
  EXPECT_EQ(start->color(), kAuthored) << "the one left goes back to its own colour";
  EXPECT_NEAR(option->color().x, TouchScreen::kHoverTint, 1e-6f);
  // A corner point on neither button: the lit button must become null, not stay at the last one
  // touched.
  s.Play(At(0, "mouse-move", "2 2"), 2);
  EXPECT_EQ(m->litButton(), nullptr);
  EXPECT_EQ(option->color(), kAuthored);
}

TEST(ButtonClicks, AFingerStillActsAsItLandsOnAPhone) {
  RealScreens s("clicks-phone", 0, dm::Platform::kAndroid);
  s.Open("menu");
  // The run ends with the frame the finger lands on, 20 of 0 to 20, so the scene has to change in
  // that same frame.
  s.Play(At(kSettle, "touch-down 1", s.At("butOption")), kSettle + 1);
  EXPECT_EQ(s.engine().currentScene(), "option") << "no lift needed";
}

TEST(ButtonClicks, ABattleWindowsButtonActsOnReleaseAndADragOffCancels) {
  RealScreens s("clicks-battle");
  // Stored before the battle opens, since its first-time help would otherwise stop the time and
  // cover the fight.
  s.store().SetInt("RetardLookPlayTut", 1);
  s.store().SetInt("controlType", 2);
  s.Open("maingame");
  dm::GameObject* mech = s.engine().FindObject("Player");
  ASSERT_NE(mech, nullptr);
  GuiManager* gui = mech->GetComponent<PlayerControler>()->guiManager.get();
  ASSERT_NE(gui, nullptr);
  s.Play("2 key p\n", 4);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  // Cutting the centre to whole pixels shifts it by less than one pixel, so the point stays on the
  // button.
  const glm::vec2 c = gui->resumeGUI->GetScreenRect().center();
  const std::string resume =
      std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y));
  s.Play(At(kSettle, "mouse-down", resume) + At(kSettle + 2, "mouse-move", "2 2") +
             At(kSettle + 3, "mouse-up", "2 2"),
         kSettle + 5);
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "dragged off: still paused";
  // No settling needed: the pause window has been open through the 25 frames of the run before.
  s.Play(At(0, "mouse-down", resume), 2);
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "held: still paused";
  s.Play(At(0, "mouse-up", resume), 1);
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS) << "let go inside: the fight goes on";
}

}  // namespace
}  // namespace dunmarch
