// A box or window shown over a menu screen takes every touch, key and pad
// button: nothing behind it is pressed or highlighted, and a press only
// counts once the box has been up a moment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screens/level_select_manager.h"
#include "screens/menu_manager.h"
#include "screens/option_manager.h"
#include "screens/upgrade_manager.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

// Plays short input scripts against the game's real screens to see who receives a press while a
// box, help or page lies on top. Each script line starts with a frame number counted from the
// start of its own Play call, and the second argument is how many frames to run. Input meant for a
// freshly opened box is sent from this frame on, so that a press without effect is not merely one
// that came too early. Most tests end by showing that the input works again or that the page
// closes.
constexpr int kGraceFrames = 15;  // 0.25 s at 60 frames a second

// The finger lifts two frames after it lands, so the frames played must reach past that. Each line
// ends in a newline, as the script is read by lines.
std::string Tap(int frame, const std::string& at) {
  return std::to_string(frame) + " touch-down 1 " + at + "\n" + std::to_string(frame + 2) +
         " touch-up 1 " + at + "\n";
}

TEST(WindowTouches, TheShopsRefusalBoxTakesTheTapOverTheMoneyButton) {
  RealScreens s("shop-box", 0, dm::Platform::kAndroid);
  s.store().SetInt("money", 8440);
  // No gems, so the tap on the gem button must be refused and open the box.
  s.store().SetInt("gem", 0);
  s.store().SetInt("gunHave0", 1);
  s.store().SetInt("gunUpgrade1Level0", 1);
  s.Open("upgrade");
  // An empty script, run just to let the screen start.
  s.Play("", 3);
  UpgradeManager* u = s.Manager<UpgradeManager>();
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->gunIconSelect, 0) << "the mech's own page: armour and shield";
  const std::string gems = s.At("upgradeWithGemBut1");
  const std::string money = s.At("upgradeWithMoneyBut1");
  s.Play(Tap(0, gems), 4);
  ASSERT_TRUE(u->upgradeWithGemBut1->isActiveAndEnabled());
  ASSERT_TRUE(u->tips->activeInHierarchy()) << "not enough gems";
  // The finger lifts at frame 15 + 2 = 17, within the 19 frames played.
  s.Play(Tap(kGraceFrames, money), kGraceFrames + 4);
  EXPECT_FALSE(u->tips->activeInHierarchy()) << "the tap closes the box";
  EXPECT_EQ(u->money, 8440) << "and buys nothing behind it";
  EXPECT_EQ(u->gunUpgrade1Level[0], 1);
  // The same tap at the same place, which shows that it was the box and not a wrong position that
  // stopped the purchase before.
  s.Play(Tap(0, money), 4);
  EXPECT_EQ(u->gunUpgrade1Level[0], 2) << "with the box gone the button buys";
  // The price comes from the game's own data, so just a drop is checked.
  EXPECT_LT(u->money, 8440);
}

TEST(WindowTouches, TheLevelSelectsHelpTakesTheKeysNotTheButtonsBehindIt) {
  RealScreens s("level-help");
  // With 0 here the help opens by itself; the mode test sets 1 to keep it away.
  s.store().SetInt("RetardLookLevelTut", 0);
  s.Open("levelselect");
  LevelSelectManager* l = s.Manager<LevelSelectManager>();
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(l->helpShower->isActiveAndEnabled());
  // Noted before any key is sent, so a press that reached a level button behind the help would
  // show as a change.
  const int level = LevelSelectManager::curLevel;
  // Sent after the waiting time, so the missing highlight is due to the help and not to an early
  // key.
  s.Play(std::to_string(kGraceFrames) + " key right\n", kGraceFrames + 2);
  EXPECT_EQ(l->padFocus(), nullptr) << "no button behind the help is highlighted";
  s.Play("0 key return\n", 2);
  EXPECT_EQ(l->helpIndex, 1) << "Enter turns the page";
  EXPECT_TRUE(l->helpShower->isActiveAndEnabled());
  // The turned page is given the full waiting time again before the key that closes it.
  s.Play(std::to_string(kGraceFrames) + " key space\n", kGraceFrames + 2);
  EXPECT_FALSE(l->helpShower->isActiveAndEnabled()) << "Space closes the help";
  EXPECT_EQ(LevelSelectManager::curLevel, level) << "and no button behind it was pressed";
  s.Play("0 key right\n", 2);
  EXPECT_NE(l->padFocus(), nullptr) << "with the help gone the keys reach the screen";
}

TEST(WindowTouches, TheModeChoiceOpensOnItsFirstModeNotOnPlayBehindIt) {
  RealScreens s("mode-choice");
  s.store().SetInt("RetardLookLevelTut", 1);
  s.Open("levelselect");
  LevelSelectManager* l = s.Manager<LevelSelectManager>();
  ASSERT_NE(l, nullptr);
  s.Play("0 key right\n", 2);  // a highlight on the screen behind
  // Without a highlight on the screen behind, the last check could not show that the choice takes
  // it over.
  ASSERT_NE(l->padFocus(), nullptr);
  s.Play(std::to_string(kGraceFrames) + " mouse-down " + s.At("playBut") + "\n" +
             std::to_string(kGraceFrames + 1) + " mouse-up " + s.At("playBut") + "\n",
         kGraceFrames + 4);
  ASSERT_TRUE(l->modeGroup->activeInHierarchy());
  EXPECT_EQ(l->padFocus(), l->modeBut[0].get());
}

TEST(WindowTouches, TheCreditsPageHoldsTheKeysOfTheMenuBehindIt) {
  RealScreens s("credits");
  s.Open("menu");
  MenuManager* m = s.Manager<MenuManager>();
  ASSERT_NE(m, nullptr);
  s.Play(std::to_string(kGraceFrames) + " mouse-down " + s.At("butCredit") + "\n" +
             std::to_string(kGraceFrames + 1) + " mouse-up " + s.At("butCredit") + "\n",
         kGraceFrames + 3);
  ASSERT_TRUE(m->creditOn);
  // An arrow key would normally light a button of the menu; the credits have none, so the
  // highlight has to stay empty.
  s.Play(std::to_string(kGraceFrames) + " key down\n", kGraceFrames + 2);
  EXPECT_EQ(m->padFocus(), nullptr);
  s.Play("0 key return\n", 2);
  EXPECT_FALSE(m->creditOn) << "Enter closes the credits";
}

// The arrows walk the keys' highlight to `button`, each step toward it.
void WalkHighlightTo(RealScreens& s, const TouchScreen& screen, const dm::ScreenPicture* button) {
  // The first arrow only brings up a highlight to start from.
  s.Play("0 key down\n", 2);
  // The limit of 30 steps ends the walk if the arrows go in circles. This helper reports nothing
  // itself, so the caller has to check where the highlight ended.
  for (int step = 0; step < 30 && screen.padFocus() != button; ++step) {
    const dm::ScreenPicture* focus = screen.padFocus();
    if (focus == nullptr) return;
    const glm::vec2 to = button->GetScreenRect().center() - focus->GetScreenRect().center();
    // The larger distance decides and a tie goes sideways; y grows upwards. A button 40 to the
    // right and 100 below gives "down".
    const char* key = std::abs(to.y) > std::abs(to.x) ? (to.y > 0 ? "up" : "down")
                                                      : (to.x > 0 ? "right" : "left");
    s.Play(std::string("0 key ") + key + "\n", 2);
  }
}

// Each page a menu screen opens over itself, opened by the keys: it shows
// its own default highlighted (the button Enter presses, none on a page
// without buttons), never the button behind that opened it, and Enter then
// closes it.
TEST(WindowTouches, EveryMenuPageOpensOnItsOwnDefaultNotOnTheButtonBehind) {
  const struct {
    const char* scene;
    const char* button;
    const char* page;
    const char* byDefault;  // "" for none
  } kCases[] = {{"menu", "butCredit", "pageCredit", ""},
                {"menu", "butLeader", "pageRanks", ""},
                {"menu", "butAchv", "pageMedals", ""},
                {"option", "butSettings", "pageSettings", "butSettingsDone"},
                {"option", "butKeys", "pageKeys", "butKeysBack"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    RealScreens s(std::string("window-") + c.page);
    s.Open(c.scene);
    // The scene holds one of the two managers, so a null from the first lookup means that this is
    // the option screen.
    TouchScreen* screen = s.Manager<MenuManager>();
    if (screen == nullptr) screen = s.Manager<OptionManager>();
    ASSERT_NE(screen, nullptr);
    dm::ScreenPicture* button = s.Picture(c.button);
    ASSERT_NE(button, nullptr);
    WalkHighlightTo(s, *screen, button);
    // Enter presses whatever is highlighted, so a walk that ended elsewhere would open the wrong
    // page or none.
    ASSERT_EQ(screen->padFocus(), button);
    s.Play("0 key return\n", 3);
    dm::GameObject* page = s.Object(c.page);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->activeInHierarchy());
    // The first character tells an empty name from a real one; a page without buttons must leave
    // the highlight null.
    dm::ScreenPicture* expected = *c.byDefault != 0 ? s.Picture(c.byDefault) : nullptr;
    EXPECT_EQ(screen->padFocus(), expected)
        << (screen->padFocus() != nullptr ? screen->padFocus()->gameObject().name() : "nothing");
    // On a page with a default this Enter presses that button; on the others it closes the page
    // directly.
    s.Play(std::to_string(kGraceFrames) + " key return\n", kGraceFrames + 3);
    EXPECT_FALSE(page->activeInHierarchy()) << "Enter closes the page";
  }
}

}  // namespace
}  // namespace dunmarch
