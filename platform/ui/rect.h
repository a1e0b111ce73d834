#pragma once
// A pixel rectangle. Screen pictures and hit tests use the origin at the
// lower-left corner with y up (as touches do); the immediate-mode interface
// uses the top-left corner with y down.
#include <glm/glm.hpp>

namespace dm {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool Contains(const glm::vec2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  glm::vec2 center() const { return glm::vec2(x + width * 0.5f, y + height * 0.5f); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace dm
