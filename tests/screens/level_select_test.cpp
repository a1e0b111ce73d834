// The level select driven by mouse clicks: which levels open, stepping
// round the ten, the endless battle's condition, the award handed out once,
// the first visit's help, the mode choice and what a chosen battle hands on.
#include <gtest/gtest.h>

#include "game/sound_names.h"
#include "screens/level_select_manager.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/stored_extremes.h"

namespace dunmarch {
namespace {

using testing::Art;
using testing::ScreenFixture;

// Clicks through a level select built by hand and checks what it shows, stores, plays and loads. A
// test first writes the store with SeenHelp and Occupy, then calls Open, which loads a scene made
// by Build and runs a frame. The manager's curLevel is static and outlives a scene, so a second
// Open in a test comes back to the level last shown. The store also carries over between openings,
// which is how awards and the help are shown to come once.
class LevelSelectTest : public ScreenFixture {
 protected:
  // The static level would leak into the next test, which expects to start from level 0 or from
  // the stored LastLevel.
  void TearDown() override {
    LevelSelectManager::curLevel = 0;
    ScreenFixture::TearDown();
  }

  // Opens the screen as its own scene, so the last one is gone.
  LevelSelectManager& Open() {
    LevelSelectManager* opened = nullptr;
    // The builder writes through a reference to the local above, so the scene has to load before
    // Open returns, and a later Open registers a builder of its own.
    engine().RegisterScene("levelselect_here", [&](dm::Engine&) { opened = &Build(); });
    engine().LoadSceneNow("levelselect_here");
    // Loads up to here are forgotten, so loaded_ holds what the test's own clicks caused.
    loaded_.clear();
    Frame();
    return *opened;
  }

  // A hand-laid screen at 1280 x 720 over ten levels.
  LevelSelectManager& Build() {
    LevelSelectManager& l = engine().CreateObject("levels").AddComponent<LevelSelectManager>();
    // The numbers differ by level so that a wrong row shows. Level 2 has texture type 2, a prize
    // of 300 gems and weapon 3; level 5 has texture type 5 % 3 = 2.
    for (int n = 0; n < 10; ++n) {
      LevelDiffData row;
      row.levelName = {"Level " + std::to_string(n), "关卡" + std::to_string(n)};
      row.levelTextureType = n % 3;
      row.killModeTotal = 40 + n;
      row.runModeTotal = 62.5f;
      row.survModeTotal = 500.0f;
      row.awardName = {"Award " + std::to_string(n), "奖励"};
      row.awardGem = 100 * (n + 1);
      row.awardWeapon = n + 1;
      l.levelData.push_back(row);
      l.diffTexture.push_back(Art("diff" + std::to_string(n)));
      l.mapPos.emplace_back(-0.1f * static_cast<float>(n), 0.0f);
    }
    // The lock and unlock groups are left for the manager to switch; the other three start hidden.
    dm::GameObject& unlock = Group("unlock");
    dm::GameObject& lock = Group("lock");
    dm::GameObject& mode = Group("mode");
    dm::GameObject& award = Group("award");
    dm::GameObject& wait = Group("wait");
    mode.SetActive(false);
    award.SetActive(false);
    wait.SetActive(false);
    l.levelUnlockGroup = &unlock;
    l.levelLockGroup = &lock;
    l.modeGroup = &mode;
    l.awardGroup = &award;
    l.waitGroup = &wait;
    l.mapTF = &Group("map");
    l.levelMinuBut = &Button("minus", {300, 620, 80, 80});
    l.levelPlusBut = &Button("plus", {900, 620, 80, 80});
    // The buttons stand at x 200, 500 and 800 and are children of the mode group, so they come and
    // go with it.
    for (int i = 0; i < 3; ++i)
      l.modeBut.push_back(
          &Button("mode" + std::to_string(i), {200.0f + 300 * i, 300, 200, 150}, &mode));
    // Play and the lock picture share a corner but sit in opposite groups, so a locked level
    // offers the lock where play would be.
    l.playBut = &Button("play", {900, 130, 300, 90}, &unlock);
    l.lockBut = &Button("lockPic", {900, 130, 100, 100}, &lock);
    l.toupgradeBut = &Button("shop", {900, 20, 300, 90});
    l.exitBut = &Button("exit", {20, 620, 80, 80});
    l.survBut = &Button("surv", {500, 20, 300, 80});
    l.diffGUI = &Button("diff", {100, 400, 200, 50});
    l.occupyStatusImage = &Button("flag", {300, 100, 60, 60});
    l.helpShower = &Button("help", {190, 90, 900, 540});
    l.helpShower->gameObject().SetActive(false);
    l.loadingPage = &Button("loading", {400, 300, 500, 150});
    l.loadingPage->gameObject().SetActive(false);
    l.statusYes = Art("yes");
    l.statusNo = Art("no");
    for (const char* page : {"help1", "help2"}) {
      // The three slots hold the touch, desktop and pad art, each an English and Chinese pair.
      ByDevice<dm::TexturePtr>& art = std::string(page) == "help1" ? l.helpPage1 : l.helpPage2;
      const std::string touch(page);
      art[0] = {Art(touch + "_en"), Art(touch + "_zh")};
      art[1] = {Art(touch + "_desktop_en"), Art(touch + "_desktop_zh")};
      art[2] = {Art(touch + "_pad_en"), Art(touch + "_pad_zh")};
    }
    l.levelText = &Text("levelText");
    l.modeText = &Text("modeText");
    l.modeInfo = {&Text("kill"), &Text("run"), &Text("surv")};
    l.occupyInfo = &Text("occupy");
    l.awardText = &Text("awardText");
    return l;
  }
  // Call it before Open, or the help page takes the first clicks of the test.
  void SeenHelp() { store().SetInt("RetardLookLevelTut", 1); }
  // The percent is stored as given, so tests can put in values above 100.
  void Occupy(int level, int percent) {
    store().SetInt("occupyLevel" + std::to_string(level), percent);
  }
  // The picture must have a texture; there is no check for null here.
  static std::string Face(const dm::Ref<dm::ScreenPicture>& p) { return p->texture()->name(); }
};

TEST_F(LevelSelectTest, ALevelOpensOnlyOnceTheOneBeforeIsFullyOccupied) {
  SeenHelp();
  Occupy(0, 99);
  LevelSelectManager& l = Open();
  EXPECT_TRUE(l.CheckCurLevelCouldPlay()) << "level 0 is always open";
  EXPECT_EQ(l.levelText->text(), "Level 0");
  EXPECT_EQ(l.modeInfo[0]->text(), "Kill\n40 robots.");
  EXPECT_EQ(l.modeInfo[1]->text(), "Advance\n62.5 meters.");
  EXPECT_EQ(l.modeInfo[2]->text(), "Survive for\n500 seconds.");
  EXPECT_EQ(l.occupyInfo->text(), "■OCCUPY\n99%");
  EXPECT_EQ(Face(l.occupyStatusImage), "no");
  // Now on level 1, which asks for 100 on level 0 and finds 99.
  Click(*l.levelPlusBut);
  EXPECT_FALSE(l.tempbol) << "99 is not enough";
  EXPECT_FALSE(l.levelUnlockGroup->activeSelf());
  EXPECT_TRUE(l.levelLockGroup->activeSelf());
  EXPECT_EQ(Face(l.diffGUI), "diff1");
  Click(*l.lockBut);  // the lock does nothing
  EXPECT_TRUE(loaded_.empty());

  Occupy(0, 100);
  LevelSelectManager& again = Open();
  EXPECT_EQ(LevelSelectManager::curLevel, 1) << "the level last shown in this run";
  EXPECT_TRUE(again.tempbol);
  Click(*again.levelMinuBut);
  EXPECT_EQ(Face(again.occupyStatusImage), "yes");
}

TEST_F(LevelSelectTest, SteppingWrapsRoundTheTenLevels) {
  SeenHelp();
  LevelSelectManager& l = Open();
  // One step back from level 0 lands on 9, and one step on from 9 lands on 0 again.
  Click(*l.levelMinuBut);
  EXPECT_EQ(LevelSelectManager::curLevel, 9);
  Click(*l.levelPlusBut);
  EXPECT_EQ(LevelSelectManager::curLevel, 0);
  EXPECT_EQ(sound_->played, (std::vector<std::string>{sounds::kClick, sounds::kClick}));
  // The map moves over several frames; level 0's place is at x 0, so that is where it has to
  // settle.
  Frames(60);
  EXPECT_NEAR(l.mapTF->transform().position().x, 0.0f, 1e-3f) << "the map glides to the level";
  EXPECT_EQ(l.mapTF->transform().position().z, l.mapDepth);
}

TEST_F(LevelSelectTest, TheEndlessBattleIsEarnedByFullyOccupyingTheFifthLevel) {
  SeenHelp();
  struct Case {
    int level4;
    int others;
    bool shown;
  };
  for (Case c : {Case{99, 100, false}, Case{100, 0, true}, Case{140, 0, true}}) {
    // Level 4 is written after the loop, which would otherwise put the others' percent over it.
    for (int n = 0; n < 10; ++n) Occupy(n, c.others);
    Occupy(4, c.level4);
    LevelSelectManager& l = Open();
    EXPECT_EQ(l.survBut->gameObject().activeSelf(), c.shown) << c.level4;
    // A hidden button cannot be clicked, so the case ends here.
    if (!c.shown) continue;
    Click(*l.survBut);
    EXPECT_EQ(loaded_, std::vector<std::string>{"maingame"});
    // The endless battle is number 10, one past the last of the ten levels at 0 to 9.
    EXPECT_EQ(GlobalData::curLevel, 10);
    EXPECT_EQ(GlobalData::curMode, 99);
    EXPECT_GE(GlobalData::levelTextureType, 0);
    EXPECT_LE(GlobalData::levelTextureType, 2);
    EXPECT_EQ(sound_->music.back(), -1) << "the menu music stops";
  }
}

TEST_F(LevelSelectTest, TheAwardIsHandedOutOnceAndATapOnlyHidesIt) {
  SeenHelp();
  store().SetInt("gem", 10);
  store().SetInt("lastGameTaveoverAnArea", 1);
  // Level 2's prize is 100 * 3 = 300 gems, making 310 with the 10 in the store, and weapon 3.
  store().SetInt("lastGameTaveoverAreaNum", 2);
  LevelSelectManager& l = Open();
  EXPECT_TRUE(l.awardGroup->activeSelf());
  EXPECT_EQ(l.awardText->text(), "Award 2");
  EXPECT_EQ(store().GetInt("gem"), 310);
  EXPECT_EQ(store().GetInt("gunHave3"), 1);
  // The fallback of 7 tells a stored 0 from a missing key: the mark is cleared by writing 0.
  EXPECT_EQ(store().GetInt("lastGameTaveoverAnArea", 7), 0);
  Click(*l.toupgradeBut);
  EXPECT_FALSE(l.awardGroup->activeSelf());
  EXPECT_TRUE(loaded_.empty()) << "the tap only hides the award";

  LevelSelectManager& again = Open();
  EXPECT_FALSE(again.awardGroup->activeSelf());
  EXPECT_EQ(store().GetInt("gem"), 310) << "handed out once";
}

// The award is added to the gems as whole numbers held at the largest int.
TEST_F(LevelSelectTest, TheAwardAddsToStoredExtremesOfGemsExactly) {
  for (const testing::StoredExtreme& x : testing::StoredExtremes()) {
    // Each value gets a fresh fixture, set up and torn down by hand. The SetUp after the loop
    // gives the framework's own TearDown something to take down.
    SetUp();
    SeenHelp();
    x.Put(store(), "gem");
    store().SetInt("lastGameTaveoverAnArea", 1);
    store().SetInt("lastGameTaveoverAreaNum", 2);
    Open();
    // Summed in 64 bits, because 2147483647 + 300 does not fit an int; the expected result is then
    // held at 2147483647.
    const int64_t sum = int64_t{x.reads} + 300;
    EXPECT_EQ(store().GetInt("gem"), std::min<int64_t>(sum, INT32_MAX)) << x.what;
    TearDown();
  }
  SetUp();
}

TEST_F(LevelSelectTest, TheFirstVisitShowsTwoHelpPagesThatTakeTheirTaps) {
  LevelSelectManager& l = Open();
  ASSERT_TRUE(l.helpShower->gameObject().activeSelf());
  EXPECT_EQ(Face(l.helpShower), "help1_en");
  // The visit is marked as soon as the help shows, before its pages are turned.
  EXPECT_EQ(store().GetInt("RetardLookLevelTut"), 1);
  // The shop button's centre is at (1050, 65), below the help picture's lower edge at y 90, so a
  // tap beside the picture turns the page too.
  Click(*l.toupgradeBut);
  EXPECT_EQ(Face(l.helpShower), "help2_en");
  Click(*l.toupgradeBut);
  EXPECT_FALSE(l.helpShower->gameObject().activeSelf());
  EXPECT_TRUE(loaded_.empty()) << "no help tap reaches the buttons below";
  EXPECT_TRUE(sound_->played.empty());
  LevelSelectManager& again = Open();
  EXPECT_FALSE(again.helpShower->gameObject().activeSelf()) << "only on the first visit";
}

TEST_F(LevelSelectTest, AChosenModeHandsTheBattleOnAndTheNextRunOpensThere) {
  SeenHelp();
  // Levels 0 to 4 are full, so each of the five steps below lands on an open level and level 5 can
  // be played.
  for (int n = 0; n < 5; ++n) Occupy(n, 100);
  LevelSelectManager& l = Open();
  for (int i = 0; i < 5; ++i) Click(*l.levelPlusBut);
  Click(*l.playBut);
  ASSERT_TRUE(l.modeGroup->activeSelf());
  Click(glm::vec2(20, 20));
  EXPECT_FALSE(l.modeGroup->activeSelf()) << "a tap outside closes the choice";
  EXPECT_TRUE(loaded_.empty());
  Click(*l.playBut);
  Click(*l.modeBut[1]);
  EXPECT_EQ(loaded_, std::vector<std::string>{"maingame"});
  EXPECT_EQ(GlobalData::curLevel, 5);
  EXPECT_EQ(GlobalData::curMode, 1);
  EXPECT_EQ(GlobalData::levelTextureType, 2);
  EXPECT_EQ(store().GetInt("LastLevel"), 5);

  // A new run starts on the level last played.
  MakeEngine(dm::SystemLanguage::kEnglish);
  // With the static level back at 0, the 5 expected below can come from the stored LastLevel
  // alone.
  LevelSelectManager::curLevel = 0;
  Open();
  EXPECT_EQ(LevelSelectManager::curLevel, 5);
}

TEST_F(LevelSelectTest, TheShownLevelStaysUnderTheSightWhenTheWindowChangesSize) {
  SeenHelp();
  // Open is not used here: the map picture, its sites and the sight have to be in place before the
  // first frame.
  engine().RegisterScene("levelselect_map", [&](dm::Engine&) {
    LevelSelectManager& l = Build();
    dm::GameObject& map = Group("mapPicture");
    map.AddComponent<dm::ScreenPicture>(Art("map"), dm::Rect{0, 0, 4000, 2000});
    l.mapTF = &map;
    for (int n = 0; n < 10; ++n) l.mapSites.emplace_back(1000.0f + 100.0f * n, 500.0f);
    // The sight is a share of the window, so its middle is (640, 360) at 1280 x 720 and (800, 450)
    // at 1600 x 900.
    l.sight = glm::vec2(0.5f, 0.5f);
  });
  engine().LoadSceneNow("levelselect_map");
  Frame();
  dm::ScreenPicture* map = engine().FindObject("mapPicture")->GetComponent<dm::ScreenPicture>();
  // Level 0's site is at (1000, 500) on the map, so the first check needs the picture's corner
  // near (-360, -140).
  const auto siteOnScreen = [&] {
    const dm::Rect r = map->GetScreenRect();
    return glm::vec2(r.x + 1000.0f, r.y + 500.0f);
  };
  EXPECT_NEAR(siteOnScreen().x, 640.0f, 0.5f);
  EXPECT_NEAR(siteOnScreen().y, 360.0f, 0.5f);
  engine().app().setScreenSize({1600, 900});
  Frames(90);
  EXPECT_NEAR(siteOnScreen().x, 800.0f, 0.5f);
  EXPECT_NEAR(siteOnScreen().y, 450.0f, 0.5f);
}

TEST_F(LevelSelectTest, DamagedStoredValuesAreReadAsTheNearestValidOnes) {
  SeenHelp();
  // Level 42 is read as 9, the last one; below, 250 percent is read as 100 and award area -3 as 0.
  store().SetInt("LastLevel", 42);
  Occupy(9, 250);
  store().SetInt("lastGameTaveoverAnArea", 1);
  store().SetInt("lastGameTaveoverAreaNum", -3);
  LevelSelectManager& l = Open();
  EXPECT_EQ(LevelSelectManager::curLevel, 9);
  EXPECT_EQ(l.occupyInfo->text(), "■OCCUPY\n100%");
  EXPECT_EQ(l.awardText->text(), "Award 0");
}

}  // namespace
}  // namespace dunmarch
