#pragma once
// Pictures turned ahead of time. A turning particle (smoke, shells, scrap,
// fireballs) drawn as turned triangles costs the software renderer about
// five times as much per pixel as an upright copy, since it walks every
// pixel of the triangles' bounding box; the same picture turned once to a
// fixed number of angles and drawn upright is an ordinary copy.
//
// A sheet holds the turns of some cells of one picture (a strip's frames),
// each turn cut to the texels it covers, so a round puff costs no more
// pixels turned than upright. Sheets are made once per picture and cell and
// shared by every emitter that draws them.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/system.h"
#include "platform/render/texture.h"

namespace dm {

class Engine;

class TurnedFrames {
 public:
  // One turn of one cell: where it lies on the sheet (the game's uv: v up),
  // and the corners it covers around the picture's centre, as fractions of
  // the side of the square the cell is shown in (y down, as on screen).
  struct Frame {
    glm::vec2 uvOffset{0.0f};
    glm::vec2 uvScale{0.0f};
    glm::vec2 lo{0.0f};
    glm::vec2 hi{0.0f};
    bool empty = true;  // nothing of the picture shows at this turn
  };

  // Turns of `cells` (texel rectangles of `source`, top-left origin, x, y,
  // width, height), each at `angles` steps of the full circle. A cell is
  // shown stretched to a square, as an upright particle shows it.
  static std::shared_ptr<TurnedFrames> Make(const Texture& source,
                                            const std::vector<glm::ivec4>& cells, int angles,
                                            int side);

  const TexturePtr& texture() const { return sheet_; }
  int cellCount() const { return cells_; }
  int angles() const { return angles_; }
  // The turn nearest `degrees` (counter-clockwise on screen) of cell `cell`.
  const Frame& At(int cell, float degrees) const;

 private:
  TexturePtr sheet_;
  std::vector<Frame> frames_;  // cell by cell, each its turns in order
  int cells_ = 0;
  int angles_ = 0;
};

// The engine's sheets, one per picture, cells and angles.
class TurnedFrameCache : public EngineSystem {
 public:
  explicit TurnedFrameCache(Engine&) {}
  // A strip of `tiles` cells (x by y, row by row from the top), or the one
  // cell `uvOffset`/`uvScale` (the game's uv) picks when tiles is 0.
  std::shared_ptr<const TurnedFrames> Get(const TexturePtr& source, glm::ivec2 tiles,
                                          glm::vec2 uvOffset, glm::vec2 uvScale);

  // Texels a sheet may hold, turns of all its cells together; larger
  // pictures are turned at a smaller size (they are drawn smaller than
  // authored), then with fewer angles, never under kMinAngles.
  static constexpr int kTexelBudget = 4 << 20;
  static constexpr int kAngles = 32;
  static constexpr int kMinAngles = 16;

 private:
  struct Key {
    uint64_t texture;
    uint32_t revision;
    glm::ivec2 tiles;
    glm::ivec4 cell;
    bool operator==(const Key& o) const {
      return texture == o.texture && revision == o.revision && tiles == o.tiles && cell == o.cell;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<uint64_t>()(k.texture) ^ (k.revision * 0x9E3779B9u);
      // Mixed in unsigned arithmetic: large cells would overflow a signed product.
      const auto u = [](int v) { return static_cast<size_t>(static_cast<uint32_t>(v)); };
      h ^= (u(k.tiles.x) * 31u + u(k.tiles.y)) << 8;
      h ^=
          u(k.cell.x) * 73856093u ^ u(k.cell.y) * 19349663u ^ u(k.cell.z) * 83492791u ^ u(k.cell.w);
      return h;
    }
  };
  std::unordered_map<Key, std::shared_ptr<const TurnedFrames>, KeyHash> sheets_;
};

}  // namespace dm
