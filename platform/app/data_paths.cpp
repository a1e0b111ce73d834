/*
 * Finds a read-only data folder by building an ordered list of candidate places and taking the
 * first that is a directory. Both public finders share Search and differ in where the executable's
 * folder comes from: the running process, or the caller. The resulting DataSearch keeps the places
 * tried, from which Describe and Missing word their messages.
 */
#include "platform/app/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace dm {

namespace fs = std::filesystem;

namespace {
std::string Normal(const fs::path& p) {
  return p.lexically_normal().string();
}
}  // namespace

const std::string& ExecutableFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link can't be read the folder is empty, and Search then leaves out the places
    // relative to the executable.
    return ec ? std::string() : exe.parent_path().string();
  }();
  return folder;
}

bool InBuildTree(const std::string& folder) {
#ifdef DM_BUILD_DIR
  if (folder.empty()) return false;
  std::error_code ec;
  // Both paths are resolved first, so a symbolic link on the way to either does not spoil the
  // comparison.
  const fs::path build = fs::weakly_canonical(DM_BUILD_DIR, ec);
  if (ec) return false;
  const fs::path here = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  // Compares whole path components: "/src/build" contains "/src/build/bin" but not
  // "/src/build-old". Reaching the end of `build` means that its components all matched.
  const auto [b, h] = std::mismatch(build.begin(), build.end(), here.begin(), here.end());
  return b == build.end();
#else
  (void)folder;
  return false;
#endif
}

namespace {
DataSearch Search(const std::string& exe, bool fromBuildTree, const std::string& name,
                  const std::string& envVar, const std::string& buildTreeFolder) {
  DataSearch s;
  s.name = name;
  s.envVar = envVar;
  std::vector<std::string> places;
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv(envVar.c_str()); env != nullptr && *env != '\0') {
    places.push_back(env);
  } else {
    if (!exe.empty()) {
      places.push_back(Normal(fs::path(exe) / name));
#ifdef DM_DATA_FROM_BIN
      places.push_back(Normal(fs::path(exe) / DM_DATA_FROM_BIN / name));
#endif
    }
#ifdef DM_INSTALL_DATA_DIR
    places.push_back(Normal(fs::path(DM_INSTALL_DATA_DIR) / name));
#endif
    if (!buildTreeFolder.empty() && fromBuildTree) places.push_back(buildTreeFolder);
  }
  for (const std::string& place : places) {
    // Two rules can lead to the same folder, as when an installed copy still sits in its
    // configured prefix. Normalised paths make the two strings equal, so the place is tested and
    // listed once.
    if (std::find(s.tried.begin(), s.tried.end(), place) != s.tried.end()) continue;
    s.tried.push_back(place);
    std::error_code ec;
    // The error_code form makes an unreachable place count as not found instead of throwing.
    if (fs::is_directory(place, ec)) {
      s.found = place;
      break;
    }
  }
  return s;
}
}  // namespace

DataSearch FindDataFolder(const std::string& name, const std::string& envVar,
                          const std::string& buildTreeFolder) {
  // Every picture's path goes through here: the program's place is worked out once.
  static const bool fromBuildTree = InBuildTree(ExecutableFolder());
  return Search(ExecutableFolder(), fromBuildTree, name, envVar, buildTreeFolder);
}

DataSearch FindDataFolderFrom(const std::string& exe, const std::string& name,
                              const std::string& envVar, const std::string& buildTreeFolder) {
  return Search(exe, InBuildTree(exe), name, envVar, buildTreeFolder);
}

namespace {
std::string Places(const std::vector<std::string>& places) {
  std::string out;
  for (const std::string& p : places) {
    if (!out.empty()) out += ", ";
    out += log::Printable(p);
  }
  return out;
}
}  // namespace

std::string DataSearch::Describe() const {
  std::string line = name + " folder: " + log::Printable(found) + " (looked in: " + Places(tried);
  const char* env = std::getenv(envVar.c_str());
  line += env != nullptr && *env != '\0' ? "; from $" + envVar + ")" : "; $" + envVar + " unset)";
  return line;
}

std::string DataSearch::Missing() const {
  // The environment is read again here, so the wording follows the variable's value at the time of
  // this call.
  const char* env = std::getenv(envVar.c_str());
  if (env != nullptr && *env != '\0') {
    return "the " + name + " folder named by $" + envVar +
           " is not a folder: " + log::Printable(env);
  }
  return "cannot find the game's " + name + " folder (looked in: " + Places(tried) + "); set $" +
         envVar + " to the folder holding it";
}

}  // namespace dm
