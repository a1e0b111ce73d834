/*
 * Converts between world points and screen pixels through one matrix, which ScreenToWorldPoint
 * inverts, and signs the camera on and off with the renderer as it is enabled and disabled.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace dm {

glm::mat4 Camera::WorldToPixelMatrix(glm::ivec2 screen) const {
  const float ppu = static_cast<float>(screen.y) / (2.0f * size_);
  glm::mat4 toPixels(1.0f);
  toPixels = glm::translate(toPixels, glm::vec3(screen.x * 0.5f, screen.y * 0.5f, 0.0f));
  // Scaling applies before the shift to the centre: at 800 by 600 and size 5, ppu is 60 and local
  // (1, 1) lands on (460, 240).
  toPixels = glm::scale(toPixels, glm::vec3(ppu, -ppu, 1.0f));
  return toPixels * transform().worldToLocalMatrix();
}

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screen) const {
  glm::vec4 p = WorldToPixelMatrix(screen) * glm::vec4(world, 1.0f);
  return glm::vec2(p.x, static_cast<float>(screen.y) - p.y);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec2& pixel, glm::ivec2 screen, float z) const {
  glm::mat4 inverse = glm::inverse(WorldToPixelMatrix(screen));
  glm::vec2 topLeft(pixel.x, static_cast<float>(screen.y) - pixel.y);
  glm::vec4 nearPoint = inverse * glm::vec4(topLeft, 0.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(topLeft, 1.0f, 1.0f);
  glm::vec3 a(nearPoint), b(farPoint);
  // The line of sight runs parallel to the plane, so there is no crossing to solve for.
  if (std::abs(b.z - a.z) < 1e-6f) return glm::vec3(a.x, a.y, z);
  float t = (z - a.z) / (b.z - a.z);
  return a + (b - a) * t;
}

void Camera::OnEnable() {
  engine().Get<Renderer>().AddCamera(*this);
}
void Camera::OnDisable() {
  if (Renderer* r = engine().Find<Renderer>()) r->RemoveCamera(*this);
}

}  // namespace dm
