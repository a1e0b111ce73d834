#include "platform/render/textures.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace dm {

std::string Textures::ArtRoot() {
  if (const char* env = std::getenv("DUNMARCH_ART"); env != nullptr && *env != '\0') return env;
  if (char* base = SDL_GetBasePath()) {
    std::string beside = std::string(base) + "art";
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
#ifdef DM_ART_DIR
  return DM_ART_DIR;
#else
  return "art";
#endif
}

TexturePtr Textures::Get(const std::string& relativePath) {
  auto it = cache_.find(relativePath);
  if (it != cache_.end()) return it->second;
  TexturePtr t = Texture::Load(ArtRoot() + "/" + relativePath);
  cache_[relativePath] = t;
  return t;
}

}  // namespace dm
