// Menu screens speak of the device in hand: the level select's help pages
// and every "Tap..." line show the keys and mouse with the desktop set, the
// pad once a pad was the last thing pressed, the touch controls otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle_ui/battle_hud_layout.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "scenes/screen_layout.h"
#include "screens/change_scene.h"
#include "screens/level_select_manager.h"
#include "screens/upgrade_manager.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

// Plays scripted input into the real screens and checks which help picture or wording is up for
// the device in hand. RealScreens opens a scene and Play feeds it a script whose lines begin with
// a frame number, then runs the given number of frames. Stored settings are written before Open,
// so the screen starts from them, and a script has to fit inside the frames played. One test works
// on the content files instead, gathering the texts of the screens and of the battle into one list
// and checking their wordings.
constexpr int kGraceFrames = 15;  // 0.25 s at 60 frames a second
// Both numbers are values of the stored "controlType", written before a screen opens.
constexpr int kTouchSet = 0;
constexpr int kDesktopSet = 2;

// A picture without a texture gives an empty name, so the search for a page name fails with a
// message instead of following a null pointer.
std::string FaceOf(const dm::Ref<dm::ScreenPicture>& picture) {
  return picture->texture() != nullptr ? picture->texture()->name() : "";
}

TEST(DeviceHelp, TheLevelSelectsHelpShowsTheControlsInUseOnBothPages) {
  const struct {
    const char* name;
    int controlType;
    int lang;
    const char* before;  // played once the page is up, before any check
    const char* page1;
    const char* page2;
  } kCases[] = {
      {"desktop set", kDesktopSet, 0, "", "help1_desktop_en", "help2_desktop_en"},
      {"desktop set in Chinese", kDesktopSet, 1, "", "help1_desktop_zh", "help2_desktop_zh"},
      {"touch set", kTouchSet, 0, "", "help1_en", "help2_en"},
      {"pad on the desktop set", kDesktopSet, 0, "0 pad-connect\n2 pad-axis lefty 0.9\n",
       "help1_pad_en", "help2_pad_en"},
      {"pad on the touch set", kTouchSet, 1, "0 pad-connect\n2 pad-axis lefty 0.9\n",
       "help1_pad_zh", "help2_pad_zh"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealScreens s("device-help", c.lang);
    // Zero means the help has not been seen yet, so opening the level select puts its first page
    // up.
    s.store().SetInt("RetardLookLevelTut", 0);
    s.store().SetInt("controlType", c.controlType);
    s.Open("levelselect");
    LevelSelectManager* l = s.Manager<LevelSelectManager>();
    ASSERT_NE(l, nullptr);
    s.Play(c.before, 4);
    ASSERT_TRUE(l->helpShower->isActiveAndEnabled());
    // The slash and the dot pin the whole file name: "/help1_en." cannot be met by a longer name
    // that merely contains help1_en.
    EXPECT_NE(FaceOf(l->helpShower).find(std::string("/") + c.page1 + "."), std::string::npos)
        << FaceOf(l->helpShower);
    // The pad's A turns a pad player's page, Space a desktop player's, a
    // click (the touch set on a desktop) a touch player's.
    const bool pad = std::string(c.before).find("pad") != std::string::npos;
    const std::string turn = pad                            ? "pad a"
                             : c.controlType == kDesktopSet ? "key space"
                                                            : "mouse-down 640 360";
    // The turn waits out the grace. A pad case becomes "15 pad a" and is played for 19 frames,
    // which leaves a few frames for the page to change.
    std::string script = std::to_string(kGraceFrames) + " " + turn + "\n";
    // A click needs its release too: down at frame 15, up at 17, both inside the 19 frames played.
    if (!pad && c.controlType != kDesktopSet)
      script += std::to_string(kGraceFrames + 2) + " mouse-up 640 360\n";
    s.Play(script, kGraceFrames + 4);
    ASSERT_EQ(l->helpIndex, 1);
    EXPECT_NE(FaceOf(l->helpShower).find(std::string("/") + c.page2 + "."), std::string::npos)
        << FaceOf(l->helpShower);
  }
}

TEST(DeviceHelp, AShownTapLineIsRewordedTheMomentTheDeviceChanges) {
  // The test starts on a phone with the touch set, so the first wording seen is the touch one.
  RealScreens s("device-words", 0, dm::Platform::kAndroid);
  s.store().SetInt("controlType", kTouchSet);
  s.store().SetInt("money", 8440);
  // No gems but an owned weapon: the gem upgrade is refused, and that refusal puts up the tips
  // with the line under test.
  s.store().SetInt("gem", 0);
  s.store().SetInt("gunHave0", 1);
  s.Open("upgrade");
  s.Play("", 3);
  UpgradeManager* u = s.Manager<UpgradeManager>();
  ASSERT_NE(u, nullptr);
  const std::string gems = s.At("upgradeWithGemBut1");
  s.Play("0 touch-down 1 " + gems + "\n2 touch-up 1 " + gems + "\n", 4);
  ASSERT_TRUE(u->tips->activeInHierarchy()) << "not enough gems";
  dm::GameObject* hint = s.engine().FindObject("tipsHint");
  ASSERT_NE(hint, nullptr);
  // Held by reference across the plays below, so the checks read the object already on the screen
  // and the words have to change in place.
  const dm::ScreenText& text = *hint->GetComponent<dm::ScreenText>();
  EXPECT_EQ(text.text(), "Tap to go on");
  // X changes the device without answering the line, which asks for A, so the tips stay up to be
  // read.
  s.Play("0 pad-connect\n1 pad-down x\n3 pad-up x\n", 4);
  EXPECT_EQ(text.text(), "Press A to go on");
  // Read one frame after the finger goes down and before it lifts: the press alone has to change
  // the words.
  s.Play("0 touch-down 2 5 5\n", 1);
  EXPECT_EQ(text.text(), "Tap to go on") << "a finger takes over from the pad";
}

// Every line any screen or the battle shows that tells the player to tap
// has a desktop wording that clicks and a pad wording that presses.
TEST(DeviceHelp, EveryTapLineInTheContentHasAClickAndAPressWording) {
  // One shape for a screen's text and a battle text, so both pass the same checks. Each wording is
  // a pair, English at 0 and Chinese at 1.
  struct Line {
    std::string where;
    std::array<std::string, 2> touch;
    bool worded;
    ByDevice<std::string> words;
  };
  std::vector<Line> lines;
  namespace fs = std::filesystem;
  for (const auto& file : fs::directory_iterator(ContentPath("screens"))) {
    if (file.path().extension() != ".json") continue;
    // The raw file is looked at first because ScreenLayout::Load is asserted to succeed, and a
    // table in the same folder has to be passed over before that.
    nlohmann::json doc;
    dm::ContentCheck peek;
    ASSERT_TRUE(dm::LoadJsonFile(file.path().string(), "screen", doc, peek));
    if (!doc.contains("texts")) continue;  // a table, not a screen
    ScreenLayout layout;
    dm::ContentCheck check;
    ASSERT_TRUE(
        ScreenLayout::Load(file.path().string(), file.path().filename().string(), layout, check))
        << check.Report();
    for (const ScreenTextEntry& t : layout.texts)
      lines.push_back({file.path().filename().string() + " " + t.id, t.text, t.worded, t.words});
  }
  BattleHudLayout hud;
  dm::ContentCheck check;
  ASSERT_TRUE(BattleHudLayout::Load(ContentPath("ui/battle_hud.json"), hud, check))
      << check.Report();
  for (const HudText& t : hud.texts)
    lines.push_back({"battle_hud.json " + t.id, t.text, t.worded, t.words});
  // An empty list would let the loop below pass without checking a line.
  ASSERT_GT(lines.size(), 20u);

  // True once one of the words occurs in the text. The search minds case, hence the three
  // spellings of a word in the calls below.
  auto says = [](const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words) {
      if (text.find(w) != std::string::npos) return true;
    }
    return false;
  };
  int tapLines = 0;
  for (const Line& l : lines) {
    if (!says(l.touch[0], {"Tap", "tap", "TAP"})) continue;
    ++tapLines;
    SCOPED_TRACE(l.where);
    // An assert, so the test stops here rather than judge wordings that were not given.
    ASSERT_TRUE(l.worded) << "\"" << l.touch[0] << "\" has no desktop or pad wording";
    const auto& desktop = l.words[static_cast<size_t>(ControlDevice::kDesktop)];
    const auto& pad = l.words[static_cast<size_t>(ControlDevice::kPad)];
    EXPECT_FALSE(says(desktop[0], {"Tap", "tap", "TAP"})) << desktop[0];
    // Desktop words may name a click or a key press; the pad's words below have to say press.
    EXPECT_TRUE(says(desktop[0], {"Click", "click", "CLICK", "Press", "press", "PRESS"}))
        << desktop[0];
    EXPECT_FALSE(says(desktop[1], {"点击"})) << desktop[1] << ": a tap, not a click";
    EXPECT_TRUE(says(pad[0], {"Press", "PRESS"})) << pad[0];
    EXPECT_FALSE(says(pad[0], {"Tap", "tap", "TAP", "Click", "click", "CLICK"})) << pad[0];
    // The pad's Chinese may use neither the word for a tap nor the one for a click.
    EXPECT_FALSE(says(pad[1], {"点击", "单击"})) << pad[1];
  }
  EXPECT_GE(tapLines, 8) << "the screens' and the battle's tap lines were all found";
}

// The title's language choice and welcome by pad, as its words promise.
TEST(DeviceHelp, TheTitlesLanguageAndWelcomeTakeThePadAsTheirWordsSay) {
  RealScreens s("title-pad");
  s.Open("title_language");
  s.Play("0 pad-connect\n2 pad dpright\n", 4);
  ChangeScene* title = s.Manager<ChangeScene>();
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->padFocus(), nullptr) << "the d-pad highlights a language";
  // The first press right put the highlight on the first button; this one moves it to the second,
  // and A at frame 2 picks it.
  s.Play("0 pad dpright\n2 pad a\n", 4);
  ASSERT_EQ(title->controlPhase, ChangeScene::kWelcome);
  EXPECT_EQ(GlobalData::langType, 1) << "the second button is Chinese";
  dm::ScreenText* welcome = s.Text("welcomeText");
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->text(), "前线在等待。按 A 开始。");
  // The welcome has its grace as well, so A comes at frame 15 of the 18 played.
  s.Play(std::to_string(kGraceFrames) + " pad a\n", kGraceFrames + 3);
  EXPECT_EQ(s.engine().currentScene(), "menu");
}

}  // namespace
}  // namespace dunmarch
