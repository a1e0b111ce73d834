#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

namespace dm::log {

namespace {
// Room made in each ring slot at start, enough for most lines.
constexpr size_t kLineRoom = 120;

struct LogState {
  std::mutex mutex;  // sounds are rendered on worker threads at start-up, and they may log
  FILE* file = nullptr;
  bool quiet = false;
  Level terminal = Level::kWarning;
  // The last lines, a ring whose strings are reused: a weapon's debug line
  // at each shot costs no allocation.
  static constexpr size_t kRecent = 200;
  std::array<std::string, kRecent> recent;
  size_t recentNext = 0;   // where the next line goes
  size_t recentCount = 0;  // lines held, at most kRecent
  LogState() {
    for (std::string& line : recent) line.reserve(kLineRoom);
  }
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::kDebug:
      return "debug";
    case Level::kInfo:
      return "info";
    case Level::kWarning:
      return "warning";
    case Level::kError:
      return "error";
  }
  return "?";
}

// Local time to the millisecond with its offset from UTC, so lines from runs
// on either side of a clock change still read in order.
void Timestamp(char (&out)[64]) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32];
  char zone[8];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%z", &local);
  std::snprintf(out, sizeof out, "%s.%03d %s", date, static_cast<int>(millis), zone);
}

// Owner-only, never through a link, and only ever a plain file (a pipe
// planted under the name would block the game).
FILE* OpenPlainFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) ::close(fd);
  return file;
}

void Replace(FILE* file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = file;
}
}  // namespace

void Write(Level level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string& line = s.recent[s.recentNext];
  line.clear();
  line.append(LevelName(level)).append(": ").append(message);
  s.recentNext = (s.recentNext + 1) % LogState::kRecent;
  if (s.recentCount < LogState::kRecent) ++s.recentCount;
  if (!s.quiet && level >= s.terminal) std::fprintf(stderr, "dunmarch: %s\n", line.c_str());
  if (s.file) {
    char stamp[64];
    Timestamp(stamp);
    std::fprintf(s.file, "%s %s\n", stamp, line.c_str());
    std::fflush(s.file);
  }
}

void Debug(std::string_view message) {
  Write(Level::kDebug, message);
}
void Info(std::string_view message) {
  Write(Level::kInfo, message);
}
void Warn(std::string_view message) {
  Write(Level::kWarning, message);
}
void Error(std::string_view message) {
  Write(Level::kError, message);
}

bool OpenFile(const std::string& path) {
  Replace(nullptr);
  if (path.empty()) return true;
  FILE* file = OpenPlainFile(path);
  Replace(file);
  return file != nullptr;
}

bool OpenRotated(const std::string& path, int keepOld, std::string& error) {
  namespace fs = std::filesystem;
  Replace(nullptr);
  // Renames move the names themselves: a link among the old logs is moved
  // (or dropped at the end), never followed.
  auto old = [&path](int n) { return fs::path(path + "." + std::to_string(n)); };
  std::error_code ec;
  if (keepOld > 0) {
    fs::remove(old(keepOld), ec);
    for (int n = keepOld - 1; n >= 1; --n) {
      if (fs::exists(fs::symlink_status(old(n), ec))) fs::rename(old(n), old(n + 1), ec);
    }
    if (fs::exists(fs::symlink_status(path, ec))) fs::rename(path, old(1), ec);
  } else {
    fs::remove(path, ec);
  }
  FILE* file = OpenPlainFile(path);
  if (file == nullptr) {
    error =
        std::string("cannot open the log file ") + Printable(path) + ": " + std::strerror(errno);
    return false;
  }
  Replace(file);
  return true;
}

void SetTerminalLevel(Level level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.terminal = level;
}

void SetQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

std::string Tail(size_t lines) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string out;
  const size_t shown = std::min(lines, s.recentCount);
  const size_t oldest = (s.recentNext + LogState::kRecent - shown) % LogState::kRecent;
  for (size_t i = 0; i < shown; ++i) {
    out += s.recent[(oldest + i) % LogState::kRecent];
    out += '\n';
  }
  return out;
}

std::string Printable(std::string_view text) {
  std::string out;
  auto escape = [&out](unsigned char c) {
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      escape(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole, shortest-form UTF-8 sequence passes; anything else is escaped byte by byte.
    size_t length = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    bool whole = length != 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    }
    if (whole && length == 3) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      whole = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
    }
    if (whole && length == 4) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      whole = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
    }
    if (!whole) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace dm::log
