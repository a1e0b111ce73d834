#include "platform/core/log.h"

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
  s.file = std::fopen(path.c_str(), "a");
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

}  // namespace dm::log
