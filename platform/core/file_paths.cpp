/*
 * Cuts a path at its last slash, so "a/b/" gives "a/b".
 */
#include "platform/core/file_paths.h"

namespace dm {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace dm
