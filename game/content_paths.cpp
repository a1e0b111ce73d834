#include "game/content_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dunmarch {

namespace {
std::string NextToExecutable() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path candidate = exe.parent_path() / "content";
  return std::filesystem::is_directory(candidate, ec) ? candidate.string() : std::string();
}
}  // namespace

std::string ContentRoot() {
  if (const char* env = std::getenv("DUNMARCH_CONTENT"); env != nullptr && *env != '\0') return env;
  if (std::string beside = NextToExecutable(); !beside.empty()) return beside;
  return std::string(DM_SOURCE_DIR) + "/content";
}

std::string ContentPath(const std::string& relative) {
  return ContentRoot() + "/" + relative;
}

}  // namespace dunmarch
