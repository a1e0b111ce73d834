#include "platform/physics/frame2d.h"

#include <algorithm>
#include <cmath>

namespace dm {

float Affine2::MaxScale() const {
  return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

bool Affine2::NearlyEqual(const Affine2& o) const {
  constexpr float kEps = 1e-5f;
  return std::abs(a - o.a) < kEps && std::abs(b - o.b) < kEps && std::abs(c - o.c) < kEps &&
         std::abs(d - o.d) < kEps && std::abs(tx - o.tx) < kEps && std::abs(ty - o.ty) < kEps;
}

float FrameAngle(const glm::quat& worldRotation) {
  glm::vec3 up = worldRotation * glm::vec3(0, 1, 0);
  if (up.x * up.x + up.y * up.y > 1e-6f) return std::atan2(-up.x, up.y);
  // Tipped so that up points along z: fall back on the right axis.
  glm::vec3 right = worldRotation * glm::vec3(1, 0, 0);
  return std::atan2(right.y, right.x);
}

Affine2 MapIntoFrame(const b2Transform& frame, const glm::mat4& m) {
  // glm is column-major: m[col][row]. Columns 0 and 1 are the images of local x and y.
  const float cs = frame.q.c;
  const float sn = frame.q.s;
  auto rotateBack = [&](float x, float y) { return b2Vec2(cs * x + sn * y, -sn * x + cs * y); };
  b2Vec2 ex = rotateBack(m[0][0], m[0][1]);
  b2Vec2 ey = rotateBack(m[1][0], m[1][1]);
  b2Vec2 t = rotateBack(m[3][0] - frame.p.x, m[3][1] - frame.p.y);
  return Affine2{ex.x, ex.y, ey.x, ey.y, t.x, t.y};
}

}  // namespace dm
