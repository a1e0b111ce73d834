// Quitting in the middle of a battle keeps what its removal hooks store: the
// rounds the weapon in hand spent reach the file on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/kv_store.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;

int RunGame(const std::string& args) {
  const std::string command = std::string(DM_GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuitMidBattle, TheRoundsSpentReachTheStoreOnDisk) {
  const fs::path dir = fs::temp_directory_path() / ("dm-quit-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string db = (dir / "progress.db").string();
  {
    // A player past the first start whose machine gun (slot 4, in hand when
    // the battle starts) holds 50 rounds instead of the unlimited marker.
    auto store = dm::KeyValueStore::Open(db);
    store->SetFloat("FirstVision", 1.0f);
    store->SetInt("RetardLookPlayTut", 1);  // the first battle's help was seen
    store->SetInt("gunHave1", 1);
    store->SetInt("gunAmmo1", 50);
    ASSERT_TRUE(store->Save());
  }
  // Fire held on the pad (lower right at 1280x720) for a second, then quit
  // with the battle still going.
  const fs::path script = dir / "fire.txt";
  std::ofstream(script) << "10 mouse-down 1210 175\n";
  ASSERT_EQ(RunGame("--headless --scene maingame --level 0 --mode 0 --frames 70 --seed 7 "
                    "--data-dir " +
                    dir.string() + " --replay " + script.string()),
            0);
  auto reopened = dm::KeyValueStore::Open(db);
  const int left = reopened->GetInt("gunAmmo1", -5);
  // About eight shots a second at level 0.
  EXPECT_LT(left, 50 - 4);
  EXPECT_GE(left, 50 - 12);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dunmarch
