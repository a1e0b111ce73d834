#pragma once
// Where the game's data files are found at run time, first match wins:
//   1. $DUNMARCH_CONTENT, when set;
//   2. a "content" folder next to the executable (an installed game);
//   3. "content" in the source tree the game was built from (DM_SOURCE_DIR),
//      which is what a build tree uses.
#include <string>

namespace dunmarch {

std::string ContentRoot();
// ContentRoot() + "/" + relative.
std::string ContentPath(const std::string& relative);

}  // namespace dunmarch
