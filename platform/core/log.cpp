#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>

namespace dm::log {

namespace {
struct LogState {
  FILE* file = nullptr;
  bool quiet = false;
  std::deque<std::string> recent;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(const char* level, std::string_view message) {
  LogState& s = State();
  std::string line = std::string(level) + ": " + std::string(message);
  if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
  if (s.file) {
    std::fprintf(s.file, "%s\n", line.c_str());
    std::fflush(s.file);
  }
  s.recent.push_back(std::move(line));
  if (s.recent.size() > 200) s.recent.pop_front();
}
}  // namespace

void Info(std::string_view message) {
  Write("info", message);
}
void Warn(std::string_view message) {
  Write("warning", message);
}
void Error(std::string_view message) {
  Write("error", message);
}

bool OpenFile(const std::string& path) {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  // Owner-only, never through a link, and only ever a plain file (a pipe
  // planted under the name would block the game).
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  s.file = ::fdopen(fd, "a");
  if (s.file == nullptr) ::close(fd);
  return s.file != nullptr;
}

void SetQuiet(bool quiet) {
  State().quiet = quiet;
}

std::string Tail(size_t lines) {
  const LogState& s = State();
  std::string out;
  size_t start = s.recent.size() > lines ? s.recent.size() - lines : 0;
  for (size_t i = start; i < s.recent.size(); ++i) out += s.recent[i] + "\n";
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
