#pragma once
// The pictures of the game's art folder, loaded once per engine by their path
// relative to the art root (for example "showcase/sky.png"). The root is, the
// first that exists: $DUNMARCH_ART; an "art" folder next to the executable;
// the build tree's rasterised art. A picture that cannot be loaded is logged
// and drawn as a checkerboard.
#include <string>
#include <unordered_map>

#include "platform/core/system.h"
#include "platform/render/texture.h"

namespace dm {

class Engine;

class Textures : public EngineSystem {
 public:
  explicit Textures(Engine&) {}
  TexturePtr Get(const std::string& relativePath);
  // Keeps a picture made by code under a name, for later Get calls.
  void Put(const std::string& name, TexturePtr texture) { cache_[name] = std::move(texture); }
  static std::string ArtRoot();

 private:
  std::unordered_map<std::string, TexturePtr> cache_;
};

}  // namespace dm
