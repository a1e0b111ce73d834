// The game binary as a desktop program: no display, the version, where its
// files are, and what reaches the terminal against what reaches the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// Runs the game binary with the variables in `unset` removed from its
// environment, and kills it after `limit` seconds.
ProgramRun RunBinary(const std::vector<std::string>& args, const std::vector<const char*>& unset,
                     int limit = 60) {
  ProgramSetting setting;
  setting.unset = unset;
  setting.dummyVideo = false;
  setting.ignoreLeaks = true;
  setting.limitSeconds = limit;
  return RunProgram(DM_GAME_BINARY, args, setting);
}

// A file that is missing or can't be opened gives an empty string, so a log that was never written
// shows up below as a failed find.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that overlap apart. The folder is only cleared
    // here, not made, so a log read from it later shows that the game made the folder itself.
    dir_ = fs::temp_directory_path() /
           ("dm-desktop-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DesktopRun, AWindowedStartWithoutADisplayFailsAtOnceWithOneLine) {
  // Without X or Wayland the only place left for a window is a console's
  // graphics device; a machine that has one could really open it.
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "this machine has a graphics device";
  // At 60 frames a second 100000 frames would take almost 28 minutes, so the run can't end by
  // itself in time. If a window did open, the 30 second limit would end the run.
  const ProgramRun run =
      RunBinary({"--frames", "100000", "--data-dir", dir_.string()},
                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}, 30);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_LT(run.seconds, 10.0) << "it must not run on in an invisible window";
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_NE(Read(dir_ / "dunmarch.log").find("cannot open a window"), std::string::npos)
      << "the log keeps the reason too";
}

TEST_F(DesktopRun, VersionAndHelpNameTheProgramAndItsFiles) {
  ProgramRun run = RunBinary({"--version"}, {});
  EXPECT_EQ(run.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The dot shows that a version number follows without tying the test to one.
  EXPECT_TRUE(run.output.rfind("dunmarch ", 0) == 0 && run.output.find('.') != std::string::npos)
      << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;

  // The two file paths looked for below can only come from this flag, so help has to read the
  // other arguments before it prints.
  run = RunBinary({"--help", "--data-dir", "/srv/mech"}, {});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"--version", "--verbose", "/srv/mech/progress.db",
                           "/srv/mech/dunmarch.log", "DUNMARCH_CONTENT"}) {
    EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
  }
  EXPECT_FALSE(fs::exists("/srv/mech")) << "help touches nothing";

  // Without --data-dir it names the user's data folder.
  run = RunBinary({"--help"}, {"XDG_DATA_HOME"});
  const char* home = std::getenv("HOME");
  // With HOME unset or relative there is no fixed path to expect, so the check is left out.
  // XDG_DATA_HOME is removed above because it would take the place of ~/.local/share.
  if (home != nullptr && *home == '/') {
    EXPECT_NE(run.output.find(std::string(home) + "/.local/share/dunmarch/progress.db"),
              std::string::npos)
        << run.output;
  }
}

TEST_F(DesktopRun, DeveloperLinesStayInTheLogUnlessVerbose) {
  const std::vector<std::string> battle = {
      "--headless", "--scene", "maingame", "--level", "0",          "--mode",     "0",
      "--frames",   "20",      "--seed",   "7",       "--data-dir", dir_.string()};
  ProgramRun run = RunBinary(battle, {});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* line : {"RefleshBulletCount", "ammo:", "info:", "debug:"}) {
    EXPECT_EQ(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  const std::string log = Read(dir_ / "dunmarch.log");
  for (const char* line : {"debug: RefleshBulletCount", "debug: maxAmmo:", "info: saved progress: ",
                           "/progress.db", "info: content folder: "}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }

  std::vector<std::string> verbose = battle;
  verbose.push_back("--verbose");
  // This second run uses the same data folder on purpose: it has to move the first run's log aside
  // to dunmarch.log.1 before it starts its own.
  run = RunBinary(verbose, {});
  ASSERT_EQ(run.status, 0) << run.output;
  // On the terminal the program's name comes before the level.
  EXPECT_NE(run.output.find("dunmarch: debug: RefleshBulletCount"), std::string::npos)
      << run.output;
  EXPECT_NE(Read(dir_ / "dunmarch.log.1").find("RefleshBulletCount"), std::string::npos)
      << "the first run's log was kept";
}

}  // namespace
}  // namespace dm
