#pragma once
// The pictures of the game's art folder, loaded once per engine by their path
// relative to the art root (for example "showcase/sky.png"). The root is
// found like the content folder (app/data_paths.h, $DUNMARCH_ART; in the
// build tree, its rasterised art). A picture that cannot be loaded is logged
// and drawn as a checkerboard.
#include <string>
#include <unordered_map>

#include "platform/app/data_paths.h"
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
  // Pictures read from disk so far (each at most once).
  int filesRead() const { return filesRead_; }
  static std::string ArtRoot();
  static DataSearch ArtSearch();

 private:
  std::unordered_map<std::string, TexturePtr> cache_;
  // Found on the first load and kept: looking for the folder walks the
  // candidate places on disk, far more work than reading one small picture.
  std::string root_;
  int filesRead_ = 0;
};

}  // namespace dm
