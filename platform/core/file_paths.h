#pragma once
// Small helpers on file paths.
#include <string>

namespace dm {

// The folder a path names a file in: "." for a bare name, "/" for a file
// at the root.
std::string FolderOf(const std::string& path);

}  // namespace dm
