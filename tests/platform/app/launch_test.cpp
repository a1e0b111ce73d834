// The command line, the system language, and the game binary run headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"

namespace dm {
namespace {

TEST(LaunchOptions, ReadsEveryFlag) {
  std::string error;
  auto o = ParseLaunchOptions(
      {"--headless", "--scene",    "maingame",     "--frames",     "3600",   "--seed",
       "9",          "--size",     "800x600",      "--screenshot", "a.png",  "--replay",
       "r.txt",      "--data-dir", "/tmp/d",       "--level",      "10",     "--mode",
       "99",         "--stand-in", "--frame-time", "0.02",         "--touch"},
      error);
  // This has to be an ASSERT: the lines below read through o, which holds nothing when parsing
  // fails.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "maingame");
  EXPECT_EQ(o->frames, 3600);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->size, glm::ivec2(800, 600));
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->replay, "r.txt");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->level, 10);
  EXPECT_EQ(o->mode, 99);
  EXPECT_TRUE(o->standIn);
  // 0.02 has no exact binary form, so the comparison allows a few rounding steps.
  EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
  EXPECT_TRUE(o->touch);
  // The same field without its flag shows that the true above came from --touch and not from a
  // default.
  EXPECT_FALSE(ParseLaunchOptions({"--headless"}, error)->touch);
}

TEST(LaunchOptions, BadInputIsOneLineNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Several of these would get past the C library's number parsing: it reads "nan", "+0.5" and the
  // hexadecimal "0x0.1", and wraps "-1" to a huge unsigned value. The option parser has to be
  // stricter. Level 11 is one past the 10 accepted above, and mode 3 is refused although 99 is
  // fine.
  for (const Case& c :
       {Case{{"--fly"}, "unknown option \"--fly\""}, Case{{"--frames"}, "--frames needs a value"},
        Case{{"--frames", "ten"}, "--frames"}, Case{{"--frames", "0"}, "--frames"},
        Case{{"--size", "1280*720"}, "--size"}, Case{{"--size", "10x10"}, "--size"},
        Case{{"--mode", "3"}, "--mode"}, Case{{"--level", "11"}, "--level"},
        Case{{"--seed", "-1"}, "--seed"}, Case{{"--frame-time", "nan"}, "--frame-time"},
        Case{{"--frame-time", "+0.5"}, "--frame-time"},
        Case{{"--frame-time", "0x0.1"}, "--frame-time"}}) {
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(AppServices, ChineseLocalesAreRecognised) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // For Chinese the region decides the script, and the encoding after the dot plays no part. "C",
  // which names no language, counts as English, while a real but unsupported language such as
  // German gives kOther.
  for (Case c : {Case{"zh_CN.UTF-8", SystemLanguage::kChineseSimplified},
                 Case{"zh_SG", SystemLanguage::kChineseSimplified},
                 Case{"zh_TW.Big5", SystemLanguage::kChineseTraditional},
                 Case{"zh_HK.UTF-8", SystemLanguage::kChineseTraditional},
                 Case{"en_GB.UTF-8", SystemLanguage::kEnglish}, Case{"C", SystemLanguage::kEnglish},
                 Case{"de_DE", SystemLanguage::kOther}}) {
    EXPECT_EQ(AppServices::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(AppServices, OnlyWebLinksAreOpened) {
  AppServices app(AppConfig{});
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  // OpenURL returns false for both links here, so the recorded address is what tells them apart: a
  // refused link leaves no record, while a web link is recorded even when nothing is opened.
  EXPECT_TRUE(app.lastOpenedUrl().empty());
  EXPECT_FALSE(app.OpenURL("https://example.invalid/dunmarch"));  // links are off in tests
  EXPECT_EQ(app.lastOpenedUrl(), "https://example.invalid/dunmarch");
}

// Runs the game binary and returns its exit status and what it printed.
int RunGame(const std::string& args, std::string* output = nullptr) {
  // The arguments go to a shell as they are, so they are split at spaces, and a value with spaces
  // or shell characters needs its own quotes. 2>&1 puts errors into the same text as normal
  // output.
  std::string command = std::string(DM_GAME_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  int status = pclose(pipe);
  if (output) *output = text;
  // pclose gives a wait status, not the exit status: an exit with 2 arrives as 512 on Linux and
  // has to be unpacked. A game killed by a signal gives -1, which none of the tests expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameBinary, HelpListsTheFlagsAndBadFlagsExitWithTwo) {
  std::string out;
  EXPECT_EQ(RunGame("--help", &out), 0);
  for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--screenshot",
                           "--replay", "--data-dir", "--size", "--fullscreen"}) {
    EXPECT_NE(out.find(flag), std::string::npos) << flag;
  }
  EXPECT_EQ(RunGame("--warp-speed", &out), 2);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(RunGame("--frames -5", &out), 2);
}

TEST(GameBinary, RunsHeadlessForSomeFramesAndKeepsItsDataWhereAsked) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dm-binary-" + std::to_string(getpid()));
  // Process ids come round again, so a folder left by an earlier run could otherwise make the
  // existence checks below pass.
  fs::remove_all(dir);
  std::string out;
  EXPECT_EQ(
      RunGame("--headless --scene blank --frames 30 --seed 3 --data-dir " + dir.string(), &out), 0)
      << out;
  EXPECT_TRUE(fs::exists(dir / "progress.db"));
  EXPECT_TRUE(fs::exists(dir / "dunmarch.log"));
  // A scene name can't be judged by its form alone, yet an unknown one ends with the same status
  // as a bad flag.
  EXPECT_EQ(RunGame("--headless --scene nowhere --data-dir " + dir.string(), &out), 2) << out;
  fs::remove_all(dir);
}

// Without HOME and XDG_DATA_HOME the data goes to the working folder, and
// the terminal says so (it once went there silently).
TEST(GameBinary, WithoutAHomeTheTerminalSaysWhereTheDataGoes) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dm-no-home-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string out;
  // The cd and the removed variables affect only the shell that popen starts, so the test's own
  // folder and environment stay as they were. A relative path to the game binary would no longer
  // be found after the cd.
  const std::string command = "cd " + dir.string() + " && env -u HOME -u XDG_DATA_HOME " +
                              DM_GAME_BINARY + " --headless --scene blank --frames 2 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  out.clear();
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // The raw wait status is enough here, since it is 0 only for a normal exit with status 0.
  EXPECT_EQ(pclose(pipe), 0) << out;
  // The message has to give the full path, not just the folder's name, so that a player can find
  // the data.
  EXPECT_NE(out.find("saved data goes to " + (dir / "dunmarch-data").string()), std::string::npos)
      << out;
  EXPECT_TRUE(fs::exists(dir / "dunmarch-data" / "progress.db"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dm
