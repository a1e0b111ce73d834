// The menu screens at the window sizes players use, from the smallest window
// to 4K and a 4:3 one, in English and Chinese, built from their real layouts and content:
// every page of every screen with every text it can show (each level's
// names, each weapon's panel, owned or locked, the largest counts), each
// text inside its panel or button and everything inside the window; a click
// at a scaled button's centre presses it, the keyboard's highlight frames
// the button it stands on, and small buttons keep a finger-sized hit area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "controls/control_bindings.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_check.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "scenes/game_setup.h"
#include "scenes/screen_layout.h"
#include "screens/level_select_manager.h"
#include "screens/option_manager.h"
#include "screens/upgrade_manager.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/layout_checks.h"
#include "tests/support/window_grace.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;
using K = dm::InputEvent::Kind;

// CheckPage uses this to tell a text's group that is itself a picture, and so has edges to stay
// within, from one that merely holds objects together.
bool IsPicture(const ScreenLayout& layout, const std::string& id) {
  for (const ScreenPictureEntry& p : layout.pictures) {
    if (p.id == id) return true;
  }
  return false;
}

class ScreenScaling : public ::testing::TestWithParam<std::tuple<glm::ivec2, int>> {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    std::tie(size_, lang_) = GetParam();
    // A folder of each test's own: ctest runs them side by side, and the
    // store takes its file for itself.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    folder_ = fs::temp_directory_path() /
              ("dm-scaling-" + test + "-" + std::to_string(size_.x) + "-" + std::to_string(lang_));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine_ = std::make_unique<dm::Engine>();
    engine_->random().Seed(7);
    dm::AppConfig config;
    config.locale = "en_GB.UTF-8";
    config.dataFolder = folder_.string();
    config.screenSize = size_;
    engine_->SetApp(std::make_unique<dm::AppServices>(config));
    engine_->SetStore(dm::KeyValueStore::Open((folder_ / "progress.db").string()));
    store().SetInt("controlType", 0);
    store().SetInt(SavedKeys::kLangType, lang_);
    const dm::GameSetup setup = MakeGameSetup();
    std::string error;
    ASSERT_TRUE(setup.setUp(*engine_, dm::LaunchOptions{}, error)) << error;
    where_ = std::to_string(size_.x) + "x" + std::to_string(size_.y) +
             (lang_ == 1 ? " Chinese" : " English");
  }
  void TearDown() override {
    engine_.reset();
    ResetClassWideState();
    fs::remove_all(folder_);
  }

  dm::KeyValueStore& store() { return engine_->store(); }
  void Frame() { engine_->RunFrame(1.0f / 60.0f); }

  // The frame after the load lets the new screen run once before its rectangles and texts are
  // read. The load replaces the old screen, so pointers taken before this call are out of date.
  void Open(const std::string& scene) {
    engine_->LoadSceneNow(scene);
    Frame();
  }
  // Reads the layout a second time, apart from the running screen, to get the list of ids to
  // check. A load error is reported but does not stop the test.
  static ScreenLayout Layout(const std::string& file) {
    ScreenLayout layout;
    dm::ContentCheck check;
    EXPECT_TRUE(ScreenLayout::Load(ContentPath("screens/" + file + ".json"), file, layout, check))
        << check.Report();
    return layout;
  }
  dm::GameObject* Object(const std::string& id) {
    dm::GameObject* root = engine_->FindObject("Screen");
    return root == nullptr ? nullptr : Descendant(*root, id);
  }
  dm::ScreenPicture* Picture(const std::string& id) {
    dm::GameObject* o = Object(id);
    return o == nullptr ? nullptr : o->GetComponent<dm::ScreenPicture>();
  }
  // The screen's manager sits on the root object itself, not on a child, so no search by id is
  // needed.
  template <typename T>
  T* Manager() {
    dm::GameObject* root = engine_->FindObject("Screen");
    return root == nullptr ? nullptr : root->GetComponent<T>();
  }

  void Click(glm::vec2 at) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    for (K kind : {K::kMouseDown, K::kMouseUp}) {
      dm::InputEvent e;
      e.kind = kind;
      e.position = at;
      engine_->input().Push(e);
      Frame();
    }
  }
  void Key(const std::string& name) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    dm::InputEvent e;
    e.kind = K::kKeyDown;
    e.key = name;
    engine_->input().Push(e);
    Frame();
    e.kind = K::kKeyUp;  // a tap: a key left down would repeat
    engine_->input().Push(e);
    Frame();
  }
  glm::vec2 Centre(const std::string& id) {
    dm::ScreenPicture* p = Picture(id);
    EXPECT_NE(p, nullptr) << id;
    return p == nullptr ? glm::vec2(-1.0f) : p->GetScreenRect().center();
  }

  // Everything shown lies inside the window (a backdrop may cover all of
  // it), and each shown text inside the picture it belongs to.
  void CheckPage(const ScreenLayout& layout, const std::string& page) {
    const dm::Rect window{0, 0, static_cast<float>(size_.x), static_cast<float>(size_.y)};
    const std::string at = where_ + ", " + page;
    for (const ScreenPictureEntry& p : layout.pictures) {
      dm::ScreenPicture* picture = Picture(p.id);
      // An ASSERT in a helper ends just the helper: the rest of this page is skipped, but the
      // calling test carries on.
      ASSERT_NE(picture, nullptr) << p.id;
      // Hidden and fully transparent pictures are passed over, so a page is checked in the state
      // the test has put it in.
      if (!picture->isActiveAndEnabled() || picture->GetColor().w <= 0.0f) continue;
      const dm::Rect r = picture->GetScreenRect();
      // A picture may lie within the window or cover it whole; one that sticks out on one side and
      // falls short on another fails both tests.
      EXPECT_TRUE(Inside(r, window) || Inside(window, r))
          << at << ": " << p.id << " " << Shown(r) << " leaves the window";
    }
    for (const ScreenTextEntry& t : layout.texts) {
      dm::GameObject* o = Object(t.id);
      ASSERT_NE(o, nullptr) << t.id;
      dm::ScreenText* text = o->GetComponent<dm::ScreenText>();
      if (!text->isActiveAndEnabled() || text->text().empty()) continue;
      const dm::Rect r = text->GetScreenRect();
      EXPECT_TRUE(Inside(r, window)) << at << ": " << t.id << " \"" << text->text() << "\" "
                                     << Shown(r) << " leaves the window";
      // The panel named in the layout comes first, then the group if it is a picture. With
      // neither, being inside the window is enough.
      const std::string panel = !t.panel.empty()             ? t.panel
                                : IsPicture(layout, t.group) ? t.group
                                                             : std::string();
      if (panel.empty()) continue;
      const dm::Rect p = Picture(panel)->GetScreenRect();
      EXPECT_TRUE(Inside(r, p)) << at << ": " << t.id << " \"" << text->text() << "\" " << Shown(r)
                                << " outside " << panel << " " << Shown(p);
    }
  }

  glm::ivec2 size_;
  int lang_ = 0;
  std::string where_;
  fs::path folder_;
  std::unique_ptr<dm::Engine> engine_;
};

TEST_P(ScreenScaling, TheFirstScreenAndTheMenuFitAndTheirButtonsPress) {
  const ScreenLayout title = Layout("title");
  Open("title_language");
  CheckPage(title, "language panel");
  // The test picks the language it is not running in, so the change can be seen: the Chinese run
  // clicks englishBut and must end at 0.
  Click(Centre(lang_ == 1 ? "englishBut" : "chineseBut"));
  EXPECT_EQ(GlobalData::langType, lang_ == 1 ? 0 : 1) << where_;
  CheckPage(title, "welcome panel");

  // The click above chose the other language, so the one under test is put back before the menu
  // opens.
  store().SetInt(SavedKeys::kLangType, lang_);
  const ScreenLayout menu = Layout("menu");
  Open("menu");
  CheckPage(menu, "menu");
  Click(Centre("butCredit"));
  ASSERT_TRUE(Object("pageCredit")->activeSelf()) << where_;
  CheckPage(menu, "credits");
  Click(glm::vec2(1.0f));
  EXPECT_FALSE(Object("pageCredit")->activeSelf());
  Click(Centre("butOption"));
  EXPECT_EQ(engine_->currentScene(), "option") << where_;
}

// On a desktop RANKS and MEDALS open the player's own pages, read from the
// store, and the next click closes them.
TEST_P(ScreenScaling, TheRecordsAndMedalsPagesFitAndShowWhatIsKept) {
  store().SetInt("recordKills3", 42);
  store().SetInt("recordSeconds3", 187);
  store().SetInt("recordSeconds10", 45);
  store().SetInt("medal1", 37);
  store().SetInt("medal2", 250);  // damaged: more than all
  const ScreenLayout menu = Layout("menu");
  Open("menu");
  EXPECT_FALSE(Object("butShare")->activeSelf()) << where_ << ": no phone store here";
  Click(Centre("butLeader"));
  ASSERT_TRUE(Object("pageRanks")->activeSelf()) << where_;
  CheckPage(menu, "records page");
  auto text = [&](const std::string& id) {
    return Object(id)->GetComponent<dm::ScreenText>()->text();
  };
  EXPECT_EQ(text("rankKills3"), "42");
  EXPECT_EQ(text("rankTime3"), "3:07");
  EXPECT_EQ(text("rankKills10"), "0") << "the endless battle was fought";
  EXPECT_EQ(text("rankTime10"), "45 s");
  EXPECT_EQ(text("rankKills0"), "-") << "never fought";
  Click(glm::vec2(2.0f));
  EXPECT_FALSE(Object("pageRanks")->activeSelf()) << where_;
  Click(Centre("butAchv"));
  ASSERT_TRUE(Object("pageMedals")->activeSelf()) << where_;
  CheckPage(menu, "medals page");
  EXPECT_EQ(text("medalValue0"), "0 %");
  EXPECT_EQ(text("medalValue1"), "37 %");
  EXPECT_EQ(text("medalValue2"), "100 %");
  Key("space");
  EXPECT_FALSE(Object("pageMedals")->activeSelf()) << where_ << ": a key closes it too";
  EXPECT_EQ(engine_->currentScene(), "menu");
}

TEST_P(ScreenScaling, TheOptionsAndTheKeysPageFitAndTheirButtonsPress) {
  const ScreenLayout option = Layout("option");
  Open("option");
  CheckPage(option, "options");
  const bool sound = GlobalData::enableSound;
  Click(Centre("butSound"));
  EXPECT_NE(GlobalData::enableSound, sound) << where_;
  Click(Centre("butKeys"));
  ASSERT_TRUE(Object("pageKeys")->activeSelf()) << where_;
  CheckPage(option, "keys page");
  // A row waiting for a key shows a prompt in place of its keys, a different text that has to fit
  // the same button.
  Click(Centre("keyRow4"));
  OptionManager* o = Manager<OptionManager>();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->listeningRow, 4) << where_;
  CheckPage(option, "keys page waiting for a key");
}

// The sound and display page: a press and drag on a slider sets its level
// where the pointer is, heard at once and kept; the highlight and the arrows
// step it; the display buttons reach the window's settings and its file.
TEST_P(ScreenScaling, TheSoundAndDisplayPageFitsAndItsControlsActAtOnce) {
  const ScreenLayout option = Layout("option");
  Open("option");
  Click(Centre("butSettings"));
  ASSERT_TRUE(Object("pageSettings")->activeSelf()) << where_;
  CheckPage(option, "sound and display page");
  const dm::Rect music = Picture("sliderMusicTrack")->GetScreenRect();
  auto push = [&](K kind, float share) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = {music.x + music.width * share, music.y + music.height * 0.5f};
    engine_->input().Push(e);
    Frame();
  };
  // The page is a window: it takes presses once it has been up a moment.
  for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
  push(K::kMouseDown, 0.9f);
  push(K::kMouseMove, 0.6f);
  push(K::kMouseMove, 0.3f);  // dragged off to the left of where it began
  push(K::kMouseUp, 0.3f);
  const dm::MixLevels heard = engine_->Get<dm::AudioSystem>().levels();
  EXPECT_NEAR(heard.music, 0.3f, 0.02f) << where_;
  EXPECT_EQ(heard.master, 1.0f) << where_ << ": the other sliders stay";
  EXPECT_NEAR(SavedKeys::SoundLevels(store()).music, 0.3f, 0.02f) << where_;
  CheckPage(option, "sound and display page, music at 30 %");

  // The highlight on the effects slider: left steps it down by a twentieth.
  OptionManager* o = Manager<OptionManager>();
  ASSERT_NE(o, nullptr);
  for (int i = 0; i < 12 && o->padFocus() != Picture("sliderEffectsTrack"); ++i) Key("down");
  ASSERT_EQ(o->padFocus(), Picture("sliderEffectsTrack")) << where_;
  Key("left");
  Key("left");
  EXPECT_NEAR(engine_->Get<dm::AudioSystem>().levels().effects, 0.9f, 0.001f) << where_;
  EXPECT_EQ(o->padFocus(), Picture("sliderEffectsTrack"))
      << "the arrows moved the slider, not the highlight";

  Click(Centre("butVsync"));
  Click(Centre("butFrameCap"));
  EXPECT_FALSE(engine_->app().display().vsync) << where_;
  EXPECT_EQ(engine_->app().display().frameCap, 60) << where_;
  EXPECT_FALSE(dm::DisplaySettings::Load(folder_.string()).vsync) << "kept for the next start";
  Key("m");
  EXPECT_TRUE(engine_->Get<dm::AudioSystem>().levels().muted) << where_;
  Click(Centre("butSettingsDone"));
  EXPECT_FALSE(Object("pageSettings")->activeSelf()) << where_;
}

// A key given to a second battle action is named on the keys page, and the
// player's next click chooses: on the row that asked, the key moves there;
// anywhere else, it stays where it was.
TEST_P(ScreenScaling, AKeyTwoActionsWantIsNamedAndThePlayerChoosesWhichKeepsIt) {
  const ScreenLayout option = Layout("option");
  Open("option");
  Click(Centre("butKeys"));
  ASSERT_TRUE(Object("pageKeys")->activeSelf()) << where_;
  auto inputs = [](const char* action) { return ControlBindings::Current().Find(action)->inputs; };
  auto has = [&](const char* action, const std::string& key) {
    const std::vector<std::string> i = inputs(action);
    return std::find(i.begin(), i.end(), key) != i.end();
  };
  auto hint = [&] { return Object("keysHint")->GetComponent<dm::ScreenText>()->text(); };
  const std::string laidOut = hint();
  Click(Centre("keyRow2"));  // jump
  Key("d");                  // walk right has it
  EXPECT_NE(hint().find(lang_ == 1 ? "D 已用于「向右走」" : "D is on Walk right too"),
            std::string::npos)
      << hint();
  EXPECT_FALSE(has(ControlBindings::kJump, "d")) << "nothing changes before the choice";
  CheckPage(option, "keys page asking about a key");
  Click(Centre("keyRow2"));
  EXPECT_TRUE(has(ControlBindings::kJump, "d")) << where_;
  EXPECT_FALSE(has(ControlBindings::kWalkRight, "d")) << where_;
  EXPECT_EQ(hint(), laidOut);

  Click(Centre("keyRow0"));  // walk left
  Key("space");              // jump has it
  EXPECT_NE(hint().find(lang_ == 1 ? "SPACE 已用于「跳跃」" : "SPACE is on Jump too"),
            std::string::npos)
      << hint();
  Click(glm::vec2(2.0f));
  EXPECT_TRUE(has(ControlBindings::kJump, "space")) << "left where it was";
  EXPECT_FALSE(has(ControlBindings::kWalkLeft, "space"));
  // A key a window action shares with a battle action is no conflict.
  Click(Centre("keyRow7"));  // confirm
  Key("w");                  // jump has it
  EXPECT_TRUE(has(ControlBindings::kConfirm, "w")) << where_;
  EXPECT_TRUE(has(ControlBindings::kJump, "w")) << where_;
  ControlBindings::Reset();
}

TEST_P(ScreenScaling, TheLevelSelectFitsForEveryLevelWithItsWindows) {
  const ScreenLayout layout = Layout("levelselect");
  store().SetInt(SavedKeys::kRetardLookLevelTut, 0);
  Open("levelselect");
  CheckPage(layout, "first help");
  ASSERT_NE(Manager<LevelSelectManager>(), nullptr);
  const int maxLevel = Manager<LevelSelectManager>()->maxLevel;
  // The keys written run from occupyLevel0 to the one before maxLevel, each at 100, since a level
  // is opened by the one before it.
  for (int level = 1; level <= maxLevel; ++level) {
    // Every level open, with its award waiting.
    store().SetInt(SavedKeys::Indexed(SavedKeys::kOccupyLevel, level - 1), 100);
  }
  for (int level = 0; level <= maxLevel; ++level) {
    // curLevel is static and outlives the screen, so it is set before Open and picks the level
    // shown. The two award keys are written again on each pass so that the award is there for each
    // level.
    LevelSelectManager::curLevel = level;
    store().SetInt(SavedKeys::kLastGameTaveoverAnArea, 1);
    store().SetInt(SavedKeys::kLastGameTaveoverAreaNum, level);
    Open("levelselect");
    CheckPage(layout, "level " + std::to_string(level) + " with its award");
    Click(glm::vec2(1.0f));  // the award takes the first tap
    Click(Centre("playBut"));
    ASSERT_TRUE(Object("modeGroup")->activeSelf()) << where_ << " level " << level;
    CheckPage(layout, "mode choice of level " + std::to_string(level));
  }
  Click(glm::vec2(1.0f));
  // The wait window is switched on by hand, which lets it be measured without starting a battle.
  Object("waitGroup")->SetActive(true);
  CheckPage(layout, "wait window");
  Object("waitGroup")->SetActive(false);
  LevelSelectManager::curLevel = 0;
  Open("levelselect");
  Click(Centre("levelPlusBut"));
  EXPECT_EQ(LevelSelectManager::curLevel, 1) << where_;
  Click(Centre("toupgradeBut"));
  EXPECT_EQ(engine_->currentScene(), "upgrade") << where_;
}

TEST_P(ScreenScaling, TheShopFitsEveryWeaponOwnedOrLockedAndItsMessages) {
  const ScreenLayout layout = Layout("upgrade");
  // Long numbers make the widest counters the money and gem texts are checked with.
  store().SetInt(SavedKeys::kMoney, 999999999);
  store().SetInt(SavedKeys::kGem, 9999);
  for (bool owned : {false, true}) {
    Open("upgrade");
    UpgradeManager* u = Manager<UpgradeManager>();
    ASSERT_NE(u, nullptr);
    for (size_t i = 0; i < u->gunData.size(); ++i) {
      const StandardWeaponData* d = u->gunData[i].get();
      ASSERT_NE(d, nullptr);
      // Owned: each property one short of its top, the longest "a > b".
      const int top = static_cast<int>(d->firstUpgradePrice.size()) - 2;
      // The first pass keeps the weapons that are already owned and shows the others locked; the
      // second marks each one as owned.
      u->gunHave[i] = owned || u->gunHave[i] != 0 ? 1 : 0;
      if (owned) {
        // Ten prices would give level 8. A list with a single price gives -1, because the size is
        // cast to int before the subtraction, and max lifts it to 0.
        u->gunUpgrade1Level[i] = std::max(top, 0);
        u->gunUpgrade2Level[i] = std::max(static_cast<int>(d->secondUpgradePrice.size()) - 2, 0);
      }
      // The fields were written directly, so the panel has to be told to redraw before it is
      // measured.
      u->RefleshGunInfo(static_cast<int>(i));
      CheckPage(layout, d->weaponName[0] + (owned ? " owned" : ""));
    }
  }
  // The strip's icons, turned through a whole round, keep to their panel.
  UpgradeManager* strip = Manager<UpgradeManager>();
  const dm::Rect panel = Picture("stripPanel")->GetScreenRect();
  // Steps of 0.25 are exact in binary, so the strip is checked at each whole position and at three
  // points in between, with no drift.
  for (float at = 0.0f; at < UpgradeManager::iconCount; at += 0.25f) {
    UpgradeManager::iconpos = at;
    strip->lastFrameInGunIconRect = true;  // held, as a drag holds it
    Frame();
    for (const dm::Ref<dm::ScreenPicture>& icon : strip->gunIcon) {
      if (icon->GetColor().w < 0.25f) continue;  // fading out at the ends
      const glm::vec2 c = icon->GetScreenRect().center();
      EXPECT_TRUE(panel.Contains(c)) << where_ << ": strip at " << at << ", an icon at (" << c.x
                                     << ", " << c.y << ") outside " << Shown(panel);
    }
  }
  strip->lastFrameInGunIconRect = false;
  UpgradeManager* u = Manager<UpgradeManager>();
  for (const char* message : {"No enough money", "金钱不足", "No enough gems", "宝石数量不足"}) {
    u->ShowTips(message);
    CheckPage(layout, message);
  }
  Click(glm::vec2(1.0f));  // the message goes with the next tap

  // The level is cleared in the store and the strip put at 0 before opening, so the shop starts on
  // the first weapon with an upgrade left to buy.
  store().SetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade1Level, 0), 0);
  UpgradeManager::iconpos = 0.0f;
  Open("upgrade");
  Frame();
  u = Manager<UpgradeManager>();
  // The level is read from the new screen's manager, not assumed, so the check is that one click
  // adds exactly one.
  const int before = u->gunUpgrade1Level[0];
  Click(Centre("upgradeWithMoneyBut1"));
  EXPECT_EQ(u->gunUpgrade1Level[0], before + 1) << where_ << ": the mech's first upgrade";
  Click(Centre("quitBut"));
  EXPECT_EQ(engine_->currentScene(), "levelselect") << where_;
}

TEST_P(ScreenScaling, TheKeysHighlightFramesItsButtonAtEverySize) {
  Open("menu");
  Key("down");
  dm::GameObject* frame = engine_->FindObject("padHighlight");
  ASSERT_NE(frame, nullptr);
  const dm::Rect around = frame->GetComponent<dm::ScreenPicture>()->GetScreenRect();
  const dm::Rect button = Picture("butStart")->GetScreenRect();
  EXPECT_TRUE(Inside(button, around)) << where_;
  // Its margin grows with the layout, a thin line at every size.
  const float margin = button.x - around.x;
  EXPECT_GT(margin, 0.0f);
  EXPECT_LE(margin, button.height * 0.1f) << where_;
}

// Five sizes times two languages run each test ten times. Four sizes are 16:9 and 1024x768 is the
// 4:3 one, where the layout cannot simply scale by a single factor from the others.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, ScreenScaling,
    ::testing::Combine(::testing::Values(glm::ivec2(640, 360), glm::ivec2(1280, 720),
                                         glm::ivec2(2560, 1440), glm::ivec2(3840, 2160),
                                         glm::ivec2(1024, 768)),
                       ::testing::Values(0, 1)),
    [](const auto& info) {
      // The result, such as 640x360_English, becomes part of the test's name, so it has to be
      // unique and made of letters, digits and underscores.
      const glm::ivec2 s = std::get<0>(info.param);
      return std::to_string(s.x) + "x" + std::to_string(s.y) +
             (std::get<1>(info.param) == 1 ? "_Chinese" : "_English");
    });

// At the smallest window a switch is drawn 38 pixels tall: a finger just
// beside it still takes it, and between two key rows, closer than a
// finger's width, the nearer row takes the tap.
class SmallWindow : public ScreenScaling {};

TEST_P(SmallWindow, SmallButtonsTakeAFingerAroundThemAndNeighboursSplitTheGap) {
  Open("option");
  const dm::Rect sound = Picture("butSound")->GetScreenRect();
  const dm::Rect music = Picture("butMusic")->GetScreenRect();
  // A switch 38 pixels tall is 6 short of 44, or 3 on each side, which is why a click 2.5 above
  // the edge is still expected to count.
  ASSERT_LT(sound.height, 44.0f);
  ASSERT_GT(sound.y, music.y + music.height + 4.0f) << "a gap between the switches";
  const bool soundOn = GlobalData::enableSound;
  const bool musicOn = GlobalData::enableMusic;
  Click(glm::vec2(sound.center().x, sound.y + sound.height + 2.5f));
  EXPECT_NE(GlobalData::enableSound, soundOn) << "just above the sound switch";
  // The gap is more than 4 pixels, so a point 1.5 above the music switch is more than 2.5 below
  // the sound switch, and the nearer one must take it.
  Click(glm::vec2(music.center().x, music.y + music.height + 1.5f));
  EXPECT_NE(GlobalData::enableMusic, musicOn) << "just above the music switch, in the gap";
  EXPECT_NE(GlobalData::enableSound, soundOn) << "the sound switch left as it was";

  Click(Centre("butKeys"));
  OptionManager* o = Manager<OptionManager>();
  const dm::Rect row3 = Picture("keyRow3")->GetScreenRect();
  const dm::Rect row4 = Picture("keyRow4")->GetScreenRect();
  ASSERT_GT(row3.y, row4.y + row4.height) << "rows apart";
  Click(glm::vec2(row3.center().x, row3.y + 1.0f));
  EXPECT_EQ(o->listeningRow, 3) << "on the upper row, within the lower one's grown area";
  // Escape ends the wait on row 3 but stays on the page, so a 4 read afterwards comes from the
  // next click.
  Key("escape");
  Click(glm::vec2(row4.center().x, row4.y + row4.height + 0.5f));
  EXPECT_EQ(o->listeningRow, 4) << "in the gap, nearer the lower row";
}

INSTANTIATE_TEST_SUITE_P(Smallest, SmallWindow,
                         ::testing::Values(std::make_tuple(glm::ivec2(640, 360), 0)));

}  // namespace
}  // namespace dunmarch
