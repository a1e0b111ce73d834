#pragma once
// Where the game's read-only data folders ("content", "art") are found at run
// time, the first that exists:
//   1. the folder an environment variable names, when it is set (then nothing
//      else is tried, so a typo is an error, not a silent fallback);
//   2. the folder beside the executable (an unpacked copy);
//   3. the data folder relative to the executable (bin/../share/dunmarch), so
//      an installed tree can be moved to another prefix;
//   4. the data folder of the prefix the game was configured to install to;
//   5. for a program that runs from the build tree, the folder it was built
//      with (the source tree's content, the build's rasterised art).
#include <string>
#include <vector>

namespace dm {

struct DataSearch {
  std::string name;                // "content"
  std::string envVar;              // "DUNMARCH_CONTENT"
  std::string found;               // empty: none of the places is a folder
  std::vector<std::string> tried;  // every place looked at, in order

  // "content folder: /opt/dm/share/dunmarch/content (looked in: ...)"
  std::string Describe() const;
  // One line for a start that cannot go on: the places and the variable to set.
  std::string Missing() const;
};

DataSearch FindDataFolder(const std::string& name, const std::string& envVar,
                          const std::string& buildTreeFolder);
// The same, as if the executable were in `exeFolder` (tests).
DataSearch FindDataFolderFrom(const std::string& exeFolder, const std::string& name,
                              const std::string& envVar, const std::string& buildTreeFolder);

// The folder of the running executable (empty when the system won't say).
const std::string& ExecutableFolder();
// Whether `folder` is the build tree this program was built in, or inside it.
bool InBuildTree(const std::string& folder);

}  // namespace dm
