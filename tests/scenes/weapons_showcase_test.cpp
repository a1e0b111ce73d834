// The weapon showcase run by its own replays (tools/replays/weapon_*.txt, the
// ones tools/weapon_shots.sh takes its screenshots with): each picks its
// weapon, fires it and hurts a robot of the lineup; and the scene leaves the
// stored rounds as it found them.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

// Loads the showcase scene once per weapon, plays that weapon's replay for 112 frames and then
// reads the player's gun and the enemies directly. One engine and one store serve all seven cases,
// so a write made during any of them would still be there for the store checks at the end. Those
// checks follow a switch to an empty scene. The shared state of Enemy, Gun and GlobalData lives
// outside the engine and is cleared after the engine's block has closed.
TEST(WeaponShowcase, EachReplayFiresItsWeaponIntoTheLineupAndTheStoreIsLeftAsFound) {
  struct Case {
    const char* weapon;
    int slot;
  };
  const Case cases[] = {{"shotgun", 0},    {"sniper", 1},  {"laser", 2}, {"gauss", 3},
                        {"machinegun", 4}, {"missile", 5}, {"saw", 6}};
  GlobalData::ResetAll();
  dm::log::SetQuiet(true);
  {
    dm::Engine engine;
    dm::AppConfig config;
    config.platform = dm::Platform::kOther;  // the desktop's keys and mouse
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    // Recognisable round counts, compared again after all seven weapons have been fired.
    engine.store().SetInt("gunAmmo2", 7);
    engine.store().SetInt("gunAmmo7", 3);
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
    engine.RegisterScene("blank", [](dm::Engine&) {});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.weapon);
      // Loading the scene again for each weapon gives a new player and lineup, so damage from the
      // previous case is not counted.
      engine.LoadSceneNow("maingame_weapons");
      dm::ScriptedInput input;
      ASSERT_TRUE(input.LoadFile(
          std::string(DM_SOURCE_DIR) + "/tools/replays/weapon_" + c.weapon + ".txt", error))
          << error;
      Player* player = engine.FindObject("Player")->GetComponent<Player>();
      // 112 frames of 1/60 s are about 1.9 seconds of play. Input is fed before the frame runs, so
      // an event scripted for frame 10 is seen by frame 10.
      for (uint64_t frame = 0; frame < 112; ++frame) {
        input.Feed(frame, engine.input());
        engine.RunFrame(1.0f / 60.0f);
      }
      ASSERT_EQ(player->curGunIndex, c.slot);
      const Gun& gun = *player->gunSpt[static_cast<size_t>(c.slot)].get();
      // A gun with the unlimited marker has no falling count to compare, so for it the hurt robots
      // below are the evidence of firing.
      if (gun.ammo != Gun::kUnlimited) {
        EXPECT_LT(gun.ammo, gun.maxAmmo) << "rounds spent";
      }
      int hurt = 0;
      for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) {
        const Enemy* e = o->GetComponent<Enemy>();
        hurt += e != nullptr && e->HP < e->HPMax;
      }
      EXPECT_GT(hurt, 0);
      EXPECT_EQ(engine.FindObjectsWithTag("Enemy").size(), 4u) << "none falls";
    }
    // Leaves the last showcase before the store is read, so that anything written while its
    // objects are removed is covered as well.
    engine.LoadSceneNow("blank");
    EXPECT_EQ(engine.store().GetInt("gunAmmo2", 0), 7);
    EXPECT_EQ(engine.store().GetInt("gunAmmo7", 0), 3);
    // The fallback of -5 tells a missing key from a stored 0: the key must exist and hold 0.
    EXPECT_EQ(engine.store().GetInt("gunAmmo3", -5), 0);
  }
  Enemy::ClearShared();
  Gun::ClearShared();
  GlobalData::ResetAll();
  dm::log::SetQuiet(false);
}

}  // namespace
}  // namespace dunmarch
