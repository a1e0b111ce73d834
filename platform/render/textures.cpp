#include "platform/render/textures.h"

#include "platform/app/data_paths.h"

namespace dm {

DataSearch Textures::ArtSearch() {
#ifdef DM_ART_DIR
  return FindDataFolder("art", "DUNMARCH_ART", DM_ART_DIR);
#else
  return FindDataFolder("art", "DUNMARCH_ART", "");
#endif
}

std::string Textures::ArtRoot() {
  // With no art folder anywhere, pictures are looked for where the first
  // place would have them, and each missing one is logged with that path.
  DataSearch s = ArtSearch();
  if (!s.found.empty()) return s.found;
  return s.tried.empty() ? "art" : s.tried.front();
}

void Textures::EndFrame() {
  if (!sweep_) return;
  sweep_ = false;
  std::erase_if(cache_, [](const auto& entry) {
    const TexturePtr& t = entry.second;
    const size_t bytes =
        t ? static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4u : 0u;
    return t && t.use_count() == 1 && bytes > kLargeBytes;
  });
}

TexturePtr Textures::Get(const std::string& relativePath) {
  auto it = cache_.find(relativePath);
  if (it != cache_.end()) return it->second;
  if (root_.empty()) root_ = ArtRoot();
  TexturePtr t = Texture::Load(root_ + "/" + relativePath);
  ++filesRead_;
  cache_[relativePath] = t;
  return t;
}

}  // namespace dm
