/*
 * Builds unit quaternions that orient effects along a direction. FacingRotation assembles an
 * orthonormal basis, while RightAxisRotation is TurnBetween started from +x. Inputs need not be
 * unit length, and one shorter than kTiny yields the identity.
 */
#include "game/effects_turn.h"

#include <cmath>

namespace dunmarch {

namespace {
constexpr float kTiny = 1e-6f;
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

glm::quat FacingRotation(const glm::vec3& dir) {
  const float length = glm::length(dir);
  if (length < kTiny) return kIdentity;
  const glm::vec3 z = dir / length;
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Near vertical, world up is almost parallel to z and their cross product vanishes. For (0, 1,
  // 0) the substitute (0, 0, -1) gives x = (1, 0, 0).
  if (std::abs(z.y) > 0.9999f) up = glm::vec3(0.0f, 0.0f, z.y > 0.0f ? -1.0f : 1.0f);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat TurnBetween(const glm::vec3& from, const glm::vec3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < kTiny || lt < kTiny) return kIdentity;
  const glm::vec3 a = from / lf, b = to / lt;
  const float cosine = glm::dot(a, b);
  if (cosine > 1.0f - kTiny) return kIdentity;
  if (cosine < -1.0f + kTiny) {
    // Half a turn: about z when that axis is square to `from`, else about y.
    const glm::vec3 axis = std::abs(a.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Subtracting the part along a leaves an axis perpendicular to it.
    const glm::vec3 square = glm::normalize(axis - a * glm::dot(axis, a));
    return glm::angleAxis(glm::pi<float>(), square);
  }
  const glm::vec3 axis = glm::normalize(glm::cross(a, b));
  return glm::angleAxis(std::acos(glm::clamp(cosine, -1.0f, 1.0f)), axis);
}

glm::quat RightAxisRotation(const glm::vec3& dir) {
  return TurnBetween(glm::vec3(1.0f, 0.0f, 0.0f), dir);
}

}  // namespace dunmarch
