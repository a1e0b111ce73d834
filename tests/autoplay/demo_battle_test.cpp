// The main menu left alone turns into the demo battle: the autoplayer
// fights under a "DEMO" banner with battle music, any input brings the menu
// back, and the player's store (a real file) is exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "autoplay/demo_battle.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_text.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "scenes/menu_scenes.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/recording_sound.h"

namespace dunmarch {
namespace {

using K = dm::InputEvent::Kind;

// Leaves the menu idle until the scene changes to the demo, lets it fight, then presses a key and
// checks that the menu, its music and the player's store are back. SetUp writes known progress to
// a store on disk and snapshots it before any scene is loaded; the test compares against that
// snapshot at the end. A recording sound stands in for the game's sound so the music choices can
// be read back. The steps in the test depend on each other and on the idle time added up so far.
class DemoBattle : public ::dunmarch::testing::BattleFixture {
 protected:
  void SetUp() override {
    StartEngine();
    dir_ = std::filesystem::temp_directory_path() / "dm-demo-battle";
    // Clears what an interrupted earlier run may have left, so the store starts empty.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine_.SetStore(dm::KeyValueStore::Open((dir_ / "progress.db").string()));
    dm::KeyValueStore& store = engine_.store();
    RunFirstStart(store, TestContent()->firstStart, 1);
    // A player some way into the game, who has never seen the battle help.
    store.SetInt("money", 4321);
    store.SetInt("occupyLevel0", 100);
    store.SetInt("occupyLevel1", 40);
    store.SetInt("totalKill", 77);
    store.SetInt("gunHave4", 1);
    store.SetInt("RetardLookPlayTut", 0);
    // Saved before the test begins, so unsaved changes found at the end can only have come from
    // the menu or the demo.
    store.Save();
    store_ = &store;
    before_ = Snapshot(store);
    dm::GameObject& sound = engine_.CreateObject("sound");
    // The test goes from menu to demo and back. The recorder has to outlive those scene changes
    // because music_ and GlobalData::sound2D keep pointing at it.
    engine_.KeepAcrossScenes(sound);
    music_ = &sound.AddComponent<RecordingSound>();
    GlobalData::sound2D = music_;
    dm::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    SetUpMenuScenes(engine_, options, TestContent());
    engine_.LoadSceneNow("menu");
  }
  void TearDown() override {
    BattleFixture::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // Every key the game keeps, indexed ones for every weapon and level.
  static std::map<std::string, std::string> Snapshot(const dm::KeyValueStore& store) {
    std::map<std::string, std::string> values;
    for (const SavedKey& key : SavedKeys::Table()) {
      const int count = key.indexed ? 11 : 1;
      for (int i = 0; i < count; ++i) {
        const std::string name = key.indexed ? SavedKeys::Indexed(key.name.c_str(), i) : key.name;
        // A missing key is recorded as "none", so a key the demo created with the value 0 still
        // shows up as a difference.
        values[name] = store.HasKey(name) ? std::to_string(store.GetFloat(name)) : "none";
      }
    }
    return values;
  }

  void Frames(float seconds) {
    // The cast drops any part of a frame: 0.1 seconds runs 6 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine_.RunFrame(kFrame);
  }
  void MoveMouse(glm::vec2 to) {
    dm::InputEvent e;
    e.kind = K::kMouseMove;
    e.position = to;
    engine_.input().Push(e);
  }

  std::filesystem::path dir_;
  dm::KeyValueStore* store_ = nullptr;
  std::map<std::string, std::string> before_;
  RecordingSound* music_ = nullptr;
};

TEST_F(DemoBattle, StartsAfterThirtyUntouchedSecondsAndAnyInputPutsTheMenuBack) {
  Frames(20.0f);
  MoveMouse({300.0f, 200.0f});  // the player is there: the wait starts again
  Frames(20.0f);
  ASSERT_EQ(engine_.currentScene(), "menu");
  // By now 40 seconds have passed in the menu, but only 20 since the mouse moved. These 11 make it
  // 31, just over the wait.
  Frames(11.0f);
  ASSERT_EQ(engine_.currentScene(), "demo");
  dm::GameObject* banner = engine_.FindObject("DemoBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->GetComponent<dm::ScreenText>()->text(), "DEMO");
  ASSERT_FALSE(music_->music.empty());
  EXPECT_LT(music_->music.back(), 3) << "one of the battle tracks";
  BattleServices* manager = BattleManagerOn(engine_.FindObject("GameManager"));
  const float startX = MechOf(*manager)->transform().position().x;
  Frames(25.0f);
  // Either sign of fighting will do, kills or more than 10 units of ground gained, so the check
  // does not depend on the mode the demo plays.
  EXPECT_TRUE(Kills(*manager) > 0 || MechOf(*manager)->transform().position().x > startX + 10.0f)
      << "the autoplayer fights";

  dm::InputEvent key;
  key.kind = K::kKeyDown;
  key.key = "space";
  engine_.input().Push(key);
  Frames(0.1f);
  EXPECT_EQ(engine_.currentScene(), "menu");
  // Compares addresses: a different store holding equal values would not pass.
  EXPECT_EQ(&engine_.store(), store_) << "the player's own store is back";
  EXPECT_FALSE(DemoStore::parked());
  EXPECT_FALSE(engine_.store().hasUnsavedChanges()) << "nothing was written to it";
  EXPECT_EQ(Snapshot(engine_.store()), before_);
  EXPECT_EQ(music_->music.back(), 5) << "the menu's music again";
}

}  // namespace
}  // namespace dunmarch
