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
  // Pictures read from disk so far (each at most once while it is held).
  int filesRead() const { return filesRead_; }
  // A scene is ending: a large picture (the level map) that nothing of the
  // next scene holds is let go at the end of the frame, and read again if
  // asked for later, so one screen's backdrop is not kept for the whole run.
  void OnSceneUnload() override { sweep_ = true; }
  void EndFrame() override;
  // Pictures of more bytes than this are let go when unused.
  static constexpr size_t kLargeBytes = 4u << 20;
  static std::string ArtRoot();
  static DataSearch ArtSearch();

 private:
  std::unordered_map<std::string, TexturePtr> cache_;
  // Found on the first load and kept: looking for the folder walks the
  // candidate places on disk, far more work than reading one small picture.
  std::string root_;
  int filesRead_ = 0;
  bool sweep_ = false;
};

}  // namespace dm
