// The log: which levels reach the terminal, what the file keeps, and how the
// files of earlier runs are rotated.
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/host_limits.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// Drives the log through real files and reads them back. The fixture gives every test a folder of
// its own and afterwards resets the log, since its open file, terminal level and quiet flag
// outlast a test. A test opens the log with OpenRotated, writes lines, then calls
// log::OpenFile("") before it reads what the file holds. Read returns an empty string for a file
// it can't open, so an absent file shows up as a failed search for its text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder's name carries the process id and the test's name, so tests run side by side in
// separate processes don't touch each other's files.
class LogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dm-log-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    log::OpenFile("");
    log::SetTerminalLevel(log::Level::kWarning);
    log::SetQuiet(false);
    fs::remove_all(dir_);
  }
  // Runs `write` with standard error sent to a file; returns what was printed.
  template <typename F>
  std::string Terminal(F write) {
    const fs::path out = dir_ / "stderr.txt";
    // Text still buffered goes out first, or it would land in the file as if `write` had printed
    // it.
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* f = std::fopen(out.c_str(), "w");
    dup2(fileno(f), 2);
    write();
    // This flush must come before descriptor 2 is put back, or buffered lines would go to the real
    // terminal and be absent from the result.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(f);
    return Read(out);
  }
  fs::path dir_;
};

TEST_F(LogFiles, TerminalShowsWarningsAndUpUnlessVerboseWhileTheFileKeepsEveryLineTimestamped) {
  if (!test::kCanRedirectStandardError) GTEST_SKIP() << "standard error cannot be caught here";
  const fs::path file = dir_ / "dunmarch.log";
  std::string error;
  ASSERT_TRUE(log::OpenRotated(file.string(), 4, error)) << error;
  auto all = [] {
    log::Debug("ammo:12");
    log::Info("content folder: here");
    log::Warn("no sound");
    log::Error("cannot open a window");
  };
  const std::string quiet = Terminal(all);
  EXPECT_EQ(quiet.find("ammo:12"), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find("content folder"), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("dunmarch: warning: no sound\n"), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("dunmarch: error: cannot open a window\n"), std::string::npos) << quiet;

  log::SetTerminalLevel(log::Level::kDebug);
  const std::string verbose = Terminal(all);
  EXPECT_NE(verbose.find("dunmarch: debug: ammo:12\n"), std::string::npos) << verbose;
  EXPECT_NE(verbose.find("dunmarch: info: content folder: here\n"), std::string::npos) << verbose;

  log::OpenFile("");
  const std::string text = Read(file);
  const std::regex line(
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} (debug|info|warning|error): [^\n]+)");
  std::istringstream lines(text);
  int count = 0;
  for (std::string l; std::getline(lines, l); ++count) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
  }
  EXPECT_EQ(count, 8) << "both rounds, every level:\n" << text;
  // The last round wrote debug, info, warning and error in that order, so a tail of four lines
  // just reaches back to the debug one.
  EXPECT_NE(log::Tail(4).find("debug: ammo:12"), std::string::npos) << "the tail has every level";
}

TEST_F(LogFiles, EachRunStartsAFreshFileAndKeepsTheLastFewRuns) {
  const fs::path file = dir_ / "dunmarch.log";
  // With four old files kept, run r ends up in the file numbered 7 - r: run 7 under the plain
  // name, run 3 in .4, while runs 1 and 2 are gone.
  for (int run = 1; run <= 7; ++run) {
    std::string error;
    ASSERT_TRUE(log::OpenRotated(file.string(), 4, error)) << error;
    log::SetQuiet(true);
    log::Info("run " + std::to_string(run));
    log::SetQuiet(false);
  }
  log::OpenFile("");
  struct Case {
    const char* name;
    const char* run;
  };
  for (Case c : {Case{"dunmarch.log", "run 7"}, Case{"dunmarch.log.1", "run 6"},
                 Case{"dunmarch.log.2", "run 5"}, Case{"dunmarch.log.3", "run 4"},
                 Case{"dunmarch.log.4", "run 3"}}) {
    const std::string text = Read(dir_ / c.name);
    EXPECT_NE(text.find(c.run), std::string::npos) << c.name << ":\n" << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << " holds one run";
  }
  EXPECT_FALSE(fs::exists(dir_ / "dunmarch.log.5"));
}

TEST_F(LogFiles, RotationMovesPlantedLinksAndPipesAsideWithoutFollowingThem) {
  if (!test::kCanMakePipes) GTEST_SKIP() << "no pipe can be made here";
  const fs::path file = dir_ / "dunmarch.log";
  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "keep me\n";
  fs::create_symlink(victim, dir_ / "dunmarch.log.1");
  fs::create_symlink(victim, dir_ / "dunmarch.log.4");  // the oldest: dropped
  // A pipe stands where the log goes. Opening it for writing with no reader would block, so
  // rotation has to move it away before the new file is opened.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);

  std::string error;
  ASSERT_TRUE(log::OpenRotated(file.string(), 4, error)) << error;
  log::SetQuiet(true);
  log::Info("this run");
  log::SetQuiet(false);
  log::OpenFile("");

  EXPECT_EQ(Read(victim), "keep me\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_NE(Read(file).find("this run"), std::string::npos);
  // symlink_status describes the entry itself, where plain status would follow a link to
  // victim.txt. The pipe moved from the plain name to .1 and the link from .1 to .2. Nothing stood
  // at .3, so nothing took the place of the dropped .4.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "dunmarch.log.1")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "dunmarch.log.2")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "dunmarch.log.4")));
}

TEST_F(LogFiles, AFileThatCannotBeOpenedIsReportedWithItsReason) {
  std::string error;
  const fs::path missing = dir_ / "no-such-folder" / "dunmarch.log";
  EXPECT_FALSE(log::OpenRotated(missing.string(), 4, error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace dm
