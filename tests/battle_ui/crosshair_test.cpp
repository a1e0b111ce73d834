// The desktop set's crosshair: it follows the mouse while the fight takes
// it, with the system's arrow hidden, and gives the arrow back in every
// window, with the pad in hand, with the touch sets and in the menus.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/crosshair.h"
#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

// Returns null when the object or its component is absent, so callers assert on it. Call it after
// Open, and look it up again after another scene is opened.
Crosshair* FindCrosshair(RealScreens& s) {
  dm::GameObject* o = s.engine().FindObject("crosshair");
  return o == nullptr ? nullptr : o->GetComponent<Crosshair>();
}

TEST(Crosshair, FollowsTheMouseInTheFightAndGivesTheArrowBackInWindowsAndMenus) {
  RealScreens s("crosshair-desktop");
  s.store().SetInt("RetardLookPlayTut", 1);
  s.store().SetInt("controlType", GuiManager::kDesktopControls);
  s.Open("maingame");
  Crosshair* c = FindCrosshair(s);
  ASSERT_NE(c, nullptr);
  const dm::AppServices& app = s.engine().app();
  // An empty script plays two frames without an event, so the pointer's position is still unknown.
  s.Play("", 2);
  EXPECT_FALSE(c->shown()) << "the window has not said where the pointer is yet";
  s.Play("0 mouse-move 412 287\n", 2);
  ASSERT_TRUE(c->shown());
  EXPECT_FALSE(app.systemPointerShown());
  // The picture has to be centred on the pointer, within half a pixel, and not have a corner
  // there.
  const dm::Rect r = c->gameObject().GetComponent<dm::ScreenPicture>()->GetScreenRect();
  EXPECT_NEAR(r.center().x, 412.0f, 0.5f);
  EXPECT_NEAR(r.center().y, 287.0f, 0.5f);
  EXPECT_GT(r.width, 8.0f);

  s.Play("0 key p\n", 2);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_FALSE(c->shown()) << "a window takes the arrow";
  EXPECT_TRUE(app.systemPointerShown());
  s.Play("0 key p\n", 2);
  EXPECT_TRUE(c->shown()) << "the fight again";

  // The events fall on frames 0, 1 and 2, so four frames are played to take in the release as
  // well.
  s.Play("0 pad-connect\n1 pad-down a\n2 pad-up a\n", 4);
  EXPECT_FALSE(c->shown()) << "the pad in hand aims by its stick";
  EXPECT_TRUE(app.systemPointerShown());
  s.Play("0 key d\n", 2);
  EXPECT_TRUE(c->shown()) << "the keys again";

  // From here the test reads only the app, not c, which belongs to the battle scene.
  s.Open("menu");
  EXPECT_TRUE(app.systemPointerShown()) << "the menus have the arrow";
}

TEST(Crosshair, TheTouchSetsHaveNone) {
  RealScreens s("crosshair-touch-set");
  s.store().SetInt("RetardLookPlayTut", 1);
  s.store().SetInt("controlType", 0);
  s.Open("maingame");
  Crosshair* c = FindCrosshair(s);
  // The component exists with the touch sets too; what differs is that it never shows and leaves
  // the system's arrow alone, even after the mouse has moved.
  ASSERT_NE(c, nullptr);
  s.Play("0 mouse-move 412 287\n", 3);
  EXPECT_FALSE(c->shown());
  EXPECT_TRUE(s.engine().app().systemPointerShown());
}

}  // namespace
}  // namespace dunmarch
