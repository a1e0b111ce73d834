// However the game ends in the shop, a purchase is kept whole or undone
// whole: only leaving by the quit control (Back) keeps it; SIGTERM and
// SIGINT end the game as closing the window does, and a crash keeps
// nothing of the visit. The real game runs in a child process on a save
// made for it, and is stopped once its log says the purchase is made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t Start(const std::vector<std::string>& args) {
  pid_t child = fork();
  if (child != 0) return child;
  std::vector<char*> argv = {const_cast<char*>(DM_GAME_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  execv(DM_GAME_BINARY, argv.data());
  _exit(127);
}

// Waits for `line` in the child's log; false when it exited or took too long.
bool WaitForLog(const fs::path& log, const std::string& line, pid_t child) {
  for (int i = 0; i < 1200; ++i) {
    if (Read(log).find(line) != std::string::npos) return true;
    if (waitpid(child, nullptr, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ShopEnding, APurchaseIsKeptByBackAndUndoneWholeByAnythingElse) {
  struct Ending {
    const char* what;
    int signal;
    bool back;  // left the shop by its quit control first
  };
  const Ending endings[] = {
      {"SIGTERM", SIGTERM, false},
      {"SIGINT", SIGINT, false},
      {"a crash", SIGKILL, false},
      {"Back, then SIGTERM", SIGTERM, true},
  };
  for (const Ending& e : endings) {
    const fs::path dir =
        fs::temp_directory_path() / ("dm-shop-ending-" + std::to_string(getpid()) + "-" +
                                     e.what[0] + std::to_string(e.signal) + (e.back ? "b" : ""));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      dm::log::SetQuiet(true);
      auto store = dm::KeyValueStore::Open((dir / "progress.db").string());
      store->SetFloat("FirstVision", 1.0f);
      store->SetInt("money", 5000);
      store->SetInt("gem", 10);
      store->SetInt("gunHave0", 1);
      ASSERT_TRUE(store->Save());
    }
    // The mech's first upgrade with money, at 1280 x 720.
    std::ofstream(dir / "buy.txt") << "10 mouse-down 920 368\n11 mouse-up 920 368\n"
                                   << (e.back ? "30 key escape\n" : "");
    const pid_t child = Start({"--headless", "--scene", "upgrade", "--frames", "100000000",
                               "--data-dir", dir.string(), "--replay", (dir / "buy.txt").string()});
    const std::string bought = "shop: weapon 0 bought upgrade 1 to level 1; ";
    if (!WaitForLog(dir / "dunmarch.log", bought, child)) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      FAIL() << e.what << ": the purchase never showed in the log\n" << Read(dir / "dunmarch.log");
    }
    const bool saved =
        !e.back || WaitForLog(dir / "dunmarch.log", "shop: money, gems and weapons saved", child);
    kill(child, e.signal);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(saved) << e.what;
    if (e.signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status)) << e.what;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << e.what << ": ends as closing the window does, status " << status;
      EXPECT_NE(Read(dir / "dunmarch.log").find("quitting as when the window closes"),
                std::string::npos)
          << e.what;
    }
    const std::string log = Read(dir / "dunmarch.log");
    const int left = std::stoi(log.substr(log.find(bought) + bought.size()));
    ASSERT_LT(left, 5000);
    auto store = dm::KeyValueStore::Open((dir / "progress.db").string());
    const bool kept = e.back;
    EXPECT_EQ(store->GetInt("gunUpgrade1Level0"), kept ? 1 : 0) << e.what;
    EXPECT_EQ(store->GetInt("money"), kept ? left : 5000)
        << e.what << ": never money spent without the item, nor the item without its price";
    EXPECT_EQ(store->GetInt("gem"), 10) << e.what;
    store.reset();
    fs::remove_all(dir);
  }
  dm::log::SetQuiet(false);
}

}  // namespace
}  // namespace dunmarch
