// A first battle on a fresh install: the machine gun in hand shows its
// unlimited ammunition from the first frame, not an empty count.
#include <gtest/gtest.h>

#include "game/content_paths.h"
#include "game/game_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"

namespace dunmarch {
namespace {

// Plays a fresh install up to its first battle frame. The first-start data is loaded and applied
// to the engine's store, then the battle is set up, the scene loaded and one frame run before the
// ammunition display is read through the GameManager. GlobalData outlives the engine, so it is
// reset both before and after.
TEST(BattleStart, TheStartingWeaponShowsItsStoredAmmunitionAtOnce) {
  GlobalData::ResetAll();
  dm::log::SetQuiet(true);
  {
    // The inner block destroys the engine before the shared state is reset below.
    dm::Engine engine;
    FirstStartData firstStart;
    dm::ContentCheck check;
    ASSERT_TRUE(LoadFirstStartData(ContentPath("screens/first_start.json"), firstStart, check))
        << check.Report();
    std::string error;
    RunFirstStart(engine.store(), firstStart, GlobalData::langType);
    dm::LaunchOptions options;
    options.level = 0;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.LoadSceneNow("maingame");
    engine.RunFrame(1.0f / 60.0f);
    GameManager* manager = engine.FindObject("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(manager->bulletCountText.get(), nullptr);
    EXPECT_EQ(manager->bulletCountText->text(), "") << "unlimited shows no number";
    ammoBar* bar = manager->playerUsingWeaponAmmoBarSpt.get();
    ASSERT_NE(bar, nullptr);
    // Unlimited ammunition shows as a nearly full bar, 0.99 of its greatest length.
    EXPECT_NEAR(bar->gameObject().transform().localScale().x, 0.99f * bar->myMaxLength, 1e-4f);
  }
  dm::log::SetQuiet(false);
  GlobalData::ResetAll();
}

}  // namespace
}  // namespace dunmarch
