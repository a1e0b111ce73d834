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

// Builds a small source tree on disk for each test and runs the real script on it as a child
// process, judging it by exit status and printed text.
class IncludeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running at the same time out of each other's
    // trees.
    root_ = fs::temp_directory_path() /
            ("dm-includes-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // The script needs this list of game folders; the last test overwrites the file to take it
    // away.
    Write("CMakeLists.txt", "set(DM_GAME_DIRS game audio weapons)\n");
    // A tree whose includes all point the allowed way.
    Write("platform/core/engine.h", "#pragma once\n#include <vector>\n");
    // The second include has no folder in its path: a neighbour in the same folder must pass too.
    Write("platform/core/engine.cpp", "#include \"platform/core/engine.h\"\n#include \"log.h\"\n");
    Write("platform/core/log.h", "#pragma once\n");
    Write("game/battle.h", "#include \"platform/core/engine.h\"\n");
    Write("audio/sound.cpp", "#include \"game/battle.h\"\n#include \"../platform/core/log.h\"\n");
    // No audio/sound.h is ever written, so the passing test also shows that an include is judged
    // by its path, not by whether its target exists.
    Write("scenes/setup.h", "#include \"game/battle.h\"\n#include \"audio/sound.h\"\n");
    Write("tests/scenes/setup_test.cpp", "#include \"scenes/setup.h\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // script reads it. Writing a file again replaces its content.
    std::ofstream(root_ / file) << text;
  }

  // The check's exit status and what it printed.
  std::pair<int, std::string> Run() {
    // Standard error joins standard output, so a message is found whichever one the script prints
    // it to.
    const std::string command =
        std::string(DM_SOURCE_DIR) + "/tools/check-includes.sh " + root_.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    const int status = pclose(pipe);
    // A script ended by a signal gives -1, as a failed start does, which no real exit status (0 to
    // 255) can equal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  }

  fs::path root_;
};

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Rebuilds the tree without the previous case's bad file, so the exit status of 1 can only
    // come from this case's include.
    SetUp();
    Write(c.file, c.text);
    auto [status, out] = Run();
    EXPECT_EQ(status, 1);
    // Some messages stop after the line number: those cases check where the fault is, not the
    // wording of the rule.
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST_F(IncludeCheck, RefusesATreeWithoutItsListOfGameFolders) {
  Write("CMakeLists.txt", "project(x)\n");
  auto [status, out] = Run();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("DM_GAME_DIRS"), std::string::npos) << out;
}

}  // namespace
