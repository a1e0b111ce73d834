// The autoplayer plays real battles of the first level headless: it must
// only ever make control states a finger could make, keep to the weapons
// the player owns, get on with the mode's goal, answer the revive window as
// its skill says, and play the same battle again from the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autoplay/auto_player.h"
#include "autoplay/battle_hash.h"
#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "tests/support/class_wide_state.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

// Sets up a headless battle with the autoplayer attached, steps it at sixty frames a second and
// checks, between frames, what the autoplayer left in the HUD buttons or the input. Start builds
// the battle and fills the fixture's pointers; each test then drives the frames itself. The battle
// phase is a static of GuiManager that outlives an engine, so class-wide state is reset before
// each battle and after each test. Checks on the controls apply just to frames in the fighting
// phase.
constexpr float kFrame = 1.0f / 60.0f;

class AutoPlayed : public ::testing::Test {
 protected:
  void TearDown() override { ResetClassWideState(); }

  // A fresh install's first-level battle in `mode`, with the autoplayer on.
  void Start(dm::Engine& engine, int mode, uint64_t seed, AutoPlayerSkill skill = {},
             bool desktop = false) {
    // TearDown runs just once a test, but some tests start several battles. Resetting here too
    // keeps the phase and other statics of one battle from leaking into the next.
    ResetClassWideState();
    dm::log::SetQuiet(true);
    dm::AppConfig config;
    config.platform = desktop ? dm::Platform::kOther : dm::Platform::kAndroid;
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    // Seeded before first start and battle setup, so whatever those draw from the engine's
    // generator repeats as well. The autoplayer is handed the same seed separately below.
    engine.random().Seed(seed);
    RunFirstStart(engine.store(), TestContent()->firstStart, 0);
    engine.store().SetInt("RetardLookPlayTut", 1);
    GlobalData::controlType = desktop ? GuiManager::kDesktopControls : 0;
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = mode;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.LoadSceneNow("maingame");
    // The scene gets one frame before the autoplayer is attached, so that frame is played without
    // it.
    engine.RunFrame(kFrame);
    auto_ = AttachAutoPlayer(engine, skill, seed, desktop);
    ASSERT_NE(auto_, nullptr);
    // Looked up afresh for each battle, after the scene is loaded, because the objects belong to
    // the engine passed in.
    manager_ = BattleManagerOn(engine.FindObject("GameManager"));
    gui_ = HudOf(*manager_);
    mech_ = MechOf(*manager_);
  }

  // The engine is local, so each call plays a battle from nothing and shares no engine with the
  // call before. The hash is taken while that engine is still alive.
  uint64_t PlayAndHash(int mode, uint64_t seed, int frames) {
    dm::Engine engine;
    Start(engine, mode, seed);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
    return BattleStateHash(engine);
  }

  // Borrowed from the engine of the latest Start. The tests keep that engine as a local, so these
  // pointers must not be used once it has gone out of scope, TearDown included.
  AutoPlayer* auto_ = nullptr;
  BattleServices* manager_ = nullptr;
  GuiManager* gui_ = nullptr;
  Player* mech_ = nullptr;
};

// One button's states from frame to frame, as a finger makes them: it
// lands (1) from nothing or a lift, holds (2) or lifts (3) only after a
// landing or a hold.
bool FingerCouldMake(int before, int now) {
  if (now < 0 || now > 3) return false;
  // Down means landed or held. A lift (3) already counts as up, so 3 to 1 is a valid quick second
  // tap, while 1 to 1 is not.
  const bool wasDown = before == 1 || before == 2;
  if (now == 1) return !wasDown;
  if (now == 2 || now == 3) return wasDown;
  // Only 0 is left here. It may follow 0 or 3, but 2 to 0 is refused because the lift in between
  // was skipped.
  return !wasDown;
}

TEST(AutoPlayerButtons, FollowAFingersPhases) {
  struct Case {
    int previous;
    bool wanted;
    // The table pairs all four previous states with both wishes, so each possible transition is
    // covered.
    int expected;
  } cases[] = {{0, true, 1},  {1, true, 2},  {2, true, 2},  {3, true, 1},
               {0, false, 0}, {1, false, 3}, {2, false, 3}, {3, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(AutoPlayer::NextButtonState(c.previous, c.wanted), c.expected)
        << c.previous << (c.wanted ? " wanted" : " let go");
  }
}

TEST_F(AutoPlayed, MakesOnlyControlStatesAFingerCouldAndKeepsToOwnedWeapons) {
  struct Case {
    int mode;
    const char* name;
  } cases[] = {{GlobalData::kAdvanceMode, "advance"}, {GlobalData::kKillMode, "kill"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm::Engine engine;
    Start(engine, c.mode, 11);
    int left = 0, right = 0, jump = 0;
    int jumps = 0, aimedFrames = 0;
    const float startX = mech_->transform().position().x;
    // At most 2400 frames, which is 40 seconds of battle, cut short by a win.
    for (int frame = 0; frame < 60 * 40 && !Won(*manager_); ++frame) {
      engine.RunFrame(kFrame);
      // Skipped frames leave left, right and jump untouched, so the next fighting frame is
      // compared with the last fighting one, not with the frame just before it.
      if (GuiManager::controlphase != Common::FIGHT_STATS) continue;
      ASSERT_TRUE(FingerCouldMake(left, gui_->leftBut)) << left << "->" << gui_->leftBut;
      ASSERT_TRUE(FingerCouldMake(right, gui_->rightBut)) << right << "->" << gui_->rightBut;
      ASSERT_TRUE(FingerCouldMake(jump, gui_->jumpBut)) << jump << "->" << gui_->jumpBut;
      ASSERT_NE(gui_->jumpBut, 2) << "the jump button is tapped, never held";
      // States 1 and 2 are down. Lifting one button (3) in the same frame as the other lands (1)
      // is allowed, as when the mech turns round.
      ASSERT_FALSE(gui_->leftBut > 0 && gui_->leftBut < 3 && gui_->rightBut > 0 &&
                   gui_->rightBut < 3)
          << "both walk buttons down at frame " << frame;
      // Normalising a zero-length aim would give NaN, which this catches. A zero vector itself is
      // valid and is counted below as not aiming.
      ASSERT_TRUE(std::isfinite(gui_->shootDir.x) && std::isfinite(gui_->shootDir.y));
      ASSERT_EQ(gui_->shootDir.z, 0.0f);
      const Gun* inHand = mech_->gunSpt[static_cast<size_t>(mech_->curGunIndex)].get();
      ASSERT_NE(inHand, nullptr);
      ASSERT_NE(inHand->have, 0) << "slot " << mech_->curGunIndex << " is not owned";
      if (gui_->jumpBut == 1) ++jumps;
      if (gui_->shootDir != glm::vec3(0.0f)) ++aimedFrames;
      // Stored only after the checks, so the next pass sees these as the states before it.
      left = gui_->leftBut;
      right = gui_->rightBut;
      jump = gui_->jumpBut;
    }
    EXPECT_GT(aimedFrames, 0) << "it never aimed at a robot";
    // The two modes want opposite movement: advance must get more than 60 units past the start,
    // while kill must end within 6 units of it on either side.
    if (c.mode == GlobalData::kAdvanceMode) {
      EXPECT_GT(RunSoFar(*manager_), startX + 60.0f) << "it should get on toward the goal";
      EXPECT_GT(jumps, 0) << "the ground has gaps and steps to jump";
    } else {
      EXPECT_GT(Kills(*manager_), 3);
      EXPECT_LT(std::abs(mech_->transform().position().x - startX), 6.0f) << "it holds its ground";
    }
  }
}

TEST_F(AutoPlayed, OnTheDesktopItClicksOnlyAtRobotsOnTheScreen) {
  dm::Engine engine;
  Start(engine, GlobalData::kKillMode, 11, AutoPlayerSkill::FromLevel(1.0f), true);
  dm::Camera* camera = engine.Get<dm::Renderer>().mainCamera();
  ASSERT_NE(camera, nullptr);
  const glm::ivec2 screen = engine.app().screenSize();
  auto OnScreen = [&](glm::vec2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(screen.x) &&
           p.y <= static_cast<float>(screen.y);
  };
  int firingFrames = 0, offScreenRobotFrames = 0;
  bool seenBefore = false;  // the click of this frame was decided in the last
  for (int frame = 0; frame < 60 * 40 && !Won(*manager_); ++frame) {
    engine.RunFrame(kFrame);
    if (GuiManager::controlphase != Common::FIGHT_STATS) continue;
    const dm::Input& in = engine.input();
    ASSERT_FALSE(in.GetKey("a") && in.GetKey("d")) << "both walk keys down at frame " << frame;
    bool anyOnScreen = false;
    for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) {
      const dm::Collider* body = o->GetComponent<dm::Collider>();
      // The middle of the collider is used where there is one, since an object's position need not
      // be the middle of its body.
      const glm::vec3 at = body != nullptr ? body->bounds().center() : o->transform().position();
      const bool seen = OnScreen(camera->WorldToScreenPoint(at, screen));
      anyOnScreen = anyOnScreen || seen;
      // Counts robots per frame, not frames: three robots beyond the edges in one frame add three.
      if (!seen) ++offScreenRobotFrames;
    }
    // Last frame's value has to be read before it is overwritten. If a robot first shows in frame
    // 10, a click is accepted from frame 11 on. This sits above the mouse check so that frames
    // without a click update it too.
    const bool decidedOnSight = seenBefore;
    seenBefore = anyOnScreen;
    if (!in.GetMouseButton()) continue;
    ++firingFrames;
    // A click is aimed at something the player can see: the pointer on
    // the screen and a robot on it (the robots beyond the edges are not).
    ASSERT_TRUE(OnScreen(in.mousePosition())) << "frame " << frame;
    ASSERT_TRUE(decidedOnSight) << "fired with no robot on screen at frame " << frame;
    // A click there pauses the battle instead of firing.
    ASSERT_FALSE(gui_->pauseButRect.Contains(in.mousePosition()))
        << "clicked the pause button at frame " << frame;
  }
  EXPECT_GT(offScreenRobotFrames, 0) << "robots come from beyond the edges";
  EXPECT_GT(firingFrames, 60);
  EXPECT_GT(Kills(*manager_), 3) << "keys and mouse alone should kill robots";
}

TEST_F(AutoPlayed, OnTheDesktopAPauseIsLeftAtOnceAndTheBattleGoesOn) {
  dm::Engine engine;
  Start(engine, GlobalData::kSurviveMode, 11, AutoPlayerSkill::FromLevel(0.5f), true);
  for (int frame = 0; frame < 60 * 5; ++frame) engine.RunFrame(kFrame);
  ASSERT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  // Paused as a stray click on the pause button does: a press landing in it.
  const glm::vec2 button = gui_->pauseButRect.center();
  dm::InputEvent down;
  down.kind = dm::InputEvent::Kind::kMouseDown;
  down.position = button;
  engine.input().Push(down);
  engine.RunFrame(kFrame);
  // Copies the press, so the release lands at the same point. It is pushed after a whole frame has
  // run with the button down.
  dm::InputEvent up = down;
  up.kind = dm::InputEvent::Kind::kMouseUp;
  engine.input().Push(up);
  int pausedFrames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // Looked at before the frame is run, so a pause caused by the press frame above is counted
    // even if the next frame ends it.
    if (GuiManager::controlphase == Common::PAUSED_STATS) ++pausedFrames;
    engine.RunFrame(kFrame);
  }
  EXPECT_GT(pausedFrames, 0) << "the press on the pause button should pause";
  EXPECT_LT(pausedFrames, 10) << "a person resumes at once";
  EXPECT_EQ(GuiManager::controlphase, Common::FIGHT_STATS);
  EXPECT_EQ(auto_->pausesResumed, 1);
  const float survived = Survived(*manager_);
  for (int frame = 0; frame < 60; ++frame) engine.RunFrame(kFrame);
  // Sixty frames of 1/60 second should add one second. The 0.05 leeway is three frames' worth, so
  // a clock that stayed stopped would fail clearly.
  EXPECT_NEAR(Survived(*manager_) - survived, 1.0f, 0.05f) << "the survive clock runs again";
}

TEST_F(AutoPlayed, TakesTheReviveItsSkillAllowsThenGivesUp) {
  dm::Engine engine;
  // It cannot hit a thing, so the robots get to it.
  AutoPlayerSkill skill;
  skill.aimError = 180.0f;
  skill.revives = 1;
  Start(engine, GlobalData::kKillMode, 5, skill);
  int windows = 0;
  bool inWindow = false;
  for (int frame = 0; frame < 60 * 120 && GuiManager::controlphase != Common::RESULT_STATS;
       ++frame) {
    // Made fragile so the robots' first blows end it.
    if (GuiManager::controlphase == Common::FIGHT_STATS) {
      // Repeated before each fighting frame, so health restored by a revive is cut down again and
      // the second defeat comes quickly too. The min never raises health that is already below 1,
      // so a mech at 0 is not brought back.
      mech_->shield = 0.0f;
      mech_->HP = std::min(mech_->HP, 1.0f);
    }
    const bool open = GuiManager::controlphase == Common::IS_REVIVE_STATS;
    // Counts openings, not frames: a window that stays open for 100 frames adds one.
    if (open && !inWindow) ++windows;
    inWindow = open;
    engine.RunFrame(kFrame);
  }
  ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS) << "the robots never got the mech";
  // With one revive allowed, the first window is accepted and the second is declined, which leads
  // to the result screen.
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(auto_->revivesTaken, 1);
  EXPECT_EQ(ResultTitle(*manager_), "YOU LOSE");
}

TEST_F(AutoPlayed, TheSameSeedPlaysTheSameBattle) {
  const int frames = 60 * 25;
  // Both runs last 1500 frames, 25 seconds, so the hashes compare battles at the same moment.
  const uint64_t first = PlayAndHash(GlobalData::kKillMode, 7, frames);
  EXPECT_EQ(PlayAndHash(GlobalData::kKillMode, 7, frames), first);
  EXPECT_NE(PlayAndHash(GlobalData::kKillMode, 8, frames), first)
      << "another seed should play another battle";
}

}  // namespace
}  // namespace dunmarch
