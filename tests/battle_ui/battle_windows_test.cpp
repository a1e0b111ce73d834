// The battle's windows and endings: what a touch means in each state, the
// pause and exit confirmation, the first battle's help, the revive window
// (one window per death, one revive per tap, the field cleared), giving up,
// the result window and where leaving it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/player.h"
#include "tests/support/recording_sound.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

// Step passed to every RunFrame through Frame(), so frame counts below turn into seconds at 60 a
// second. At a time scale of 0.3 one frame advances the battle by 0.3 / 60 = 0.005 seconds.
constexpr float kFrame = 1.0f / 60.0f;
// Index of the touch row in helpPage1 and helpPage2. SetUp runs the app as Android, so that is the
// row the help test expects.
constexpr size_t kTouchSet = static_cast<size_t>(ControlDevice::kTouch);
using K = dm::InputEvent::Kind;

// Where each window's buttons sit on a 1280 x 720 screen; no two overlap, so
// a tap meant for one window lands on nothing of another.
struct Spot {
  // The point a tap is sent to. It has to lie inside rect, which holds x, y, width and height with
  // y growing upwards: kResume's 300, 400 is inside 250 to 350 by 380 to 420.
  glm::vec2 at;
  dm::Rect rect;
};
const Spot kPause{{1200, 660}, {1180, 640, 60, 60}};
const Spot kResume{{300, 400}, {250, 380, 100, 40}};
const Spot kExit{{300, 300}, {250, 280, 100, 40}};
const Spot kExitYes{{500, 400}, {450, 380, 100, 40}};
const Spot kExitNo{{500, 300}, {450, 280, 100, 40}};
const Spot kRevive{{700, 400}, {650, 380, 100, 40}};
const Spot kReturn{{700, 300}, {650, 280, 100, 40}};
const Spot kClose{{700, 200}, {650, 180, 100, 40}};
// A fight control, not a window button. It shows whether the controls are live and gives the help
// page a harmless place to be tapped.
const Spot kLeftBut{{60, 60}, {0, 0, 150, 150}};

// The difficulty row for level 1. Three kills win. The minimum and maximum occupation gain are
// equal, so a win adds exactly 10 whatever is drawn between them. The 0.7 fits the 170 the result
// windows show for 100 earned: 100 + 100 x 0.7.
LevelDiffData Row() {
  LevelDiffData row;
  row.killModeTotal = 3;
  row.occupyAddMin = 10;
  row.occupyAddMax = 10;
  row.enemyMoneyMulit = 0.7f;
  return row;
}

// The battle scene in miniature: a manager on level 1 in kill mode, a mech
// that takes no input, and a battle screen with every window. It is a
// registered scene, so leaving the battle can reload it.
class BattleWindows : public ::testing::Test {
 protected:
  // Only prepares the surroundings and registers the scene; no battle exists until a test calls
  // Start(). ResetAll comes first, because it would otherwise wipe the sound, level and mode set
  // here.
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
    dm::AppConfig config;
    config.platform = dm::Platform::kAndroid;
    engine_.SetApp(std::make_unique<dm::AppServices>(config));
    dm::GameObject& soundObject = engine_.CreateObject("sound");
    sound_ = &soundObject.AddComponent<RecordingSound>();
    // Every Start() changes scene while sound_ and GlobalData::sound2D keep pointing at this
    // object, so it has to survive the change.
    engine_.KeepAcrossScenes(soundObject);
    GlobalData::sound2D = sound_;
    GlobalData::curLevel = 1;
    GlobalData::curMode = GlobalData::kKillMode;
    // Marks the first battle's help as already seen. Without it each battle would open frozen
    // behind a help page and swallow the first taps.
    engine_.store().SetInt("RetardLookPlayTut", 1);
    // The builder runs again on every load and overwrites mech_, gui_, manager_ and resultWindow_,
    // so a pointer copied out of them before a reload must not be used after it.
    engine_.RegisterScene("maingame", [this](dm::Engine& e) { BuildBattle(e); });
  }
  // controlphase is static and outlives the engine. Left in a window's state, it would carry over
  // into the next test.
  void TearDown() override {
    GlobalData::ResetAll();
    GuiManager::controlphase = Common::FIGHT_STATS;
    dm::log::SetQuiet(false);
  }

  // Loads the battle and runs one frame, so its components have been through a frame before a test
  // touches them. It may be called repeatedly in one test; each call builds a new battle and adds
  // one to builds_.
  void Start() {
    engine_.LoadSceneNow("maingame");
    Frame();
  }

  // A 2 x 2 white picture under group, or at the top level when group is null. The transform is
  // left alone, so r is read directly as screen pixels.
  dm::ScreenPicture& Pic(dm::Engine& e, const char* name, dm::GameObject* group, dm::Rect r) {
    dm::GameObject& o = e.CreateObject(name, group);
    return o.AddComponent<dm::ScreenPicture>(dm::Texture::Solid(2, 2, glm::vec4(1), name), r);
  }

  // Builds the screen before the manager, because the manager is handed the mech, the GUI and the
  // two windows by pointer. builds_ goes up first, which lets tests tell a restarted battle from
  // one that never left.
  void BuildBattle(dm::Engine& e) {
    ++builds_;
    dm::GameObject& mechObject = e.CreateObject("mech");
    mech_ = &mechObject.AddComponent<Player>();
    // Switched off so that it does nothing by itself each frame; calls made straight to it, such
    // as UnderAttack in Kill(), still work.
    mech_->setEnabled(false);
    dm::GameObject& guiObject = e.CreateObject("gui");
    gui_ = &guiObject.AddComponent<GuiManager>();
    GuiManager& g = *gui_;
    g.player = mech_;
    dm::GameObject& set0 = e.CreateObject("set0");
    g.controlButSets = {&set0};
    g.leftButLargerGUI = &Pic(e, "left", &set0, kLeftBut.rect);
    g.pauseButGUI = &Pic(e, "pause", nullptr, kPause.rect);
    dm::GameObject& pause = e.CreateObject("pauseGroup");
    g.pauseGroup = &pause;
    g.resumeGUI = &Pic(e, "resume", &pause, kResume.rect);
    g.exitGUI = &Pic(e, "exit", &pause, kExit.rect);
    dm::GameObject& exit = e.CreateObject("exitConfirmGroup");
    g.exitConfirmGroup = &exit;
    g.exitYesGUI = &Pic(e, "yes", &exit, kExitYes.rect);
    g.exitNoGUI = &Pic(e, "no", &exit, kExitNo.rect);
    dm::GameObject& revive = e.CreateObject("ReviveGroup");
    g.ReviveGroup = &revive;
    g.reviveGUI = &Pic(e, "revive", &revive, kRevive.rect);
    g.returnGUI = &Pic(e, "return", &revive, kReturn.rect);
    g.closeGUI = &Pic(e, "close", &revive, kClose.rect);
    dm::GameObject& result = e.CreateObject("result");
    g.winTitle = &e.CreateObject("winTitle", &result).AddComponent<dm::ScreenText>();
    g.winText = &e.CreateObject("winText", &result).AddComponent<dm::ScreenText>();
    for (int line = 0; line < 3; ++line) {
      g.winTextLines.push_back(&e.CreateObject("line", &result).AddComponent<dm::ScreenText>());
    }
    result.SetActive(false);
    g.loading = &e.CreateObject("loading");
    g.lspanel = &Pic(e, "lspanel", nullptr, {0, 0, 10, 10});
    g.helpShower = &Pic(e, "help", nullptr, {0, 0, 1280, 720});
    // Each device and language pair gets its own two textures, so comparing texture pointers is
    // enough to tell which page, set and language is showing.
    for (size_t device = 0; device < kControlDevices; ++device) {
      for (size_t lang = 0; lang < 2; ++lang) {
        const std::string name = std::to_string(device) + "_" + std::to_string(lang);
        g.helpPage1[device][lang] = dm::Texture::Solid(2, 2, glm::vec4(1), "page1_" + name);
        g.helpPage2[device][lang] = dm::Texture::Solid(2, 2, glm::vec4(1), "page2_" + name);
      }
    }

    dm::GameObject& managerObject = e.CreateObject("manager");
    manager_ = &managerObject.AddComponent<GameManager>();
    GameManager& m = *manager_;
    // Rows are looked up by level. curLevel is 1, so row_ stands at index 1 between two default
    // rows, and picking a neighbour by mistake would change the kill goal and the rewards.
    m.levelDiffDatas = {LevelDiffData(), row_, LevelDiffData()};
    m.player = mech_;
    m.playerTF = &mechObject;
    m.guiManager = gui_;
    m.resultWindow = &result;
    m.reviveWindow = &revive;
    mech_->manager = manager_;
    resultWindow_ = &result;
  }

  // Only queues the event; nothing reacts before the next Frame(). Several calls before one
  // Frame() therefore arrive in the same frame, which the two-finger tests depend on.
  void Touch(K kind, glm::vec2 at, int finger) {
    dm::InputEvent ev;
    ev.kind = kind;
    ev.position = at;
    ev.fingerId = finger;
    engine_.input().Push(ev);
  }
  // Waits kWindowSettleFrames so that a window opened just before takes the touch, then lands and
  // lifts in separate frames. A tap thus costs that wait plus two frames, and the state seen
  // afterwards is the one after the lift.
  void Tap(glm::vec2 at, int finger = 9) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Touch(K::kTouchDown, at, finger);
    Frame();
    Touch(K::kTouchUp, at, finger);
    Frame();
  }
  void Frame() { engine_.RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Until the one-second lead-in at 0.3 is over.
  void ThroughLeadIn() { Frames(220); }
  // The count runs on across reloads, since the sound object is kept, so tests compare it with an
  // earlier reading instead of with a fixed number.
  int Clicks() const { return sound_->Count(sounds::kClick); }
  // Takes effect at once, without a frame: the phase has already changed when this returns.
  void Kill() {
    // Health gone in one hit; the shield first, then the health.
    mech_->shield = 0.0f;
    mech_->UnderAttack(1000.0f, glm::vec3(0.0f), 0.0f);
  }
  // A bare object with nothing but a name and a tag, so if it disappears, its tag is the reason.
  dm::GameObject* Tagged(const char* tag) {
    dm::GameObject& o = engine_.CreateObject(tag);
    o.setTag(tag);
    return &o;
  }

  // Returns void because ASSERT_EQ may only be used in a function that does. A failed assertion in
  // it ends the helper, not the test that called it.
  void ExitThroughTheConfirmation();

  dm::Engine engine_;
  LevelDiffData row_ = Row();
  RecordingSound* sound_ = nullptr;
  Player* mech_ = nullptr;
  GuiManager* gui_ = nullptr;
  GameManager* manager_ = nullptr;
  dm::GameObject* resultWindow_ = nullptr;
  int builds_ = 0;
};

TEST_F(BattleWindows, TouchesMeantForAnotherStateDoNothing) {
  struct Case {
    const char* what;
    int state;
    glm::vec2 tap;
  };
  const Case cases[] = {
      {"paused: the revive button", Common::PAUSED_STATS, kRevive.at},
      {"paused: the pause button again", Common::PAUSED_STATS, kPause.at},
      {"exit confirmation: resume under it", Common::IS_EXIT_STATS, kResume.at},
      {"exit confirmation: exit under it", Common::IS_EXIT_STATS, kExit.at},
      {"revive window: pause", Common::IS_REVIVE_STATS, kPause.at},
      {"revive window: exit yes", Common::IS_REVIVE_STATS, kExitYes.at},
      {"lead-in: revive", Common::TRANSITION_STATS, kRevive.at},
      {"lead-in: pause", Common::TRANSITION_STATS, kPause.at},
  };
  for (const Case& c : cases) {
    Start();
    // Sets the phase directly without opening the window, so the case rests on the phase alone
    // deciding what a touch means.
    GuiManager::controlphase = c.state;
    const float hp = mech_->HP;
    Tap(c.tap);
    EXPECT_EQ(GuiManager::controlphase, c.state) << c.what;
    EXPECT_EQ(engine_.currentScene(), "maingame") << c.what;
    // Each case loads one battle, so the case at index 3 expects 4 builds. The scene name can't
    // show a confirmed exit here: with no level select registered, leaving loads "maingame" again.
    EXPECT_EQ(builds_, 1 + static_cast<int>(&c - cases)) << c.what << ": the battle left";
    EXPECT_EQ(mech_->HP, hp) << c.what;
    EXPECT_FALSE(manager_->isWin) << c.what;
  }
  Start();
  GuiManager::controlphase = Common::PAUSED_STATS;
  Touch(K::kTouchDown, kLeftBut.at, 1);
  Frame();
  EXPECT_EQ(gui_->leftBut, 0) << "the controls are dead outside the fight";
}

// Confirms the exit from the pause window; true when the battle left.
void BattleWindows::ExitThroughTheConfirmation() {
  Start();
  Tap(kPause.at);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  Tap(kExit.at);
  EXPECT_EQ(GuiManager::controlphase, Common::IS_EXIT_STATS);
  EXPECT_TRUE(gui_->exitConfirmGroup->activeSelf());
  EXPECT_TRUE(gui_->pauseGroup->activeSelf()) << "the confirmation sits over the pause window";
  // Answers no first, to show that the pause window is still usable beneath, and then asks again.
  Tap(kExitNo.at);
  EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  EXPECT_FALSE(gui_->exitConfirmGroup->activeSelf());
  Tap(kExit.at);
  // Spells out the wait and the landing instead of calling Tap, so that the checks see the state
  // exactly one frame after yes, with no lift sent into the next scene.
  Frames(testing::kWindowSettleFrames);
  Touch(K::kTouchDown, kExitYes.at, 1);
  Frame();
  // The pause had set the scale to 0. If leaving did not put it back, the next scene would start
  // frozen.
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_EQ(engine_.store().GetInt("totalKill"), 0) << "an abandoned battle adds no kills";
}

TEST_F(BattleWindows, ConfirmedExitGoesToTheLevelSelect) {
  int levelSelects = 0;
  // An empty scene that only counts its loads, which is enough to prove that the exit went there
  // once and did not rebuild the battle.
  engine_.RegisterScene("levelselect", [&](dm::Engine&) { ++levelSelects; });
  ExitThroughTheConfirmation();
  EXPECT_EQ(engine_.currentScene(), "levelselect");
  EXPECT_EQ(levelSelects, 1);
  EXPECT_EQ(builds_, 1);
}

TEST_F(BattleWindows, WithoutALevelSelectAConfirmedExitStartsTheBattleAgain) {
  ExitThroughTheConfirmation();
  EXPECT_EQ(engine_.currentScene(), "maingame");
  // One build from Start() and one from the exit, which falls back to the battle scene.
  EXPECT_EQ(builds_, 2);
  // Gives the new battle the same first frame that Start() gives.
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
}

TEST_F(BattleWindows, TheFirstBattleOpensOnTwoHelpPagesInItsLanguage) {
  for (int lang : {0, 1}) {
    // Cleared on each pass, because the battle of the previous language has set it to 1.
    engine_.store().SetInt("RetardLookPlayTut", 0);
    GlobalData::langType = lang;
    Start();
    dm::ScreenPicture& help = *gui_->helpShower;
    EXPECT_TRUE(help.enabled());
    EXPECT_EQ(help.texture(), gui_->helpPage1[kTouchSet][lang]) << "a phone's battle";
    EXPECT_EQ(engine_.time().timeScale(), 0.0f) << "the battle waits behind the page";
    // Written while page one is still up, not when the help closes, so a battle left halfway
    // through the help does not show it again.
    EXPECT_EQ(engine_.store().GetInt("RetardLookPlayTut"), 1);
    Frames(testing::kWindowSettleFrames);
    // Lands on the pause button on purpose: the page has to take the touch, and the phase must
    // stay in the fight.
    Touch(K::kTouchDown, kPause.at, 1);
    Frame();
    // A move of the same finger. Were it counted as another landing, the second page would be
    // dismissed here.
    Touch(K::kTouchMove, kPause.at + glm::vec2(5, 0), 1);
    Frame();
    EXPECT_EQ(help.texture(), gui_->helpPage2[kTouchSet][lang])
        << "only the landing turns the page";
    EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS) << "nothing under the page reacts";
    Touch(K::kTouchUp, kPause.at, 1);
    Frame();
    Tap(kLeftBut.at);
    EXPECT_FALSE(help.enabled());
    EXPECT_EQ(engine_.time().timeScale(), 1.0f);
    Tap(kPause.at);
    EXPECT_EQ(GuiManager::controlphase, Common::PAUSED_STATS) << "the controls live again";
    Start();
    EXPECT_FALSE(gui_->helpShower->enabled()) << "a later battle shows no help";
  }
}

TEST_F(BattleWindows, OneDeathOpensOneReviveWindowAndADoubleTapRevivesOnce) {
  Start();
  Kill();
  Kill();  // hits after the death are ignored
  EXPECT_EQ(GuiManager::controlphase, Common::TRANSITION_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.3f);
  // One second at 0.3 takes 1 / 0.005 = 200 frames, so the 220 run here leave 20 to spare.
  ThroughLeadIn();
  EXPECT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(gui_->ReviveGroup->activeSelf());
  const int clicks = Clicks();
  // Both landings are queued before one frame. The first revives and leaves the window's phase, so
  // the second must find nothing left to press.
  Touch(K::kTouchDown, kRevive.at, 1);
  Touch(K::kTouchDown, kRevive.at, 2);
  Frame();
  EXPECT_EQ(Clicks(), clicks + 1) << "two fingers on revive revive once";
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_FALSE(gui_->ReviveGroup->activeSelf());
  EXPECT_FALSE(mech_->isGod);
  // Reviving is free and may be repeated at the next death.
  Frames(60);
  // The 60 frames before this are 0.3 seconds at 0.3, less than the half second of slow motion
  // after a revive, so the second death falls inside it and must still open the window.
  Kill();
  ThroughLeadIn();
  EXPECT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS);
  Tap(kRevive.at);
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_FALSE(manager_->isWin);
}

TEST_F(BattleWindows, ReviveRestoresTheMechAndClearsRobotsAndTheirShotsButNoKills) {
  Start();
  // Two of the three kills needed, made before the death so that the last check can complete the
  // goal with a single one.
  manager_->OneDown(10, {0, 0, 0});
  manager_->OneDown(10, {0, 0, 0});
  const int money = manager_->thisLevelMoney;
  // The control object: it shows that clearing goes by tag and does not sweep the whole field.
  dm::GameObject* kept = Tagged("Ground");
  Tagged("Enemy");
  Tagged("Enemy");
  Tagged("EnemyBullet");
  Tagged("CannonBall");
  // Stained red so that the grey expected after the revive can't simply be the colour it already
  // had.
  gui_->lspanel->SetColor(glm::vec4(1, 0, 0, 1));
  Kill();
  ThroughLeadIn();
  Tap(kRevive.at);
  EXPECT_EQ(mech_->HP, mech_->maxHP);
  EXPECT_EQ(mech_->shield, mech_->maxShield);
  for (const char* tag : {"Enemy", "EnemyBullet", "CannonBall"}) {
    EXPECT_TRUE(engine_.FindObjectsWithTag(tag).empty()) << tag;
  }
  EXPECT_EQ(engine_.FindObjectsWithTag("Ground").size(), 1u);
  EXPECT_TRUE(kept->activeSelf());
  EXPECT_EQ(manager_->curKill, 2) << "cleared robots are not kills";
  EXPECT_EQ(manager_->thisLevelMoney, money);
  EXPECT_EQ(gui_->lspanel->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(engine_.time().timeScale(), 0.3f);
  // 0.5 / 0.005 is 100 frames; 120 leaves a margin.
  Frames(120);  // half a second at 0.3
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  // The third kill: 2 + 1 reaches killModeTotal.
  manager_->OneDown(10, {0, 0, 0});
  Frame();
  EXPECT_TRUE(manager_->isWin) << "kills before the death still count toward the goal";
}

TEST_F(BattleWindows, GivingUpShowsTheLostResultInEitherLanguage) {
  struct Case {
    int lang;
    const char* title;
  };
  for (Case c : {Case{0, "YOU LOSE"}, Case{1, "战斗失败"}}) {
    GlobalData::langType = c.lang;
    // Values saved before the battle. The loss must leave the 42 alone and add its single kill to
    // the 5.
    engine_.store().SetInt("occupyLevel1", 42);
    engine_.store().SetInt("totalKill", 5);
    Start();
    manager_->OneDown(0, {0, 0, 0});
    // Set after the kill, so the result does not depend on what the kill itself paid.
    manager_->thisLevelMoney = 100;
    Kill();
    ThroughLeadIn();
    Touch(K::kTouchDown, kReturn.at, 1);
    // Both give-up buttons at once: the second finger was meant for the
    // revive window, not for the result window that the first one opened.
    Touch(K::kTouchDown, kClose.at, 2);
    Frame();
    EXPECT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
    EXPECT_FALSE(gui_->ReviveGroup->activeSelf());
    EXPECT_TRUE(resultWindow_->activeSelf());
    EXPECT_TRUE(mech_->isDead);
    EXPECT_EQ(gui_->winTitle->text(), c.title);
    // Kills, money and occupation, one to a line. A lost battle shows the stored percentage
    // without the gain in brackets that a win has.
    EXPECT_EQ(gui_->winText->text(), "- 1 -\n- 170 -\n- 42% -");
    EXPECT_EQ(engine_.store().GetInt("totalKill"), 6);
    EXPECT_EQ(engine_.store().GetInt("occupyLevel1"), 42);
    // Lifting the two fingers must neither leave the result window nor save the kills a second
    // time.
    Touch(K::kTouchUp, kReturn.at, 1);
    Touch(K::kTouchUp, kClose.at, 2);
    Frame();
    EXPECT_EQ(engine_.store().GetInt("totalKill"), 6) << "written once";
  }
}

TEST_F(BattleWindows, AWonBattleOpensItsResultOnceAndAnyTapLeavesWithoutAClick) {
  int levelSelects = 0;
  engine_.RegisterScene("levelselect", [&](dm::Engine&) { ++levelSelects; });
  Start();
  for (int i = 0; i < 3; ++i) manager_->OneDown(0, {0, 0, 0});
  manager_->thisLevelMoney = 100;
  Frame();
  EXPECT_EQ(GuiManager::controlphase, Common::TRANSITION_STATS);
  EXPECT_TRUE(mech_->isGod);
  Tap(kPause.at);
  EXPECT_EQ(GuiManager::controlphase, Common::TRANSITION_STATS) << "the lead-in takes no taps";
  ThroughLeadIn();
  EXPECT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(resultWindow_->activeSelf());
  EXPECT_EQ(gui_->winTitle->text(), "YOU WIN");
  // Occupation starts from an empty store, so 0 + 10 gives 10%, with the gain in brackets.
  EXPECT_EQ(gui_->winText->text(), "- 3 -\n- 170 -\n- 10% (+10%) -");
  EXPECT_EQ(gui_->winTextLines[0]->text(), "- 3 -");
  EXPECT_EQ(gui_->winTextLines[1]->text(), "- 170 -");
  EXPECT_EQ(gui_->winTextLines[2]->text(), "- 10% (+10%) -");
  // Frozen at 0 the battle waits for the tap instead of hanging.
  Frames(30);
  // The occupation is already saved while the window is still open.
  EXPECT_EQ(engine_.store().GetInt("occupyLevel1"), 10);
  const int clicks = Clicks();
  // Neither point is on any button, and both land in one frame: anywhere will do, and the battle
  // must still leave just once.
  Touch(K::kTouchDown, {900, 100}, 1);
  Touch(K::kTouchDown, {100, 600}, 2);
  Frame();
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(levelSelects, 1);
  EXPECT_EQ(engine_.currentScene(), "levelselect");
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_EQ(engine_.store().GetInt("money"), 170);
}

}  // namespace
}  // namespace dunmarch
