#pragma once
// The command line of `dunmarch`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

struct LaunchOptions {
  bool headless = false;
  bool fullscreen = false;
  bool touch = false;  // a touch screen is the main input (a phone's browser)
  bool help = false;
  bool version = false;
  bool verbose = false;  // every log line on the terminal, not only warnings and errors
  std::string scene;     // empty: the game's first scene
  int64_t frames = -1;   // -1: run until the window closes (headless: one frame)
  uint64_t seed = 0;     // 0: seeded from the clock
  glm::ivec2 size{1280, 720};
  bool sizeGiven = false;          // --size was on the command line: it wins over the saved size
  std::string screenshot;          // PNG written after the last frame
  std::string replay;              // scripted input file
  std::string dataDir;             // empty: the user's data folder
  float frameTime = 1.0f / 60.0f;  // fixed frame time of headless runs
  int level = -1;                  // development: start a battle on this level
  int mode = -1;                   // development: in this mode
  bool standIn = false;            // development: the battle camera follows a walking stand-in
  bool captureKeys = false;        // development: letter keys save store screenshots
};

// Parses argv. On a bad flag or value returns nullopt and sets `error` to a
// one-line message; the caller prints it and exits with status 2.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
// The flags, then where saved progress and the log are kept (`dataFolder`:
// the folder used without --data-dir).
std::string LaunchHelp(const std::string& dataFolder);
// A flag's value as a whole number from lo to hi: "5x", "abc" and "1e3"
// are refused. The game's flags and the tools' read their numbers so.
bool ParseWholeValue(const std::string& text, long long lo, long long hi, long long& out);
// A flag's value as a real number from lo to hi: "inf", "nan", "1e300"
// and "1e-30" outside the range are refused.
bool ParseRealValue(const std::string& text, double lo, double hi, double& out);
// "WxH", each side 64 to 8192 pixels.
bool ParseSizeValue(const std::string& text, glm::ivec2& out);

// "dunmarch 0.9.0".
std::string VersionLine();

// How many earlier runs' logs are kept beside the current one.
inline constexpr int kOldLogsKept = 4;

}  // namespace dm
