// The game's whole loop as a player on a desktop plays it, with nothing but
// mouse clicks and drags: the first screen, the menu, the level select, a
// won battle on the first level, its result, the award, the shop (an
// upgrade, an unlock and ammunition), a second battle with the upgraded
// machine gun, and a restart on the same data folder that keeps it all.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"
#include "scenes/game_setup.h"
#include "screens/upgrade_manager.h"
#include "tests/support/class_wide_state.h"
#include "tests/support/window_grace.h"
#include "weapons/gun.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;
using K = dm::InputEvent::Kind;

// One run of the game on a data folder, as the runtime starts it.
class Game {
 public:
  explicit Game(const fs::path& folder) {
    engine_ = std::make_unique<dm::Engine>();
    engine_->random().Seed(7);
    dm::AppConfig config;
    config.locale = "en_GB.UTF-8";
    config.dataFolder = folder.string();
    engine_->SetApp(std::make_unique<dm::AppServices>(config));
    engine_->SetStore(dm::KeyValueStore::Open((folder / "progress.db").string()));
    // These runs click the on-screen buttons, not the desktop keys.
    if (!engine_->store().HasKey("controlType")) engine_->store().SetInt("controlType", 0);
    const dm::GameSetup setup = MakeGameSetup();
    std::string error;
    ok_ = setup.setUp(*engine_, dm::LaunchOptions{}, error);
    EXPECT_TRUE(ok_) << error;
    if (ok_) engine_->LoadSceneNow(setup.firstScene);
  }
  ~Game() {
    if (engine_) engine_->store().Save();  // as the runtime does at the end
  }

  bool ok() const { return ok_; }
  dm::Engine& engine() { return *engine_; }
  dm::KeyValueStore& store() { return engine_->store(); }
  const std::string& scene() const { return engine_->currentScene(); }

  void Frame() { engine_->RunFrame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Mouse(K kind, glm::vec2 at) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    engine_->input().Push(e);
  }
  void Click(glm::vec2 at) {
    for (int f = 0; f < ::dunmarch::testing::kWindowSettleFrames; ++f) Frame();
    Mouse(K::kMouseDown, at);
    Frame();
    Mouse(K::kMouseUp, at);
    Frame();
  }
  // Clicks the middle of the named picture of the screen on show.
  bool Click(const std::string& picture) {
    dm::GameObject* o = engine_->FindObject(picture);
    dm::ScreenPicture* p = o != nullptr ? o->GetComponent<dm::ScreenPicture>() : nullptr;
    EXPECT_NE(p, nullptr) << picture << " on " << scene();
    if (p == nullptr) return false;
    Click(p->GetScreenRect().center());
    return true;
  }
  glm::vec2 Centre(const std::string& picture) {
    return engine_->FindObject(picture)
        ->GetComponent<dm::ScreenPicture>()
        ->GetScreenRect()
        .center();
  }

  // Holds the fire pad until the battle is won and its result window left,
  // reviving when the mech goes down. False when it takes too long.
  bool WinBattle(int mostFrames) {
    const glm::vec2 aim = Centre("firePad") + glm::vec2(60, 10);
    Mouse(K::kMouseDown, aim);
    for (int frame = 0; frame < mostFrames && scene() == "maingame"; ++frame) {
      if (GuiManager::controlphase == Common::RESULT_STATS) {
        Mouse(K::kMouseUp, aim);
        Frame();
        Click(glm::vec2(640, 360));
        Frames(2);
        return scene() == "levelselect";
      }
      // The first battle opens on two help pages that stop the time; each
      // tap turns one.
      if (GuiManager::controlphase == Common::FIGHT_STATS && engine_->time().timeScale() < 0.01f) {
        Mouse(K::kMouseUp, aim);
        Frame();
        Click(glm::vec2(640, 360));
        Mouse(K::kMouseDown, aim);
      }
      if (GuiManager::controlphase == Common::IS_REVIVE_STATS) {
        Mouse(K::kMouseUp, aim);
        Frame();
        Click("reviveBut");
        Mouse(K::kMouseDown, aim);
      }
      Frame();
    }
    std::cerr << "battle left: scale " << engine_->time().timeScale() << " frames "
              << engine_->time().frameCount() << " scene " << scene() << " phase "
              << GuiManager::controlphase << " t " << engine_->time().timeSinceLevelLoad() << "\n"
              << dm::log::Tail(15);
    return false;
  }

  // The gun of the mech in this battle that stands for weapon record `index`.
  Gun* GunOfRecord(int index) {
    for (dm::GameObject* o : engine_->FindObjectsWithTag("Player")) {
      Player* mech = o->GetComponentInParent<Player>();
      if (mech == nullptr) continue;
      for (const dm::Ref<Gun>& gun : mech->gunSpt) {
        if (gun && gun->myStandardData && gun->myStandardData->index == index) return gun.get();
      }
    }
    return nullptr;
  }

 private:
  std::unique_ptr<dm::Engine> engine_;
  bool ok_ = false;
};

class WholeLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    folder_ = fs::temp_directory_path() / "dm-whole-loop";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    ResetClassWideState();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(WholeLoop, FromTheFirstScreenThroughBattleAndShopToARestart) {
  // The first level's award comes with full occupation; a player who has
  // won it most of the way needs one more win.
  {
    auto seed = dm::KeyValueStore::Open((folder_ / "progress.db").string());
    seed->SetInt("occupyLevel0", 70);
    ASSERT_TRUE(seed->Save());
  }
  float upgradedDamage = 0.0f;
  {
    Game game(folder_);
    ASSERT_TRUE(game.ok());
    game.Frame();
    ASSERT_EQ(game.scene(), "menu") << "the first screen goes on to the menu";
    EXPECT_EQ(game.store().GetInt("money"), 10000);

    game.Click("butStart");
    ASSERT_EQ(game.scene(), "levelselect");
    game.Click(glm::vec2(640, 360));  // the first visit's help: page one
    game.Click(glm::vec2(640, 360));  // page two
    ASSERT_TRUE(game.Click("playBut"));
    ASSERT_TRUE(game.Click("modeBut2"));  // survive
    game.Frame();
    ASSERT_EQ(game.scene(), "maingame");
    EXPECT_EQ(GlobalData::curLevel, 0);
    EXPECT_EQ(GlobalData::curMode, 2);

    ASSERT_TRUE(game.WinBattle(60 * 200)) << "the battle was not won";
    EXPECT_EQ(game.store().GetInt("occupyLevel0"), 100);
    EXPECT_TRUE(game.engine().FindObject("awardPanel") != nullptr) << "the award is shown";
    const int gems = game.store().GetInt("gem");
    EXPECT_EQ(gems, 10 + 200);
    game.Click(glm::vec2(640, 360));  // hides the award

    ASSERT_TRUE(game.Click("toupgradeBut"));
    game.Frame();
    ASSERT_EQ(game.scene(), "upgrade");
    game.Frames(30);
    // One weapon down the strip: the machine gun. Drag up by a fifth of the screen.
    const glm::vec2 strip = game.Centre("gunIconZone");
    game.Mouse(K::kMouseDown, strip);
    game.Frame();
    for (int i = 1; i <= 6; ++i) {
      game.Mouse(K::kMouseMove, strip + glm::vec2(0, 24.0f * i));
      game.Frame();
    }
    game.Mouse(K::kMouseUp, strip + glm::vec2(0, 144));
    game.Frames(60);
    UpgradeManager* shop = game.engine().FindObject("Screen")->GetComponent<UpgradeManager>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->gunIconSelect, 1);
    const int moneyBefore = shop->money;
    ASSERT_TRUE(game.Click("upgradeWithMoneyBut1"));
    EXPECT_EQ(shop->gunUpgrade1Level[1], 1);
    EXPECT_LT(shop->money, moneyBefore);
    upgradedDamage = shop->gunData[1]->newFirstProp[1];

    // Two more down: the sniper rifle, unlocked with gems, then its ammunition.
    game.Mouse(K::kMouseDown, strip);
    game.Frame();
    for (int i = 1; i <= 12; ++i) {
      game.Mouse(K::kMouseMove, strip + glm::vec2(0, 24.0f * i));
      game.Frame();
    }
    game.Mouse(K::kMouseUp, strip + glm::vec2(0, 288));
    game.Frames(60);
    ASSERT_EQ(shop->gunIconSelect, 3);
    ASSERT_TRUE(game.Click("unlockWeaponBut"));
    EXPECT_EQ(shop->gunHave[3], 1);
    const int sniperAmmo = shop->gunAmmo[3];
    ASSERT_TRUE(game.Click("buyAmmoBut"));
    EXPECT_GT(shop->gunAmmo[3], sniperAmmo);
    ASSERT_TRUE(game.Click("quitBut"));
    game.Frame();
    ASSERT_EQ(game.scene(), "levelselect");

    ASSERT_TRUE(game.Click("playBut"));
    ASSERT_TRUE(game.Click("modeBut0"));
    game.Frames(2);
    ASSERT_EQ(game.scene(), "maingame");
    Gun* machineGun = game.GunOfRecord(1);
    ASSERT_NE(machineGun, nullptr);
    EXPECT_FLOAT_EQ(machineGun->damage, upgradedDamage) << "the upgrade is in the battle";
    EXPECT_EQ(machineGun->level1, 1);
  }

  // A new process on the same data folder.
  Game again(folder_);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.store().GetInt("gunUpgrade1Level1"), 1);
  EXPECT_EQ(again.store().GetInt("gunHave3"), 1);
  EXPECT_GT(again.store().GetInt("gunAmmo3"), 25);
  EXPECT_EQ(again.store().GetInt("occupyLevel0"), 100);
  EXPECT_EQ(again.store().GetInt("lastGameTaveoverAnArea"), 0);
  again.Frame();
  EXPECT_EQ(again.scene(), "menu");
}

}  // namespace
}  // namespace dunmarch
