/*
 * Finds the content folder and builds paths inside it, asking for the search again on each call.
 */
#include "game/content_paths.h"

#include "platform/core/log.h"
#include "platform/render/textures.h"

namespace dunmarch {

dm::DataSearch ContentSearch() {
  return dm::FindDataFolder("content", "DUNMARCH_CONTENT", std::string(DM_SOURCE_DIR) + "/content");
}

std::string ContentRoot() {
  dm::DataSearch s = ContentSearch();
  if (!s.found.empty()) return s.found;
  // With no folder found, the first place tried still gives later errors a path to name.
  return s.tried.empty() ? std::string(DM_SOURCE_DIR) + "/content" : s.tried.front();
}

std::string ContentPath(const std::string& relative) {
  return ContentRoot() + "/" + relative;
}

bool LocateContent(std::string& contentRoot, std::string& error) {
  // Content is checked before art, so when both are missing the error names content alone.
  for (const dm::DataSearch& s : {ContentSearch(), dm::Textures::ArtSearch()}) {
    if (s.found.empty()) {
      error = s.Missing();
      return false;
    }
    dm::log::Info(s.Describe());
    if (s.name == "content") contentRoot = s.found;
  }
  return true;
}

}  // namespace dunmarch
