#pragma once
// A drawable whose material texture can be offset and tiled: background
// layers scroll it, ground pieces tile it. Implemented by the scene's
// renderer adapter so the world logic does not depend on how it draws.
#include <glm/glm.hpp>

namespace dunmarch {

class TextureScrollLink {
 public:
  virtual ~TextureScrollLink() = default;
  virtual glm::vec2 TextureOffset() const = 0;
  virtual void SetTextureOffset(const glm::vec2& offset) = 0;
  virtual glm::vec2 TextureTiling() const = 0;
  virtual void SetTextureTiling(const glm::vec2& tiling) = 0;
  // Rounds each drawing's tiling along u to a whole number of repeats (at
  // least one), so a texture that starts at u = 0 ends on a repeat's edge
  // and the next piece's texture carries on without a seam.
  virtual void FitWholeRepeatsAlongU() {}
};

}  // namespace dunmarch
