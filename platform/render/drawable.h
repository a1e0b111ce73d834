#pragma once
// Something the renderer draws each frame: a mesh, a particle emitter, a
// screen picture or text. Drawables register with the renderer while they are
// enabled and are drawn far to near: larger depth first; at equal depth lower
// order first, then in the order they registered.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace dm {

class Renderer;

// What a drawable needs to put itself on screen.
struct DrawContext {
  Renderer& renderer;
  DrawList& list;
  glm::ivec2 screen{0};        // output size in pixels
  glm::mat4 worldToPixel{1};   // world point to pixels, origin top-left, y down
  float pixelsPerUnit = 1.0f;  // world units to pixels at the camera's size
};

enum class DrawLayer {
  kWorld,    // meshes and particles, seen through the camera
  kScreen,   // screen pictures and texts, above the world
  kOverlay,  // the immediate-mode interface, above everything
};

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual float DrawDepth() const = 0;
  virtual int DrawOrder() const { return 0; }
  virtual void Draw(DrawContext& context) = 0;

 private:
  friend class Renderer;
  int drawSlot_ = -1;
  DrawLayer drawLayer_ = DrawLayer::kWorld;
  uint64_t drawSerial_ = 0;
};

}  // namespace dm
