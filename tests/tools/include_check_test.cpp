// The include-direction check (tools/check-includes.sh) on small trees: it
// passes a tree whose includes point platform <- game folders <- scenes and
// names the file and line of each include that points the other way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a small source tree in a temporary folder for each test and runs the real scripts from
// DM_SOURCE_DIR on it. Tests add or replace files with Write, then judge the exit status and the
// printed text.
class IncludeCheck : public ::testing::Test {
 protected:
  // Some tests call this again in mid-test to return to the plain tree. The test name is the same
  // then, so the root is too, and the removal below clears what was written before.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("dm-includes-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Also clears a folder left by an earlier process that had the same id and ended before
    // TearDown.
    fs::remove_all(root_);
    Write("CMakeLists.txt", "set(DM_GAME_DIRS game audio weapons)\n");
    // A tree whose includes all point the allowed way.
    Write("platform/core/engine.h", "#pragma once\n#include <vector>\n");
    // The bare log.h has no folder in its path and names the file beside engine.cpp, so it must
    // count as staying within platform.
    Write("platform/core/engine.cpp", "#include \"platform/core/engine.h\"\n#include \"log.h\"\n");
    Write("platform/core/log.h", "#pragma once\n");
    Write("game/battle.h", "#include \"platform/core/engine.h\"\n");
    Write("audio/sound.cpp", "#include \"game/battle.h\"\n#include \"../platform/core/log.h\"\n");
    // No audio/sound.h is written here, so the check must accept an allowed include whose target
    // is absent.
    Write("scenes/setup.h", "#include \"game/battle.h\"\n#include \"audio/sound.h\"\n");
    Write("tests/scenes/setup_test.cpp", "#include \"scenes/setup.h\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Opening the stream truncates an existing file, so a second Write replaces SetUp's version. The
  // temporary stream closes at the end of the statement, which puts the text on disk before a
  // script runs.
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }

  // The check's exit status and what it printed.
  std::pair<int, std::string> Run() {
    return RunCommand(std::string(DM_SOURCE_DIR) + "/tools/check-includes.sh " + root_.string());
  }

  // The include report on the tree for HEADER, with its limits when given.
  std::pair<int, std::string> Report(const std::string& header, const std::string& limits = "") {
    // The limits go unquoted, so the shell splits "1 2 3" into three arguments. An empty string
    // leaves the option out.
    return RunCommand("python3 " + std::string(DM_SOURCE_DIR) + "/tools/include_report.py " +
                      root_.string() + " " + header +
                      (limits.empty() ? "" : " --limits " + limits));
  }

  static std::pair<int, std::string> RunCommand(std::string command) {
    // Errors join the normal output, so a message is found whichever stream the script used.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // A status of -1, here or for a command ended by a signal, matches neither the 0 nor the 1
    // that the tests expect.
    if (pipe == nullptr) return {-1, ""};
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  }

  fs::path root_;
};

// The plain tree must pass, or a status of 1 in the tests below would say nothing about the file
// they add.
TEST_F(IncludeCheck, PassesIncludesThatPointTowardTheEngine) {
  auto [status, out] = Run();
  EXPECT_EQ(status, 0) << out;
}

TEST_F(IncludeCheck, NamesEveryIncludeThatPointsTheWrongWay) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"platform/audio/bank.cpp", "#include <string>\n#include \"audio/sound.h\"\n",
       "platform/audio/bank.cpp:2: includes audio/sound.h: the engine includes no game folder"},
      {"platform/audio/bank.cpp", "#include \"../../weapons/gun.h\"\n",
       "platform/audio/bank.cpp:1: includes ../../weapons/gun.h"},
      {"platform/ui/gui.h", "#include <game/battle.h>\n", "platform/ui/gui.h:1"},
      {"platform/app/runtime.cpp", "  #  include \"scenes/setup.h\"\n",
       "platform/app/runtime.cpp:1: includes scenes/setup.h"},
      {"weapons/gun.cpp", "#include \"platform/core/engine.h\"\n#include \"scenes/setup.h\"\n",
       "weapons/gun.cpp:2: includes scenes/setup.h: no game folder includes scenes/"},
      {"game/battle.cpp", "#include \"../scenes/setup.h\"\n", "game/battle.cpp:1"},
      {"game/battle.cpp", "#include \"audio/sound.h\"\n",
       "game/battle.cpp:1: includes audio/sound.h: audio/ comes after game/ in the include order"},
      {"weapons/gun.cpp", "#include \"battle/game_manager.h\"\n",
       "weapons/gun.cpp:1: includes battle/game_manager.h: battle/ comes after weapons/"},
      {"player/player.cpp", "#include \"screens/menu_manager.h\"\n",
       "player/player.cpp:1: includes screens/menu_manager.h: screens/ comes after player/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Without a fresh tree, the bad file of an earlier row would still give status 1 and hide a
    // row whose own include went unnoticed.
    SetUp();
    Write(c.file, c.text);
    auto [status, out] = Run();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// The mech reaches its close partners above it; they reach it downward.
TEST_F(IncludeCheck, PassesTheMechsTiesToItsPartners) {
  // player and weapons include each other here, which a plain order can't allow both ways. The
  // exception is narrow: the table above still refuses player.cpp an include from screens/.
  Write("player/player.cpp", "#include \"weapons/gun.h\"\n#include \"world/slider.h\"\n");
  Write("player/player_controler.cpp", "#include \"battle_ui/gui_manager.h\"\n");
  Write("weapons/gun.cpp", "#include \"player/player.h\"\n");
  auto [status, out] = Run();
  EXPECT_EQ(status, 0) << out;
}

// Being listed in CMakeLists.txt is not enough for a folder: gadgets is listed, yet it must be
// refused for want of a place in the order.
TEST_F(IncludeCheck, RefusesAGameFolderWithoutItsPlaceAndADocWithAnotherOrder) {
  Write("CMakeLists.txt", "set(DM_GAME_DIRS game audio weapons gadgets)\n");
  auto [status, out] = Run();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("game folder gadgets has no place in the include order"), std::string::npos)
      << out;

  // Drops the gadgets list, so the document is the only thing wrong in the second half. The plain
  // tree has no such document and passes, so the check must tolerate its absence.
  SetUp();
  Write("docs/architecture.md", "    platform < game < audio\n");
  auto [docStatus, docOut] = Run();
  EXPECT_EQ(docStatus, 1);
  EXPECT_NE(docOut.find("docs/architecture.md does not show the include order"), std::string::npos)
      << docOut;
}

// A missing list has to fail loudly, since a check that found no game folders could otherwise pass
// with nothing examined.
TEST_F(IncludeCheck, RefusesATreeWithoutItsListOfGameFolders) {
  Write("CMakeLists.txt", "project(x)\n");
  auto [status, out] = Run();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("DM_GAME_DIRS"), std::string::npos) << out;
}

// game and audio include each other (one two-way pair); with weapons the
// folders make two cycles, game -> audio -> game and game -> weapons ->
// audio -> game. game/hub.h reaches three sources: one directly, two through
// game/battle.h.
TEST_F(IncludeCheck, ReportCountsTwoWayPairsCyclesAndTheHeadersReach) {
  // The way back from audio to game is not written here: it comes from SetUp's audio/sound.cpp,
  // which includes game/battle.h. Both cycles close through it.
  Write("game/hub.h", "#pragma once\n#include \"audio/sound.h\"\n");
  // This replaces SetUp's battle.h, so its existing includers now reach hub.h. They are
  // audio/sound.cpp, and tests/scenes/setup_test.cpp by way of scenes/setup.h. With
  // game/battle.cpp, which includes hub.h itself, that makes the 3 expected below.
  Write("game/battle.h", "#include \"platform/core/engine.h\"\n#include \"hub.h\"\n");
  Write("game/battle.cpp", "#include \"hub.h\"\n#include \"weapons/gun.h\"\n");
  Write("audio/sound.h", "#pragma once\n");
  Write("weapons/gun.h", "#pragma once\n#include \"audio/sound.h\"\n");
  Write("weapons/gun.cpp", "#include \"weapons/gun.h\"\n");

  auto [status, out] = Report("game/hub.h");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("two-way folder pairs: 1 (audio<->game)"), std::string::npos) << out;
  // The newline in the expected text ends the number, so a count of 20 can't pass for 2.
  EXPECT_NE(out.find("folder cycles: 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("game/hub.h changes: 3\n"), std::string::npos) << out;

  // Each limit one below its figure fails; at its figure it passes.
  EXPECT_EQ(Report("game/hub.h", "1 2 3").first, 0);
  // The order is pairs, cycles, changes. Each row lowers one of the figures 1, 2 and 3 by one,
  // which shows that each limit is enforced by itself.
  const char* const overLimits[] = {"0 2 3", "1 1 3", "1 2 2"};
  for (const char* limits : overLimits) {
    auto [overStatus, overOut] = Report("game/hub.h", limits);
    EXPECT_EQ(overStatus, 1) << limits;
    EXPECT_NE(overOut.find("OVER"), std::string::npos) << overOut;
  }
}

}  // namespace
