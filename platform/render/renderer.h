#pragma once
// The renderer: draws the frame into an SDL renderer (a window's, or a
// software renderer on an off-screen surface). Each frame it clears to the
// camera's background, draws the world's meshes and particles far to near
// through the camera, then the screen pictures and texts, then the
// immediate-mode interface, batching into few SDL_RenderGeometry calls.
//
// Without an attached target (logic tests, tools) drawing does nothing.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/system.h"
#include "platform/render/drawable.h"
#include "platform/render/texture.h"

namespace dm {

class Engine;
class Camera;

class Renderer : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // `target` is not owned and must outlive its attachment.
  void AttachTarget(SDL_Renderer* target);
  void DetachTarget();
  SDL_Renderer* target() const { return target_; }
  // The output size in pixels (0 without a target).
  glm::ivec2 outputSize() const;

  void Draw() override;
  // Device copies of pictures let go with the scene go at the next frame's drawing.
  void OnSceneUnload() override { pruneSoon_ = true; }
  // Writes the next drawn frame to a PNG file (the game's screenshot keys).
  void RequestCapture(const std::string& path) { pendingCaptures_.push_back(path); }
  // Reads what the target holds now into a PNG file.
  bool CaptureNow(const std::string& path, std::string& error);

  void Add(Drawable& drawable, DrawLayer layer);
  void Remove(Drawable& drawable);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

  // The device copy of `texture` to draw with `blend`, made on first use;
  // untextured (plain colour) for a null texture. On SDL's software renderer
  // art goes onto shared atlas pages, so one call draws many pictures.
  // Pictures of the world and of the screen go on pages of their own (SDL
  // draws each texture fastest when all its copies are alike); particles,
  // tinted every which way, keep textures of their own.
  enum class Atlas { kNone, kWorld, kScreen };
  DeviceImage DeviceTexture(const TexturePtr& texture, BlendMode blend = BlendMode::kAlpha,
                            Atlas atlas = Atlas::kNone);
  // Makes the device copies `texture` is drawn from now (both blend modes),
  // so its first appearance in a battle (a robot's first arrival) neither
  // reads a file nor uploads a picture.
  void Preload(const TexturePtr& texture, Atlas atlas);
  // Draws `drawables` of the screen (hidden now: a window's pictures and
  // texts, shown later) into two frames that are never shown, so their
  // device copies, and on the software renderer their copies scaled to the
  // window, are made now and kept while they are not drawn: the window
  // then opens without uploading or scaling a picture.
  void PrepareScreen(const std::vector<Drawable*>& drawables);
  const DrawStats& lastFrameStats() const { return stats_; }
  // Keeps every SDL call of the coming frames (benchmark replay); null stops.
  void setRecording(std::vector<RecordedBatch>* out) { list_.setRecording(out); }

 private:
  struct DeviceEntry {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;  // its own texture, when not on a page
    uint32_t revision = 0;
    DeviceTextureInfo info;  // the texture's user data: kept in place by the map's nodes
    int page = -1;           // the atlas page it is on
    SDL_Rect region{0, 0, 0, 0};
    bool opaque = false;
    bool plain = false;  // one colour, `colour`
    SDL_Color colour{0, 0, 0, 0};
    // Scaled to the size it is drawn at (software renderer): blended, added.
    ScaledSizes scaled[2];
  };
  // Pictures side by side on a shelf packer, with a texel of edge around each
  // so nearest sampling at a picture's edge never reads its neighbour. Each
  // blend mode draws from a copy of its own: SDL sets a texture's copies up
  // again (allocating) whenever its blend mode changes.
  struct AtlasPage {
    SDL_Surface* pixels = nullptr;                // what every copy holds
    SDL_Texture* copies[2] = {nullptr, nullptr};  // blended, additive
    DeviceTextureInfo infos[2];
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    Atlas use = Atlas::kNone;
  };
  static constexpr int kPageSize = 1024;
  bool Pack(const Texture& texture, Atlas atlas, DeviceEntry& entry);
  SDL_Texture* PageCopy(int page, BlendMode blend);
  void DrawLayerSorted(DrawLayer layer, DrawContext& context);
  // A device copy of `surface` in the form the target draws fastest.
  SDL_Texture* Upload(SDL_Surface* surface);
  // Converts `surface` into `texture` (ARGB8888, the same size).
  static bool CopyInBands(SDL_Surface* surface, SDL_Texture* texture);
  // Every pixel fully covers what is behind it (32-bit surfaces).
  static bool IsOpaque(SDL_Surface* surface);
  // Every pixel is the same; `colour` is it.
  static bool IsPlain(SDL_Surface* surface, SDL_Color& colour);
  // What the drawing needs to know of `entry`, drawn from `texture`.
  static DeviceImage ImageOf(const DeviceEntry& entry, SDL_Texture* texture, SDL_Rect region,
                             bool opaque, ScaledSizes* scaled);
  void ReleaseDeviceTextures();
  // Makes the scaled copies the frame asked for at a size it kept from the
  // frame before (a window or a zoom that changed and settled), and lets go
  // of those not drawn for a while.
  void ScalePictures();
  void ScaleAsked(DeviceEntry& entry, ScaledPicture& s, BlendMode blend, uint64_t frame,
                  double screenPixels);
  void PruneDeviceTextures();
  std::vector<Drawable*>& ListOf(DrawLayer layer) { return layers_[static_cast<int>(layer)]; }

  Engine& engine_;
  SDL_Renderer* target_ = nullptr;
  bool software_ = false;  // SDL's software renderer: pictures are scaled ahead
  std::vector<Drawable*> layers_[3];
  std::vector<Camera*> cameras_;
  uint64_t nextSerial_ = 1;
  std::unordered_map<uint64_t, DeviceEntry> device_;
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  DrawList list_;
  DrawStats stats_;
  std::vector<std::string> pendingCaptures_;
  struct SortItem {
    float depth;
    int order;
    uint64_t serial;
    Drawable* drawable;
  };
  std::vector<SortItem> sortScratch_;
  uint64_t framesDrawn_ = 0;
  bool preparing_ = false;  // scaled copies made now are kept
  bool pruneSoon_ = false;
};

}  // namespace dm
