// The battle's windows as a player meets them, in the battle the game
// builds: a window takes only presses that began after it was shown and a
// short grace (a fire click held or repeated into the revive window presses
// nothing there), giving up asks once more, the result waits for a fresh
// press, and each window opens with its own default button highlighted.
#include <gtest/gtest.h>

#include <string>

#include "game/common.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "tests/battle_ui/real_battle.h"

namespace dunmarch {
namespace {

using testing::RealBattle;

std::string At(const dm::Ref<dm::ScreenPicture>& picture) {
  const glm::vec2 c = picture->GetScreenRect().center();
  return std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y));
}

// A click: down on the frame given, up two frames later.
std::string Click(int frame, const std::string& at) {
  return std::to_string(frame) + " mouse-down " + at + "\n" + std::to_string(frame + 2) +
         " mouse-up " + at + "\n";
}

// The mech falls to a blow a robot could give, and the revive lead-in runs
// (one second of game time at 0.3) until the window is up.
void Fall(RealBattle& b) {
  // The shield takes the first blow whole; the second empties the health.
  b.mech->UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
  b.mech->UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
}

void FallAndWaitForTheReviveWindow(RealBattle& b) {
  Fall(b);
  for (int f = 0; f < 400 && GuiManager::controlphase != Common::IS_REVIVE_STATS; ++f) b.Frames(1);
  ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS);
  b.Frames(1);  // the screen sees the window at the start of the next frame
}

constexpr int kGraceFrames = 15;  // 0.25 s at 60 frames a second

TEST(BattleWindowsInPlay, FireClicksRepeatedIntoTheReviveWindowNeverGiveUp) {
  for (const char* button : {"give up", "close"}) {
    SCOPED_TRACE(button);
    RealBattle b(GuiManager::kDesktopControls, {});
    ASSERT_NE(b.mech, nullptr);
    const std::string at =
        std::string(button) == "close" ? At(b.gui->closeGUI) : At(b.gui->returnGUI);
    // The player fires at a robot where the button will be, clicking on
    // and on, through the fall, the lead-in and the window's first moments.
    b.Play(Click(0, at), 4);  // a shot in the fight
    Fall(b);
    int windowFrame = -1;
    std::string script;
    for (int f = 0; f < 400; f += 4) script += Click(f, at);
    dm::ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(script, "clicks", error)) << error;
    for (int f = 0; f < 400; ++f) {
      input.Feed(static_cast<uint64_t>(f), b.engine.input());
      b.engine.RunFrame(RealBattle::kFrame);
      if (windowFrame < 0 && GuiManager::controlphase == Common::IS_REVIVE_STATS) windowFrame = f;
      ASSERT_NE(GuiManager::controlphase, Common::RESULT_STATS)
          << "frame " << f << " (window up since " << windowFrame << "): a click gave up";
      if (windowFrame >= 0 && f < windowFrame + kGraceFrames - 1) {
        ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS)
            << "frame " << f << ": a click in the window's first moments pressed it";
      }
    }
    EXPECT_GE(windowFrame, 0);
  }
}

TEST(BattleWindowsInPlay, GivingUpAsksOnceMoreInEitherLanguage) {
  const struct {
    int lang;
    const char* title;
  } kCases[] = {{0, "GIVE UP THE BATTLE?"}, {1, "放弃这场战斗？"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    RealBattle b(GuiManager::kDesktopControls,
                 [&](dm::KeyValueStore& store) { store.SetInt("langType", c.lang); });
    FallAndWaitForTheReviveWindow(b);
    b.Frames(kGraceFrames);
    b.Play(Click(0, At(b.gui->returnGUI)), 4);
    ASSERT_EQ(GuiManager::controlphase, Common::IS_GIVEUP_STATS) << "give up asks first";
    ASSERT_TRUE(b.gui->giveUpGroup->activeInHierarchy());
    dm::GameObject* title = b.engine.FindObject("giveUpTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<dm::ScreenText>()->text(), c.title);
    EXPECT_EQ(b.gui->padFocus(), b.gui->giveUpNoGUI.get()) << "the default keeps fighting";
    b.Frames(kGraceFrames);
    b.Play(Click(0, At(b.gui->giveUpNoGUI)), 4);
    EXPECT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS) << "no goes back to the window";
    EXPECT_FALSE(b.gui->giveUpGroup->activeInHierarchy());
    b.Frames(kGraceFrames);
    b.Play(Click(0, At(b.gui->closeGUI)), 4);
    ASSERT_EQ(GuiManager::controlphase, Common::IS_GIVEUP_STATS) << "the close button asks too";
    b.Frames(kGraceFrames);
    b.Play(Click(0, At(b.gui->giveUpYesGUI)), 4);
    ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
    // The result waits for a fresh press: one at once goes nowhere.
    b.Play(Click(0, "640 360"), 4);
    EXPECT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
    b.Frames(kGraceFrames);
    b.Play(Click(0, "640 360"), 4);
    EXPECT_NE(GuiManager::controlphase, Common::RESULT_STATS) << "a fresh press goes on";
  }
}

TEST(BattleWindowsInPlay, EachWindowOpensWithItsOwnDefaultHighlighted) {
  RealBattle b(GuiManager::kDesktopControls, {});
  b.Play("0 key escape\n", 3);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_EQ(b.gui->padFocus(), b.gui->resumeGUI.get());
  // Down to EXIT, then Enter: the confirmation opens on its own default,
  // not on EXIT behind it.
  b.Frames(kGraceFrames);
  b.Play("0 key down\n2 key return\n", 4);
  ASSERT_EQ(GuiManager::controlphase, Common::IS_EXIT_STATS);
  EXPECT_EQ(b.gui->padFocus(), b.gui->exitYesGUI.get());
  b.Play("0 key escape\n2 key escape\n", 4);
  ASSERT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  FallAndWaitForTheReviveWindow(b);
  EXPECT_EQ(b.gui->padFocus(), b.gui->reviveGUI.get());
  // Enter in the window's first moments does nothing; after them it revives.
  b.Play("0 key return\n", 2);
  EXPECT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS);
  b.Frames(kGraceFrames);
  b.Play("0 key return\n", 2);
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
}

void FirstBattle(dm::KeyValueStore& store) {
  store.SetInt("RetardLookPlayTut", 0);
}

TEST(BattleWindowsInPlay, TheHelpHoldsTheBattleWhateverOpensAndClosesOverIt) {
  RealBattle b(GuiManager::kDesktopControls, FirstBattle, 0, GlobalData::kSurviveMode);
  ASSERT_TRUE(b.gui->helpShower->enabled());
  const float start = b.engine.time().time();
  b.Play("30 key escape\n", 60);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "the pause opens over the help";
  EXPECT_FALSE(b.gui->helpShower->enabled());
  b.Play("30 key escape\n", 60);
  ASSERT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_TRUE(b.gui->helpShower->enabled()) << "resuming goes back to the help";
  b.Play("0 focus-lost\n20 focus-gained\n40 key p\n", 60);  // away, back, resumed
  EXPECT_TRUE(b.gui->helpShower->enabled());
  b.Play("", 60);
  EXPECT_EQ(b.engine.time().time(), start) << "the survive clock stood still behind the help";
  b.Play("0 key return\n", 2);
  EXPECT_EQ(b.gui->helpIndex, 1);
  b.Play("20 key space\n", 22);
  EXPECT_FALSE(b.gui->helpShower->enabled());
  b.Play("", 60);
  EXPECT_NEAR(b.engine.time().time() - start, 1.0f, 0.1f) << "closed, the battle runs";
}

// Each way of pausing over the help, each way of resuming, and a window
// opened and closed over the pause: the pause window opens over the page,
// the page comes back, and the battle behind stays still throughout.
TEST(BattleWindowsInPlay, EveryPauseOverTheHelpKeepsTheBattleStill) {
  const struct {
    const char* name;
    const char* pause;
    const char* between;  // played in the pause, ending in `phase`
    int phase;
    const char* resume;
  } kCases[] = {
      {"Escape", "0 key escape\n", "", Common::PAUSED_STATS, "0 key escape\n"},
      {"P", "0 key p\n", "", Common::PAUSED_STATS, "0 key p\n"},
      {"pad Start", "0 pad-connect\n1 pad start\n", "", Common::PAUSED_STATS, "0 pad start\n"},
      {"focus lost, then B", "0 focus-lost\n10 focus-gained\n", "", Common::PAUSED_STATS,
       "0 pad-connect\n1 pad b\n"},
      {"pad unplugged, then Escape", "0 pad-connect\n2 pad-disconnect\n", "", Common::PAUSED_STATS,
       "0 key escape\n"},
      {"the exit question over the pause", "0 key escape\n", "0 key down\n2 key return\n",
       Common::IS_EXIT_STATS, "0 key escape\n30 key escape\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealBattle b(GuiManager::kDesktopControls, FirstBattle, 0, GlobalData::kSurviveMode);
    ASSERT_TRUE(b.gui->helpShower->enabled());
    const float start = b.engine.time().time();
    b.Play(c.pause, 30);
    ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
    EXPECT_FALSE(b.gui->helpShower->enabled()) << "the pause window is on top";
    b.Play(c.between, 30);
    ASSERT_EQ(GuiManager::controlphase, c.phase);
    b.Play(c.resume, 60);
    ASSERT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
    EXPECT_TRUE(b.gui->helpShower->enabled()) << "the page is back";
    b.Play("", 60);
    EXPECT_EQ(b.engine.time().time(), start) << "the battle stood still behind the help";
    EXPECT_EQ(b.engine.time().timeScale(), 0.0f);
  }
}

TEST(BattleWindowsInPlay, TheHelpTurnsAndClosesWithEachControl) {
  const struct {
    const char* name;
    const char* script;  // one press, 20 frames after the page showed
  } kCases[] = {{"enter", "20 key return\n"},
                {"space", "20 key space\n"},
                {"pad A", "0 pad-connect\n20 pad a\n"},
                {"click", "20 mouse-down 300 300\n22 mouse-up 300 300\n"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealBattle b(GuiManager::kDesktopControls, FirstBattle);
    b.Play(c.script, 26);
    EXPECT_EQ(b.gui->helpIndex, 1) << "the first press turns the page";
    b.Play(c.script, 26);
    EXPECT_FALSE(b.gui->helpShower->enabled()) << "the second closes the help";
    EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  }
}

// The help shows the controls the player is using: the pad once a pad was
// the last thing pressed, keys and mouse with the desktop set, the touch
// controls otherwise; the page changes as soon as the device does.
TEST(BattleWindowsInPlay, TheHelpShowsTheControlsOfTheDeviceInUse) {
  const struct {
    const char* name;
    int controlType;
    int lang;
    const char* script;
    const char* page;
  } kCases[] = {
      {"desktop set", GuiManager::kDesktopControls, 0, "", "help_page1_desktop_en"},
      {"desktop set in Chinese", GuiManager::kDesktopControls, 1, "", "help_page1_desktop_zh"},
      {"touch set", 0, 0, "", "help_page1_en"},
      {"second touch set", 1, 1, "", "help_page1_zh"},
      {"stick pushed", GuiManager::kDesktopControls, 0, "0 pad-connect\n2 pad-axis leftx -0.9\n",
       "help_page1_pad_en"},
      {"stick inside its dead zone", GuiManager::kDesktopControls, 0,
       "0 pad-connect\n2 pad-axis leftx 0.2\n", "help_page1_desktop_en"},
      {"pad on the touch set", 0, 1, "0 pad-connect\n2 pad-down x\n4 pad-up x\n",
       "help_page1_pad_zh"},
      {"a key after the pad", GuiManager::kDesktopControls, 0,
       "0 pad-connect\n2 pad-down x\n4 pad-up x\n8 key left\n", "help_page1_desktop_en"},
      {"a touch after the pad", 0, 0,
       "0 pad-connect\n2 pad-down x\n4 pad-up x\n8 touch-down 1 5 5\n", "help_page1_en"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealBattle b(c.controlType, [&](dm::KeyValueStore& store) {
      FirstBattle(store);
      store.SetInt("langType", c.lang);
    });
    b.Play(c.script, 12);
    ASSERT_TRUE(b.gui->helpShower->enabled());
    EXPECT_EQ(b.gui->helpIndex, 0);
    const std::string& shown = b.gui->helpShower->texture()->name();
    EXPECT_NE(shown.find(std::string("/") + c.page + "."), std::string::npos) << shown;
  }
}

TEST(BattleWindowsInPlay, TheSecondHelpPageIsThePadsOnceThePadTurnedIt) {
  RealBattle b(GuiManager::kDesktopControls, FirstBattle);
  b.Play("0 pad-connect\n20 pad a\n", 26);
  ASSERT_EQ(b.gui->helpIndex, 1);
  const std::string& shown = b.gui->helpShower->texture()->name();
  EXPECT_NE(shown.find("/help_page2_pad_en."), std::string::npos) << shown;
}

}  // namespace
}  // namespace dunmarch
