/*
 * Finds the edge height by linear interpolation between neighbouring points, which must be sorted
 * by rising x. On false, y is left untouched.
 */
#include "world/ground_surface.h"

#include "platform/core/game_object.h"

namespace dunmarch {

bool GroundSurface::HeightAt(float worldX, float& y) const {
  if (points.size() < 2) return false;
  const dm::Transform& tf = gameObject().transform();
  const glm::vec3 local = tf.InverseTransformPoint({worldX, 0.0f, 0.0f});
  if (local.x < points.front().x || local.x > points.back().x) return false;
  for (size_t i = 1; i < points.size(); ++i) {
    if (local.x > points[i].x) continue;
    const glm::vec2 a = points[i - 1];
    const glm::vec2 b = points[i];
    // Between (0, 0) and (2, 1), local x 0.5 gives t 0.25 and height 0.25; the test avoids
    // dividing by zero when two points share an x.
    const float t = b.x > a.x ? (local.x - a.x) / (b.x - a.x) : 0.0f;
    y = tf.TransformPoint({local.x, a.y + (b.y - a.y) * t, 0.0f}).y;
    return true;
  }
  return false;
}

}  // namespace dunmarch
