// The developer tools check every flag and every output path before they
// start, as the game does: a bad one is one line and exit status 2, never a
// run of no frames that passes, a default taken silently, or an output that
// fails after hours. A pipe given as a table to read is refused at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// Runs `binary` and returns its exit status, -1 when it had to be stopped
// after `seconds`; `output` gets what it printed.
int Run(const char* binary, const std::vector<std::string>& args, std::string& output,
        int seconds = 30) {
  ProgramSetting setting;
  setting.limitSeconds = seconds;
  ProgramRun run = RunProgram(binary, args, setting);
  output = std::move(run.output);
  return run.status;
}

struct Case {
  const char* binary;
  std::vector<std::string> args;
  const char* says;
};

void ExpectRefused(const Case& c) {
  std::string out;
  std::string shown;
  for (const std::string& a : c.args) shown += " " + a;
  EXPECT_EQ(Run(c.binary, c.args, out), 2) << shown << "\n" << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << shown << ": one line\n" << out;
  EXPECT_NE(out.find(c.says), std::string::npos) << shown << "\n" << out;
}

class ToolFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dm-tool-flags-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(mkfifo((dir_ / "pipe.csv").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string At(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ToolFlags, TheSoakChecksEveryFlagAndItsScreenshotBeforeItStarts) {
  const char* soak = DM_SOAK_BINARY;
  const Case cases[] = {
      {soak, {"--hours", "inf"}, "bad value for --hours: \"inf\""},
      {soak, {"--hours", "1e300"}, "bad value for --hours"},
      {soak, {"--hours", "0"}, "bad value for --hours"},
      {soak, {"--frame-time", "1e-30"}, "bad value for --frame-time"},
      {soak, {"--frame-time", "nan"}, "bad value for --frame-time"},
      {soak, {"--seed", "abc"}, "bad value for --seed: \"abc\""},
      {soak, {"--seed", "-3"}, "bad value for --seed"},
      {soak, {"--draw-every", "5x"}, "bad value for --draw-every: \"5x\""},
      {soak, {"--size", "20x20"}, "bad value for --size"},
      {soak, {"--screenshot", At("no-such-folder/shot.png")}, "bad value for --screenshot"},
      {soak, {"--screenshot", At("")}, "bad value for --screenshot"},
      {soak, {"--hour", "8"}, "unknown flag --hour"},
      {soak, {"--hours"}, "--hours needs a value"},
  };
  for (const Case& c : cases) ExpectRefused(c);
}

TEST_F(ToolFlags, TheBalanceReportChecksItsFlagsItsOutputsAndItsEarlierTableFirst) {
  const char* balance = DM_BALANCE_BINARY;
  std::ofstream(At("not-a-table.csv")) << "hello\n";
  const Case cases[] = {
      {balance, {"--minutes", "inf"}, "bad value for --minutes: inf"},
      {balance, {"--minutes", "1e300"}, "bad value for --minutes"},
      {balance, {"--skill", "1e-30x"}, "bad value for --skill"},
      {balance, {"--seeds", "abc"}, "bad value for --seeds"},
      {balance, {"--jobs", "5x"}, "bad value for --jobs"},
      {balance, {"--csv", At("no-such-folder/balance.csv")}, "cannot write"},
      {balance, {"--chart", At("no-such-folder/balance.png")}, "cannot write"},
      {balance, {"--ttk", At("no-such-folder/ttk.md")}, "cannot write"},
      // A pipe would hang a plain read until something wrote to it.
      {balance,
       {"--earlier", At("pipe.csv"), "--csv", At("b.csv"), "--chart", At("b.png")},
       "is not a plain file"},
      {balance,
       {"--earlier", At("not-a-table.csv"), "--csv", At("b.csv"), "--chart", At("b.png")},
       "is not a balance table"},
      {balance,
       {"--earlier", At("missing.csv"), "--csv", At("b.csv"), "--chart", At("b.png")},
       "does not exist"},
      {balance, {"--level", "3"}, "unknown flag --level"},
  };
  for (const Case& c : cases) ExpectRefused(c);
  EXPECT_FALSE(fs::exists(dir_ / "b.csv")) << "nothing was written";
}

}  // namespace
}  // namespace dm
