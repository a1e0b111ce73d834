#pragma once
// Where the game's data files are found at run time: $DUNMARCH_CONTENT when
// set, else a "content" folder beside the executable, then the data folder
// of the installed game (relative to the executable, then the configured
// prefix's), and from the build tree the source tree's content. The full
// order is in platform/app/data_paths.h.
#include <string>

#include "platform/app/data_paths.h"

namespace dunmarch {

dm::DataSearch ContentSearch();
// The content folder found, or the first place looked at when none exists.
std::string ContentRoot();
// ContentRoot() + "/" + relative.
std::string ContentPath(const std::string& relative);
// Finds the content and art folders, logging where each was found. Returns
// false with a one-line `error` naming the places when either is missing.
bool LocateContent(std::string& contentRoot, std::string& error);

}  // namespace dunmarch
