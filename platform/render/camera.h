#pragma once
// The orthographic camera: it looks along +z from its object's position and
// shows `orthographicSize` world units from the centre of the screen to its
// top edge (so the view is twice that tall). The first enabled camera is the
// one the renderer draws through.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace dm {

class Camera : public Component {
 public:
  float orthographicSize() const { return size_; }
  void setOrthographicSize(float size) { size_ = size > 1e-4f ? size : 1e-4f; }
  const glm::vec4& backgroundColor() const { return background_; }
  void setBackgroundColor(const glm::vec4& c) { background_ = c; }

  // World point to screen pixels with the origin at the lower-left (the
  // convention of touches), for a screen of `screen` pixels.
  glm::vec2 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screen) const;
  // Screen pixel (origin lower-left) to the world point on the plane z = `z`.
  glm::vec3 ScreenToWorldPoint(const glm::vec2& pixel, glm::ivec2 screen, float z) const;
  // World to pixels with the origin top-left, y down (how SDL draws).
  glm::mat4 WorldToPixelMatrix(glm::ivec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float size_ = 5.0f;
  glm::vec4 background_{0.08f, 0.09f, 0.12f, 1.0f};
};

}  // namespace dm
