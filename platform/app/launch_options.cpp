/*
 * Turns the command line into a LaunchOptions, or into nothing plus an error text that names the
 * option at fault. ParseLaunchOptions walks the arguments once and passes values to small strict
 * parsers that refuse leftover characters and numbers out of range. The public Parse...Value
 * functions offer the same strictness to other callers. Nothing here acts on an option: help,
 * version and the rest are only recorded or built as text for the caller.
 */
#include "platform/app/launch_options.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace dm {

namespace {

// For whole numbers the text must be used up: "12x" fails, as do a leading space, a plus sign and
// a number too large for T. `out` may already hold 12 when "12x" fails, so callers pass a local or
// throw the whole result away on failure.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return ParseReal(text, out);
  } else {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

// "1280x720" splits at the first x into 1280 and 720. "800x600x2" fails because its second half,
// "600x2", isn't a number. `out` is written only once both sides are in range.
bool ParseSize(const std::string& text, glm::ivec2& out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  out = glm::ivec2(w, h);
  return true;
}

}  // namespace

// Both bounds are included, and `out` keeps its old value on failure.
bool ParseWholeValue(const std::string& text, long long lo, long long hi, long long& out) {
  long long value = 0;
  if (!ParseNumber(text, value) || value < lo || value > hi) return false;
  out = value;
  return true;
}

bool ParseRealValue(const std::string& text, double lo, double hi, double& out) {
  double value = 0.0;
  // The isfinite test is needed because NaN compares false with both bounds and would otherwise
  // pass as in range.
  if (!ParseNumber(text, value) || !std::isfinite(value) || value < lo || value > hi) return false;
  out = value;
  return true;
}

bool ParseSizeValue(const std::string& text, glm::ivec2& out) {
  return ParseSize(text, out);
}

std::string VersionLine() {
#ifdef DM_VERSION
  // DM_VERSION has to be a string, as it is appended as text.
  return std::string("dunmarch ") + DM_VERSION;
#else
  return "dunmarch (development build)";
#endif
}

std::string LaunchHelp(const std::string& dataFolder) {
  const std::string folder = log::Printable(dataFolder);
  // The saved-data paths use the caller's folder, and the log names are built from kOldLogsKept,
  // so the text follows both. Options are listed by hand: one added to ParseLaunchOptions needs
  // its line here as well.
  return "Usage: dunmarch [options]\n"
         "  --help                 show this list and exit\n"
         "  --version              show the version and exit\n"
         "  --verbose              show every log line on the terminal (default: warnings\n"
         "                         and errors only)\n"
         "  --headless             run without a window or sound device\n"
         "  --scene NAME           start in this scene\n"
         "  --frames N             stop after N frames\n"
         "  --seed S               seed the random source (whole number > 0)\n"
         "  --size WxH             window or off-screen size in pixels (default 1280x720)\n"
         "  --fullscreen           start in fullscreen (F11 toggles)\n"
         "  --touch                touch controls by default (a touch screen is the main input)\n"
         "  --screenshot FILE      write the last frame to this PNG file\n"
         "  --replay FILE          drive the game from a scripted input file\n"
         "  --data-dir DIR         keep saved data in DIR\n"
         "  --frame-time SECONDS   fixed frame time of headless runs (default 1/60)\n"
         "  --level N              development: battle on level N (0-10)\n"
         "  --mode M               development: battle mode (0 kill, 1 advance, 2 survive, 99 "
         "endless)\n"
         "  --stand-in             development: the battle follows a walking stand-in\n"
         "  --capture-keys         development: keys F, S, M, L, A-E save store screenshots\n"
         "                         into the data folder\n"
         "\n"
         "Files (in the --data-dir folder when given):\n"
         "  saved progress         " +
         folder + "/progress.db\n" + "  log                    " + folder + "/dunmarch.log (the " +
         std::to_string(kOldLogsKept) + " runs before it: dunmarch.log.1 to ." +
         std::to_string(kOldLogsKept) +
         ")\n"
         "  game content           found beside the program or in its installed data\n"
         "                         folder; $DUNMARCH_CONTENT and $DUNMARCH_ART override\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  LaunchOptions o;
  // Options may come in any order, and a repeated one takes its last value. Parsing goes on after
  // --help or --version, so a bad option behind them is still an error.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the argument after the flag. On failure `error` is already set, so callers simply
    // return nullopt.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      // "--data-dir --frames 5" is a forgotten value, not a folder named "--frames".
      const std::string& next = args[i + 1];
      // Only "--" and "-h" mark an option, so "-5" is still taken as a value and is left for the
      // option's own range check to refuse.
      if (next.rfind("--", 0) == 0 || next == "-h") {
        error = flag + " needs a value, but the next argument is the option \"" +
                log::Printable(next) + "\"";
        return false;
      }
      // Moving the loop's index keeps the value from being read as a flag on the next turn. `flag`
      // stays bound to the option itself, so a later message still names it.
      out = args[++i];
      return true;
    };
    // Sets the error and returns nullopt, which lets a branch refuse a value in a single return
    // statement.
    auto bad = [&](const std::string& v, const char* what) {
      error = "bad value for " + flag + ": \"" + log::Printable(v) + "\" (" + what + ")";
      return std::nullopt;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--touch") {
      o.touch = true;
    } else if (flag == "--stand-in") {
      o.standIn = true;
    } else if (flag == "--capture-keys") {
      o.captureKeys = true;
    } else if (flag == "--scene") {
      if (!value(v)) return std::nullopt;
      // An empty argument, as in --scene "", counts as present for `value`, so it has to be
      // refused here.
      if (v.empty()) return bad(v, "a scene name");
      o.scene = v;
    } else if (flag == "--frames") {
      if (!value(v)) return std::nullopt;
      // Parsing straight into `o` is fine, since a refused value discards the whole of `o`.
      if (!ParseNumber(v, o.frames) || o.frames < 1) return bad(v, "a whole number >= 1");
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed) || o.seed == 0) return bad(v, "a whole number >= 1");
    } else if (flag == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.size)) return bad(v, "WIDTHxHEIGHT, each 64 to 8192");
      // Lets the caller tell an explicit 1280x720 from the same size left as the default.
      o.sizeGiven = true;
    } else if (flag == "--screenshot") {
      // The path is only checked for being empty. Whether the file can be written isn't tested at
      // this point.
      if (!value(o.screenshot)) return std::nullopt;
      if (o.screenshot.empty()) return bad(o.screenshot, "a PNG file name");
    } else if (flag == "--replay") {
      if (!value(o.replay)) return std::nullopt;
      if (o.replay.empty()) return bad(o.replay, "a replay file");
    } else if (flag == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) return bad(o.dataDir, "a folder");
    } else if (flag == "--frame-time") {
      if (!value(v)) return std::nullopt;
      float ft = 0;
      // Zero is refused and 1 accepted. NaN would slip past both comparisons, so isfinite is
      // tested first.
      if (!ParseNumber(v, ft) || !std::isfinite(ft) || ft <= 0.0f || ft > 1.0f) {
        return bad(v, "seconds, more than 0 and at most 1");
      }
      o.frameTime = ft;
    } else if (flag == "--level") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.level) || o.level < 0 || o.level > 10) return bad(v, "0 to 10");
    } else if (flag == "--mode") {
      if (!value(v)) return std::nullopt;
      // The modes aren't a continuous range, so each is named: 2 and 99 pass, 3 doesn't.
      if (!ParseNumber(v, o.mode) || (o.mode != 0 && o.mode != 1 && o.mode != 2 && o.mode != 99)) {
        return bad(v, "0, 1, 2 or 99");
      }
    } else {
      // Flags are compared whole, so "--size=800x600" ends here, as does a stray word without
      // dashes.
      error = "unknown option \"" + log::Printable(flag) + "\" (see dunmarch --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace dm
