// The first screen, the main menu and the options, driven by mouse clicks
// on a desktop: the first start's block exactly once, the language choice,
// the stored language read back, where each menu button leads and what it
// sounds like, and the option switches with what they leave in the store.
#include <gtest/gtest.h>

#include "controls/control_bindings.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "screens/change_scene.h"
#include "screens/menu_manager.h"
#include "screens/option_manager.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

using testing::Art;
using testing::ScreenFixture;

// Builds the first screen, the main menu and the options by hand and drives them with clicks, keys
// and pad events. Their fixtures fill a manager's pictures and buttons, and the tests then read
// loaded_, sound_, the store and GlobalData. GlobalData is static, so its values outlive an
// engine; a test that means a new start makes an engine and calls ResetData, which reads the store
// back. The store stays through MakeEngine, and that is what lets a test check the next launch.
class FirstScreenTest : public ScreenFixture {
 protected:
  // GlobalData is reset first, so the language is settled when the screen comes up. The first
  // start is written before a frame runs and needs intiAmmo, so the fields are filled inside the
  // batch.
  ChangeScene& Build(bool straightToMenu) {
    GlobalData::ResetData(engine());
    dm::GameObject& langGroup = Group("lang");
    dm::GameObject& welcome = Group("welcome");
    welcome.SetActive(false);
    engine().BeginBatch();
    ChangeScene& screen = engine().CreateObject("ChangeScene").AddComponent<ChangeScene>();
    // The index is the weapon's number: entry 1 is stored as gunAmmo1 = -1 and entry 4 as gunAmmo4
    // = 80.
    screen.intiAmmo = {0, -1, 60, 25, 80, 40, 16, -1, 0, 0};
    screen.englishBut = &Button("en", {400, 300, 200, 80}, &langGroup);
    screen.chineseBut = &Button("zh", {700, 300, 200, 80}, &langGroup);
    screen.langSelectGroup = &langGroup;
    screen.welcomeGroup = &welcome;
    screen.goStraightToMenu = straightToMenu;
    engine().EndBatch();
    return screen;
  }
};

TEST_F(FirstScreenTest, AFreshStoreIsSetUpOnceAndTheMenuFollowsAtOnce) {
  Build(true);
  EXPECT_FLOAT_EQ(store().GetFloat("FirstVision"), 1.0f);
  EXPECT_EQ(store().GetInt("money"), 10000);
  EXPECT_EQ(store().GetInt("gem"), 10);
  EXPECT_EQ(store().GetInt("gunHave2"), 1);
  EXPECT_EQ(store().GetInt("gunHave3"), 0);
  EXPECT_EQ(store().GetInt("gunAmmo1", 5), -1);
  EXPECT_EQ(store().GetInt("gunAmmo4"), 80);
  // The fallbacks of 5 and 7 differ from the expected values, so a key that was never written
  // fails the check.
  EXPECT_EQ(store().GetInt("gunUpgrade1Level9", 5), 0);
  EXPECT_EQ(store().GetInt("langType", 7), 0) << "the language the game opened in";
  // The store was full right after Build; loading the menu takes a frame.
  Frame();
  EXPECT_EQ(loaded_, std::vector<std::string>{"menu"});

  // The next launch writes nothing, whatever else is missing.
  store().SetInt("money", 40);
  // A missing gem count must stay missing: the set-up is judged by its own mark in the store, not
  // by the gaps around it.
  store().DeleteKey("gem");
  MakeEngine(dm::SystemLanguage::kChinese);
  Build(true);
  EXPECT_EQ(store().GetInt("money"), 40);
  EXPECT_FALSE(store().HasKey("gem"));
  EXPECT_EQ(store().GetInt("langType", 7), 0);
  // Beyond the values read above, this shows that the second launch did not touch the store at
  // all.
  EXPECT_FALSE(store().hasUnsavedChanges());
}

TEST_F(FirstScreenTest, TheLanguagePanelTakesOnlyItsButtonsThenAnyTapGoesOn) {
  ChangeScene& screen = Build(false);
  // This point misses both language buttons. The same click further down, once the welcome is up,
  // goes on to the menu.
  Click(glm::vec2(50, 50));
  EXPECT_EQ(screen.controlPhase, ChangeScene::kPickLanguage);
  EXPECT_TRUE(screen.langSelectGroup->activeSelf());
  Click(*screen.chineseBut);
  EXPECT_EQ(GlobalData::langType, 1);
  EXPECT_EQ(store().GetInt("langType"), 1);
  EXPECT_FALSE(screen.langSelectGroup->activeSelf());
  EXPECT_TRUE(screen.welcomeGroup->activeSelf());
  EXPECT_TRUE(loaded_.empty());
  Click(glm::vec2(50, 50));
  EXPECT_EQ(loaded_, std::vector<std::string>{"menu"});
}

// The language picked last wins over the device's at every later start.
TEST_F(ScreenFixture, TheStoredLanguageIsReadBackAndTheSystemsOnlyWhenAbsent) {
  struct Case {
    dm::SystemLanguage system;
    int stored;  // -1: never stored
    int expected;
  };
  for (Case c :
       {Case{dm::SystemLanguage::kChinese, -1, 1}, Case{dm::SystemLanguage::kEnglish, -1, 0},
        Case{dm::SystemLanguage::kChinese, 0, 0}, Case{dm::SystemLanguage::kEnglish, 1, 1},
        Case{dm::SystemLanguage::kEnglish, 7, 1}}) {
    MakeEngine(c.system);
    store().DeleteKey("langType");
    // A stored 7 is outside the two languages and is read as 1, the nearest valid one, not as the
    // device's language.
    if (c.stored >= 0) store().SetInt("langType", c.stored);
    GlobalData::ResetData(engine());
    EXPECT_EQ(GlobalData::langType, c.expected) << "stored " << c.stored;
  }
}

// The whole menu stands ready after SetUp, with the credits and the opening picture hidden. A test
// may call SetUp and TearDown itself to start again from a fresh menu.
class MenuTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    MenuManager& m = engine().CreateObject("MenuManager").AddComponent<MenuManager>();
    m.butStart = &Button("start", {100, 500, 200, 80});
    m.butOption = &Button("option", {100, 400, 200, 80});
    m.butExit = &Button("exit", {100, 300, 200, 80});
    m.butShare = &Button("share", {400, 300, 200, 80});
    m.butCredit = &Button("credit", {700, 300, 200, 80});
    m.butLeader = &Button("leader", {1000, 300, 100, 80});
    m.butAchv = &Button("achv", {1000, 200, 100, 80});
    m.butMail = &Button("mail", {1000, 100, 100, 80});
    dm::GameObject& credits = Group("credits");
    credits.SetActive(false);
    m.pageCredit = &credits;
    dm::GameObject& opening = Group("opening");
    opening.SetActive(false);
    m.openingStupid = &opening;
    m.storeLink = "https://example.org/maker";
    menu_ = &m;
    // A frame runs before the first click so that the menu has started; the share button is hidden
    // by then on a desktop.
    Frame();
  }
  // A reference that tests false once its menu is gone, for checks made after a scene change.
  dm::Ref<MenuManager> menu_;
};

TEST_F(MenuTest, EachButtonLeadsWhereItSaysWithItsSound) {
  // What one click on the button has to cause. An empty list means that no scene loads or no sound
  // plays.
  struct Case {
    const char* button;
    std::vector<std::string> scenes;
    std::vector<std::string> sounds;
    bool quits;
    bool opensLink;
    bool opensCredits;
  };
  const Case cases[] = {
      {"start", {"levelselect"}, {sounds::kClick}, false, false, false},
      {"option", {"option"}, {sounds::kClick}, false, false, false},
      {"exit", {}, {}, true, false, false},
      {"share", {}, {}, false, false, false},  // a phone store's link: not on a desktop
      {"credit", {}, {}, false, false, true},
      {"leader", {}, {sounds::kClick}, false, false, false},
      {"achv", {}, {sounds::kClick}, false, false, false},
      {"mail", {}, {}, false, false, false},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each button, or the scenes, sounds and quit request of one case would
    // count in the next.
    SetUp();
    // A hidden button is not found by name; the share button is the menu's own.
    const dm::ScreenPicture* button =
        std::string(c.button) == "share"
            ? menu_->butShare.get()
            : engine().FindObject(c.button)->GetComponent<dm::ScreenPicture>();
    Click(button->GetScreenRect().center());
    EXPECT_EQ(loaded_, c.scenes) << c.button;
    EXPECT_EQ(sound_->played, c.sounds) << c.button;
    EXPECT_EQ(engine().quitRequested(), c.quits) << c.button;
    EXPECT_EQ(engine().app().lastOpenedUrl() == "https://example.org/maker", c.opensLink)
        << c.button;
    // The click may have loaded another scene and taken the menu with it, so the reference is
    // tested before it is followed.
    EXPECT_EQ(menu_ && menu_->creditOn, c.opensCredits) << c.button;
    TearDown();
  }
  // Follows the loop's last TearDown, so the share check has a menu and the framework's own
  // TearDown has a fixture to end.
  SetUp();
  EXPECT_FALSE(menu_->butShare->gameObject().activeSelf()) << "hidden on a desktop";
}

TEST_F(ScreenFixture, OnAPhoneMoreGamesOpensTheMakersStorePage) {
  // The platform is set before the menu is made, since the menu decides on it whether to show the
  // share button.
  dm::AppConfig config;
  config.platform = dm::Platform::kAndroid;
  config.allowOpenLinks = false;
  engine().SetApp(std::make_unique<dm::AppServices>(config));
  MenuManager& m = engine().CreateObject("MenuManager").AddComponent<MenuManager>();
  m.butShare = &Button("share", {400, 300, 200, 80});
  m.storeLink = "https://example.org/maker";
  Frame();
  ASSERT_TRUE(engine().FindObject("share")->activeSelf());
  // Finger 1 goes down and up in separate frames at (500, 340), the centre of the share button.
  for (dm::InputEvent::Kind kind :
       {dm::InputEvent::Kind::kTouchDown, dm::InputEvent::Kind::kTouchUp}) {
    dm::InputEvent e;
    e.kind = kind;
    e.fingerId = 1;
    e.position = {500, 340};
    engine().input().Push(e);
    Frame();
  }
  EXPECT_EQ(engine().app().lastOpenedUrl(), "https://example.org/maker");
}

TEST_F(MenuTest, TheCreditsTakeTheNextTapAndTheOpeningPictureStartsTheGame) {
  Click(*menu_->butCredit);
  ASSERT_TRUE(menu_->pageCredit->activeSelf());
  // The click lands on the start button's place, yet neither its scene nor its sound may follow.
  Click(*menu_->butStart);
  EXPECT_FALSE(menu_->pageCredit->activeSelf());
  EXPECT_TRUE(loaded_.empty()) << "a tap while the credits are up only closes them";
  EXPECT_TRUE(sound_->played.empty());

  // The exit button is clicked while the picture is up, so a tap that got through would show as a
  // quit request.
  menu_->openingStupid->SetActive(true);
  Click(*menu_->butExit);
  EXPECT_FALSE(engine().quitRequested()) << "the opening picture takes the tap";
  EXPECT_EQ(loaded_, std::vector<std::string>{"levelselect"});
}

// The option screen with two of its control sets. Tests that depend on the sound and music
// switches set GlobalData before Build, because the faces are chosen from it when the screen
// starts.
class OptionTest : public ScreenFixture {
 protected:
  OptionManager& Build() {
    engine().BeginBatch();
    OptionManager& o = engine().CreateObject("OptionManager").AddComponent<OptionManager>();
    o.butSound = &Button("sound", {100, 500, 200, 80});
    o.butMusic = &Button("music", {100, 400, 200, 80});
    o.butLanguage = &Button("language", {100, 300, 200, 80});
    o.butexit = &Button("exit", {100, 100, 200, 80});
    o.butControl = {&Button("set0", {500, 300, 200, 120}), &Button("set1", {800, 300, 200, 120})};
    o.picEnable = {Art("on_en"), Art("on_zh")};
    o.picDisable = {Art("off_en"), Art("off_zh")};
    o.picLanguage = {Art("lang_en"), Art("lang_zh")};
    o.picControl = {Art("set0"), Art("set1")};
    o.picControlChosen = {Art("set0_chosen"), Art("set1_chosen")};
    engine().EndBatch();
    Frame();
    return o;
  }
  static std::string Face(const dm::Ref<dm::ScreenPicture>& p) { return p->texture()->name(); }
};

TEST_F(OptionTest, SwitchesShowTheirFacesAndAreStoredWhenTheScreenGoesAway) {
  GlobalData::enableSound = true;
  GlobalData::enableMusic = true;
  OptionManager& o = Build();
  EXPECT_EQ(Face(o.butSound), "on_en");
  EXPECT_EQ(Face(o.butControl[0]), "set0_chosen");
  EXPECT_EQ(Face(o.butControl[1]), "set1");

  Click(*o.butMusic);
  EXPECT_FALSE(GlobalData::enableMusic);
  // Music -1 is the stop and 5 the menu music, so switching off and on again leaves -1, 5.
  EXPECT_EQ(sound_->music, std::vector<int>{-1}) << "music stops at once";
  EXPECT_EQ(Face(o.butMusic), "off_en");
  Click(*o.butMusic);
  EXPECT_EQ(sound_->music, (std::vector<int>{-1, 5})) << "the menu music comes back";
  Click(*o.butSound);
  EXPECT_FALSE(GlobalData::enableSound);
  Click(*o.butControl[1]);
  EXPECT_EQ(GlobalData::controlType, 1);
  EXPECT_EQ(Face(o.butControl[1]), "set1_chosen");
  EXPECT_EQ(Face(o.butControl[0]), "set0");
  EXPECT_FALSE(store().HasKey("controlType")) << "written only when the screen goes away";

  // Leaving is what writes the settings. The fallback of 7 below shows that the keys were really
  // stored, the zeros included.
  Click(*o.butexit);
  EXPECT_EQ(loaded_, std::vector<std::string>{"menu"});
  EXPECT_EQ(store().GetInt("enableSound", 7), 0);
  EXPECT_EQ(store().GetInt("enableMusic", 7), 1);
  EXPECT_EQ(store().GetInt("langType", 7), 0);
  EXPECT_EQ(store().GetInt("controlType", 7), 1);

  // The next start's battle uses the chosen control set.
  MakeEngine(dm::SystemLanguage::kEnglish);
  // GlobalData still holds 1 from the click, so ResetData has to run for the store to be what is
  // checked.
  GlobalData::ResetData(engine());
  EXPECT_EQ(GlobalData::controlType, 1);
}

TEST_F(OptionTest, TheLanguageButtonReloadsTheScreenInTheOtherLanguage) {
  // Counts how often the scene is built: once by the load below and once more by the language
  // button.
  int builds = 0;
  engine().RegisterScene("option", [&](dm::Engine&) {
    ++builds;
    GlobalData::ResetData(engine());
    Build();
  });
  engine().LoadSceneNow("option");
  // This pointer is good for the first build only. The click reloads the scene and makes a new
  // manager, so the screen is looked up again afterwards.
  OptionManager* o = engine().FindObject("OptionManager")->GetComponent<OptionManager>();
  EXPECT_EQ(Face(o->butLanguage), "lang_en");
  Click(*o->butLanguage);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(store().GetInt("langType"), 1);
  o = engine().FindObject("OptionManager")->GetComponent<OptionManager>();
  EXPECT_EQ(Face(o->butLanguage), "lang_zh");
  EXPECT_EQ(Face(o->butSound), "off_zh");
}

TEST_F(OptionTest, EscapeGoesBackToTheMenuAndStillWritesEveryKey) {
  Build();
  Key("escape");
  // One frame takes the key, and one more lets the change of scene come through.
  Frame();
  Frame();
  EXPECT_EQ(loaded_, std::vector<std::string>{"menu"});
  // No switch was touched, so the keys are there because leaving writes all four, changed or not.
  for (const char* key : {"enableSound", "enableMusic", "langType", "controlType"})
    EXPECT_TRUE(store().HasKey(key)) << key;
}

// The keys page over a test store folder, with three actions' rows.
class OptionKeysTest : public OptionTest {
 protected:
  OptionManager& BuildWithKeys() {
    // The data folder is the test's own store folder, so the page keeps its controls file there
    // and the tests can load it back.
    dm::AppConfig config;
    config.locale = "en_GB.UTF-8";
    config.dataFolder = storeDir_.string();
    engine().SetApp(std::make_unique<dm::AppServices>(config));
    // Build has already run a frame when the keys page is filled in, so the page must be complete
    // before the first click on the keys button.
    OptionManager& o = Build();
    o.butKeys = &Button("keys", {900, 600, 200, 60});
    dm::GameObject& page = Group("pageKeys");
    o.keysPage = &page;
    o.keyRowActions = {ControlBindings::kJump, ControlBindings::kFire, ControlBindings::kPause};
    // Row n uses entry n of the actions, buttons and texts, so the three lists have to stay in
    // step. The rows stand at y 500, 440 and 380, all children of the page.
    for (int row = 0; row < 3; ++row) {
      o.keyRowButs.push_back(&Button("row" + std::to_string(row),
                                     {100, 500 - 60.0f * static_cast<float>(row), 600, 50}, &page));
      dm::GameObject& t = engine().CreateObject("rowText" + std::to_string(row), &page);
      o.keyRowTexts.push_back(&t.AddComponent<dm::ScreenText>());
    }
    o.butKeysDefault = &Button("defaults", {100, 100, 200, 60}, &page);
    o.butKeysBack = &Button("done", {400, 100, 200, 60}, &page);
    o.pressKeyText = {"PRESS", "按"};
    // Hidden at the end, as its rows lie over the option buttons and would otherwise be in their
    // way.
    page.SetActive(false);
    return o;
  }
  // The settle frames pass first, so that the key does not come too soon after the click that set
  // a row waiting.
  void Press(const std::string& name) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Key(name);
    Frame();
  }
  // Returns a copy, so a later binding does not change a list already taken. The action must
  // exist, as the result of Find is not tested.
  static std::vector<std::string> Keys(const char* action) {
    return ControlBindings::Current().Find(action)->inputs;
  }
};

TEST_F(OptionKeysTest, AKeyAddsItselfToTheClickedActionOrTakesItselfOffAndIsKept) {
  OptionManager& o = BuildWithKeys();
  Click(*o.butKeys);
  ASSERT_TRUE(o.keysPage->activeSelf());
  EXPECT_EQ(o.keyRowTexts[0]->text(), "W, SPACE, UP, PAD A");
  EXPECT_EQ(o.keyRowTexts[1]->text(), "LEFT CLICK, PAD RIGHTTRIGGER");

  // The clicked row shows the waiting text in place of its keys until a key arrives.
  Click(*o.keyRowButs[0]);
  EXPECT_EQ(o.keyRowTexts[0]->text(), "PRESS");
  Press("j");
  EXPECT_EQ(Keys(ControlBindings::kJump),
            (std::vector<std::string>{"w", "space", "up", "pad:a", "j"}));
  EXPECT_EQ(o.keyRowTexts[0]->text(), "W, SPACE, UP, PAD A, J");
  // The row took j and stopped waiting, so k finds none and the list stays at five.
  Press("k");
  EXPECT_EQ(Keys(ControlBindings::kJump).size(), 5u) << "a key with no row waiting does nothing";

  Click(*o.keyRowButs[0]);
  // Space is already on the jump, so pressing it takes it off; the other four keep their order.
  Press("space");
  EXPECT_EQ(Keys(ControlBindings::kJump), (std::vector<std::string>{"w", "up", "pad:a", "j"}));
  Click(*o.keyRowButs[1]);
  dm::InputEvent pad;
  pad.kind = dm::InputEvent::Kind::kPadButtonDown;
  pad.key = "x";
  // A pad button binds like a key and is kept with the prefix "pad:", so that it cannot be
  // mistaken for the key x.
  engine().input().Push(pad);
  Frame();
  EXPECT_EQ(Keys(ControlBindings::kFire),
            (std::vector<std::string>{"mouse:left", "pad:righttrigger", "pad:x"}));
  // Escape while waiting changes nothing and keeps the pause it serves.
  Click(*o.keyRowButs[2]);
  Press("escape");
  EXPECT_EQ(Keys(ControlBindings::kPause), (std::vector<std::string>{"escape", "p", "pad:start"}));
  EXPECT_TRUE(o.keysPage->activeSelf()) << "that escape did not leave the page";

  Click(*o.butKeysBack);
  EXPECT_FALSE(o.keysPage->activeSelf());
  // The next start reads what the page kept.
  ControlBindings::Reset();
  // Load hands back its complaints, and an empty result means that the kept file was read without
  // one.
  EXPECT_TRUE(ControlBindings::Load(storeDir_.string()).empty());
  EXPECT_EQ(Keys(ControlBindings::kJump), (std::vector<std::string>{"w", "up", "pad:a", "j"}));
  EXPECT_EQ(Keys(ControlBindings::kFire).back(), "pad:x");
}

TEST_F(OptionKeysTest, AnActionKeepsItsLastKeyAndDefaultsPutEveryKeyBack) {
  OptionManager& o = BuildWithKeys();
  // Put in before the page opens, so p is the one key the pause has when it is pressed.
  ControlBindings::Current().SetInputs(ControlBindings::kPause, {"p"});
  Click(*o.butKeys);
  Click(*o.keyRowButs[2]);
  Press("p");
  EXPECT_EQ(Keys(ControlBindings::kPause), std::vector<std::string>{"p"})
      << "taking the last key off would leave no way to pause";
  Click(*o.keyRowButs[2]);
  Press("escape");  // Escape stops the wait (a click would bind its button)
  // Nothing waits any more, so l must not be bound; if Escape had left the row waiting, the pause
  // would now hold it.
  Press("l");
  EXPECT_EQ(Keys(ControlBindings::kPause), std::vector<std::string>{"p"});
  Click(*o.butKeysDefault);
  // Compared with Defaults() rather than with a written list, so a change of the default keys does
  // not break this test.
  EXPECT_EQ(Keys(ControlBindings::kPause), ControlBindings::Defaults().Find("pause")->inputs);
  Key("escape");  // back out of the page, not the screen
  Frame();
  Frame();
  EXPECT_FALSE(o.keysPage->activeSelf());
  EXPECT_TRUE(loaded_.empty());
  EXPECT_TRUE(std::filesystem::exists(storeDir_ / ControlBindings::kFileName));
}

TEST_F(OptionTest, TheKeyboardAndMouseSetCanBeChosen) {
  OptionManager& o = Build();
  // The third set is added after Build, and the click makes the screen show its faces anew with
  // the new art.
  o.butControl[2] = &Button("set2", {500, 100, 200, 120});
  o.picControl[2] = Art("set2");
  o.picControlChosen[2] = Art("set2_chosen");
  Click(*o.butControl[2]);
  EXPECT_EQ(GlobalData::controlType, 2);
  EXPECT_EQ(Face(o.butControl[2]), "set2_chosen");
  EXPECT_EQ(Face(o.butControl[0]), "set0");
}

TEST_F(OptionTest, TheArrowsAndEnterOrTheDPadAndADriveTheScreen) {
  GlobalData::enableSound = true;
  GlobalData::enableMusic = true;
  OptionManager& o = Build();
  // Sound is at y 500 and music at y 400, so the second step down lands on music and Return
  // switches it off.
  Key("down");  // the first step highlights the first button: sound
  Frame();
  Key("down");
  Frame();
  Key("return");
  Frame();
  EXPECT_FALSE(GlobalData::enableMusic) << "music is below sound";
  EXPECT_TRUE(GlobalData::enableSound);
  dm::InputEvent pad;
  pad.kind = dm::InputEvent::Kind::kPadButtonDown;
  pad.key = "dpright";
  // The same event is pushed three times with a new key: right moves to the first control set, A
  // picks it and B leaves.
  engine().input().Push(pad);
  Frame();
  pad.key = "a";
  engine().input().Push(pad);
  Frame();
  EXPECT_EQ(GlobalData::controlType, 0) << "right of the music switch: the buttons set";
  pad.key = "b";
  engine().input().Push(pad);
  Frame();
  Frame();
  EXPECT_EQ(loaded_, std::vector<std::string>{"menu"}) << "B goes back";
  (void)o;
}

}  // namespace
}  // namespace dunmarch
