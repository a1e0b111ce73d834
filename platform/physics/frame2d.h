#pragma once
// Mapping the engine's 3D transforms onto Box2D's 2D frames.
//
// A body's frame is its object's world position in x/y and the angle that
// turns +y onto the object's projected up axis. Mirroring (a turn of 180
// degrees about y, how the mech faces left) is not a 2D rotation, so it is not
// part of the frame: it is baked into the collider shapes instead, which are
// expressed in the body's frame through an affine map.
#include <box2d/b2_math.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dm {

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  b2Vec2 Apply(float x, float y) const { return b2Vec2(a * x + c * y + tx, b * x + d * y + ty); }
  float Determinant() const { return a * d - b * c; }
  // Largest stretch of a unit length: scales circle radii.
  float MaxScale() const;
  bool NearlyEqual(const Affine2& o) const;
};

// The frame angle of a world rotation, in radians.
float FrameAngle(const glm::quat& worldRotation);
// From collider-local x/y to the local space of a body at `bodyFrame`.
Affine2 MapIntoFrame(const b2Transform& bodyFrame, const glm::mat4& localToWorld);

inline glm::vec3 ToVec3(const b2Vec2& v, float z = 0.0f) {
  return glm::vec3(v.x, v.y, z);
}
inline b2Vec2 ToB2(const glm::vec3& v) {
  return b2Vec2(v.x, v.y);
}

}  // namespace dm
