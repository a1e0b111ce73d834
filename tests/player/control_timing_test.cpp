// The battle's controls act on the frame they are pressed: the HUD turns the
// frame's touches into control states before the mech's controller reads
// them, whatever order the scene built them in. A walk button walks on every
// frame a touch lies on it, the release frame included, and not one after.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string At(const dm::Rect& r) {
  std::ostringstream s;
  s << static_cast<int>(r.center().x) << " " << static_cast<int>(r.center().y);
  return s.str();
}

TEST(ControlTiming, WalkingAndJumpingFollowTheFrameOfThePressAndRelease) {
  GlobalData::ResetAll();
  dm::log::SetQuiet(true);
  {
    dm::Engine engine;
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.store().SetInt("RetardLookPlayTut", 1);  // a player who has seen the help
    engine.store().SetInt("controlType", 0);        // the on-screen buttons
    engine.LoadSceneNow("maingame");
    dm::GameObject* mech = engine.FindObject("Player");
    ASSERT_NE(mech, nullptr);
    Player* player = mech->GetComponent<Player>();
    PlayerControler* controler = mech->GetComponent<PlayerControler>();
    dm::RigidBody* body = mech->GetComponent<dm::RigidBody>();
    engine.RunFrame(kFrame);  // the battle starts; the interface caches its rectangles
    GuiManager* gui = controler->guiManager.get();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(gui->controlButSetType, 0);

    constexpr uint64_t kWalkDown = 60, kWalkUp = 90, kJumpDown = 120;
    std::ostringstream script;
    script << kWalkDown << " mouse-down " << At(gui->rightButRect) << "\n"
           << kWalkUp << " mouse-up " << At(gui->rightButRect) << "\n"
           << kJumpDown << " mouse-down " << At(gui->jumpButRect) << "\n"
           << kJumpDown + 2 << " mouse-up " << At(gui->jumpButRect) << "\n";
    dm::ScriptedInput input;
    ASSERT_TRUE(input.Parse(script.str(), "timing", error)) << error;

    const float step = controler->moveSpeedNormal.x * kFrame;
    float x = 0.0f;
    for (uint64_t frame = 2; frame <= kJumpDown; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      input.Feed(frame, engine.input());
      const float before = mech->transform().position().x;
      const float riseBefore = body->velocity().y;
      const float heightBefore = mech->transform().position().y;
      engine.RunFrame(kFrame);
      const float moved = mech->transform().position().x - before;
      const float rose = mech->transform().position().y - heightBefore;
      if (frame == kWalkDown) {
        EXPECT_TRUE(player->isWalking) << "walking starts on the frame of the press";
        EXPECT_NEAR(moved, step, step * 0.25f);
      }
      if (frame == kWalkUp) {
        // The release frame's touch still lay on the button (state 3).
        EXPECT_EQ(gui->rightBut, 3);
        EXPECT_NEAR(moved, step, step * 0.25f);
      }
      if (frame == kWalkUp + 1) {
        EXPECT_FALSE(player->isWalking) << "walking stops on the frame after the release";
        EXPECT_LT(moved, step * 0.25f);
        x = mech->transform().position().x;
      }
      if (frame == kJumpDown) {
        EXPECT_LT(riseBefore, 1.0f) << "standing on the ground before the jump";
        // One fixed step of the rise is already drawn: the speed less that
        // step's gravity, the height that step's climb.
        const float stepTime = dm::Time::kFixedStep;
        EXPECT_NEAR(body->velocity().y, controler->jumpPower - 9.81f * stepTime, 0.02f)
            << "the jump starts on the frame of the press";
        EXPECT_NEAR(rose, body->velocity().y * stepTime, 0.01f)
            << "the mech is drawn risen on the frame of the press";
      }
    }
    EXPECT_NEAR(mech->transform().position().x, x, step);
  }
  Gun::ClearShared();
  GlobalData::ResetAll();
  dm::log::SetQuiet(false);
}

}  // namespace
}  // namespace dunmarch
