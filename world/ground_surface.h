#pragma once
// The walkable top edge of a ground piece, in the piece's own units. The
// piece's drawing and its collider are both made from it, so what the mech
// stands on is what the player sees.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace dunmarch {

class GroundSurface : public dm::Component {
 public:
  std::vector<glm::vec2> points;
  // Height of the edge at world x, or false when x is not over this piece.
  bool HeightAt(float worldX, float& y) const;
};

}  // namespace dunmarch
