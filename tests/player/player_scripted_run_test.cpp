// A scripted battle, played once with the desktop mouse and once with a
// phone's finger: it holds the right button for ten seconds, taps jump four
// times (the fourth is refused in the air), turns with the left button and
// aims up and down with the fire pad. The mech must end where ten seconds of
// walking take it, facing left, with the weapon pointed as the pad said.
#include <gtest/gtest.h>

#include <sstream>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"
#include "player/jump_checker.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

std::string At(const dm::Rect& r, float dx = 0.0f, float dy = 0.0f) {
  std::ostringstream s;
  s << static_cast<int>(r.center().x + dx) << " " << static_cast<int>(r.center().y + dy);
  return s.str();
}

// The same run twice: with the desktop's mouse, and with a phone's finger.
struct Device {
  const char* name;
  dm::Platform platform;
  const char* down;
  const char* move;
  const char* up;
};

class PlayerScriptedRun : public ::testing::TestWithParam<Device> {};

TEST_P(PlayerScriptedRun, WalksTenSecondsJumpsThreeTimesTurnsAndAimsUpAndDown) {
  GlobalData::ResetAll();
  dm::log::SetQuiet(true);
  const Device& device = GetParam();
  {
    dm::Engine engine;
    dm::AppConfig config;
    config.platform = device.platform;
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    engine.store().SetInt("RetardLookPlayTut", 1);  // a player who has seen the help
    engine.store().SetInt("controlType", 0);        // the on-screen buttons
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.LoadSceneNow("maingame");
    // A run of the mech alone: no robots come to push it off its course.
    engine.FindObject("EnemyCreater")->SetActive(false);
    dm::GameObject* mech = engine.FindObject("Player");
    ASSERT_NE(mech, nullptr);
    Player* player = mech->GetComponent<Player>();
    PlayerControler* controler = mech->GetComponent<PlayerControler>();
    engine.RunFrame(1.0f / 60.0f);  // the battle starts; the interface caches its rectangles
    GuiManager* gui = controler->guiManager.get();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(gui->controlButSetType, 0);

    const std::string right = At(gui->rightButRect), left = At(gui->leftButRect),
                      jump = At(gui->jumpButRect);
    std::ostringstream script;
    const std::string down = device.down, move = device.move, up = device.up;
    script << "30 " << down << right << "\n630 " << up << right << "\n";
    for (int i = 0; i < 4; ++i) {
      const int f = 650 + i * 12;
      script << f << " " << down << jump << "\n" << f + 2 << " " << up << jump << "\n";
    }
    script << "760 " << down << left << "\n775 " << up << left << "\n";
    script << "800 " << down << At(gui->firePadRect, -10, 120) << "\n";
    script << "840 " << move << At(gui->firePadRect, -10, -120) << "\n";
    script << "880 " << up << At(gui->firePadRect, -10, -120) << "\n";
    dm::ScriptedInput input;
    ASSERT_TRUE(input.Parse(script.str(), "run", error)) << error;

    float startX = 0.0f, walkedX = 0.0f, aimUp = 0.0f, aimDown = 0.0f;
    int deniedJumps = 0;
    for (uint64_t frame = 1; frame <= 900; ++frame) {
      input.Feed(frame, engine.input());
      if (frame == 30) startX = mech->transform().position().x;
      engine.RunFrame(1.0f / 60.0f);
      if (frame == 631) walkedX = mech->transform().position().x;
      if (frame == 687 && controler->jumpChecker->jumpTimeAllow == 0) ++deniedJumps;
      if (frame == 839) aimUp = player->AimAnimRate;
      if (frame == 879) aimDown = player->AimAnimRate;
    }
    const float speed = controler->moveSpeedNormal.x;
    EXPECT_NEAR(walkedX - startX, speed * 10.0f, speed * 0.3f);  // ten seconds over rough ground
    EXPECT_EQ(deniedJumps, 1);  // three jumps spent before the fourth tap
    EXPECT_TRUE(player->facingLeft);
    EXPECT_TRUE(GlobalData::playerFacingLeft);
    EXPECT_GT(aimUp, 0.9f);
    EXPECT_LT(aimDown, 0.1f);
    EXPECT_LT(mech->transform().position().x, walkedX);  // the turn walked a little back
    EXPECT_GT(mech->transform().position().y, -1.0f);    // landed on the ground, not through it
  }
  Gun::ClearShared();
  GlobalData::ResetAll();
  dm::log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Devices, PlayerScriptedRun,
                         ::testing::Values(Device{"Mouse", dm::Platform::kOther, "mouse-down ",
                                                  "mouse-move ", "mouse-up "},
                                           Device{"Finger", dm::Platform::kAndroid, "touch-down 1 ",
                                                  "touch-move 1 ", "touch-up 1 "}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dunmarch
